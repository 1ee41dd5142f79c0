#pragma once
// Attributes: small objects below an entity in the object tree that give it
// extra behaviour or data (a tooltip, a notify list, a link reference, an
// event, a tag, a toolbar description). They are saved with the drawing as
// records of type 254, duplicated with their owner, listed and described to
// the metadata manager like entities. This header holds their message ids,
// the records those messages carry, the view every attribute is handed out
// as, and the makers of the kinds.

#include <cstdint>

#include <panekit.h>

#include "basekit/protocol/AtrMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/ObjKinds.h"
#include "drawkit/core/Export.h"

class IEntity;
class IStr;

// ATRKIND: the kind an attribute keeps in its tree node's attribute word.
enum ATRKIND : uint32_t {
    ATRKIND_TOOLTIP = ATRTYPE_TOOLTIP,
    ATRKIND_NOTIFY = ATRTYPE_NOTIFYLIST,
    ATRKIND_LINKREF = ATRTYPE_LINKREF,
    ATRKIND_EVENT = ATRTYPE_EVENT,
    ATRKIND_TAG = ATRTYPE_TAG,
    ATRKIND_TOOLBAR = ATRTYPE_TOOLBAR,
};

// Size of the stored record's head: size word, record type, kind, object id.
constexpr uint32_t ATR_RECHEAD = 12;

// The records of MSG_DocReadRec and MSG_DocWriteRec (basekit/protocol/DocMsgs.h).
// The sender has checked the record's size word against the bytes it holds;
// the reader stays inside the record.
struct MSGS_DocReadRec {
    const uint8_t* rec;     // the record, its size word first
    uint32_t version;       // file version
    // Out: where the record ended. Asked only for entries nested inside
    // another record below version 40, whose end only the entry knows; null
    // for every other record.
    const uint8_t** end;
};

struct MSGS_DocMakeXPObject {
    const uint8_t* rec;     // the plug-in's part of the record, its XP id first
    uint32_t version;       // file version
    IMObject* proxy;        // bound with MSG_EntXPSetImpl when the plug-in makes one
    uint32_t left;          // bytes from rec to the record's end; the reader stays inside
};

struct MSGS_DocWriteRec {
    uint8_t* cursor;        // where the record goes; room for MSG_DocRecSize bytes
    uint32_t version;
};

// An older record's body alone. The reader takes the fields from *cursor and
// moves it past them; it never reads at or past end.
struct MSGS_AtrReadOld {
    const uint8_t** cursor;
    const uint8_t* end;
};

// The tooltip request a canvas sends (word 0, mouse x, y).
using MSGS_AtrTooltip = MSGS_CtlTooltip;

// A tag or toolbar search: tags match on name and (when not null) value;
// toolbars match when name is "toolbar" and value is their name.
struct MSGS_AtrMatch {
    const char16_t* name;
    const char16_t* value;
};

// An event attribute's data record (MSG_AtrGetData / MSG_AtrSetData).
struct MSGS_AtrEventData {
    uint32_t event;       // EVENTTYPE
    uint32_t action;      // ACTIONTYPE
    uint32_t referenceId;
    IStr* script;
    IStr* label;
};

// What a notify list sends every listed object (MSG_AtrEventType).
struct MSGS_AtrNotifySend {
    uint32_t msg;
    void* parm;
};

// A link to a point of another entity of the same document: the entity's
// id, the query code that finds the point, that query's input and the point
// it gave last. Plain data, copied by value.
struct LINKID {
    uint32_t refid;
    uint32_t reftype;     // EGETINFO
    GPOINT3D linkref;
    GPOINT3D refpt;
};
static_assert(sizeof(LINKID) == 56, "LINKID is 56 bytes");

// A link reference's data (MSG_AtrSetData).
struct MSGS_AtrLinkSet {
    const LINKID* link;
    uint32_t useid;
};

// The view every attribute is handed out as (the object tree's attribute
// searches answer it). Attributes are tree nodes, so the view derives from
// the node's implementation.
class KV_EXPORT IAttribute : public CDbObject {
public:
    using CDbObject::CDbObject;

    const char16_t* AtrKindName() { return static_cast<const char16_t*>(Msg(MSG_AtrKindName, nullptr)); }
    void AtrSetText(const char16_t* text) { Msg(MSG_AtrSetText, const_cast<char16_t*>(text)); }
    const char16_t* AtrGetText() { return static_cast<const char16_t*>(Msg(MSG_AtrGetText, nullptr)); }
    IStr* AtrGetTextStr() { return static_cast<IStr*>(Msg(MSG_AtrGetTextStr, nullptr)); }
    bool AtrTooltipText(int32_t x, int32_t y)
    {
        MSGS_AtrTooltip m{0, x, y};
        return MsgBool(Msg(MSG_AtrTooltipText, &m));
    }
    bool AtrMatch(const char16_t* name, const char16_t* value)
    {
        MSGS_AtrMatch m{name, value};
        return MsgBool(Msg(MSG_AtrMatch, &m));
    }
    void* AtrSetData(void* data) { return Msg(MSG_AtrSetData, data); }
    void* AtrGetData(void* parm = nullptr) { return Msg(MSG_AtrGetData, parm); }
    void* AtrEventType(void* parm = nullptr) { return Msg(MSG_AtrEventType, parm); }
    void* AtrPerform(void* parm = nullptr) { return Msg(MSG_AtrPerform, parm); }
    void* AtrEdit(void* parm = nullptr) { return Msg(MSG_AtrEdit, parm); }
    void AtrNotifyDataChanged(void* parm = nullptr) { Msg(MSG_AtrNotifyDataChanged, parm); }
    bool AtrReadOld(const uint8_t** cursor, const uint8_t* end)
    {
        MSGS_AtrReadOld m{cursor, end};
        return Msg(MSG_AtrReadOld, &m) == nullptr;
    }
    // Record form: size, write (answers the byte after the record), read
    // (true when read).
    uint32_t AtrRecSize(uint32_t version = 0) { return MsgU32(Msg(MSG_DocRecSize, MsgParm(version))); }
    uint8_t* AtrWriteRec(uint8_t* cursor, uint32_t version = 0)
    {
        MSGS_DocWriteRec m{cursor, version};
        return static_cast<uint8_t*>(Msg(MSG_DocWriteRec, &m));
    }
    bool AtrReadRec(const uint8_t* rec, uint32_t version = 0)
    {
        MSGS_DocReadRec m{rec, version, nullptr};
        return Msg(MSG_DocReadRec, &m) == nullptr;
    }
};

// One registered maker: the function the attribute registry makes a kind
// with (an empty attribute below the entity it is given).
struct ATRMAKER {
    uint32_t kind;
    AtrMaker maker;
};

// The makers of every kind this library makes, ended by {0, nullptr}; the
// command manager registers them (MSG_AtrMgrRegister), and so do tests.
DRAWKIT_API const ATRMAKER* AtrMakers();
// Registers every maker of AtrMakers() with the registry.
DRAWKIT_API void AtrRegisterMakers(IMObject* registry);

// Makers. Each answers the attribute (owned by its entity, which holds the
// only reference) or null without an entity.
DRAWKIT_API IAttribute* MakeAtrTooltip(IEntity* entity);
// The entity's tooltip or a new one; a non-null text replaces its text.
DRAWKIT_API IAttribute* MakeAtrTooltip(IEntity* entity, const char16_t* text);
DRAWKIT_API IAttribute* MakeAtrTag(IEntity* entity);
// A new tag; a non-null name and a non-null value are set.
DRAWKIT_API IAttribute* MakeAtrTag(IEntity* entity, const char16_t* name, const char16_t* value);
DRAWKIT_API IAttribute* MakeAtrToolbar(IEntity* entity);
// The entity's toolbar attribute or a new one; a non-null name replaces its
// name; width and height go through the metadata manager.
DRAWKIT_API IAttribute* MakeAtrToolbar(IEntity* entity, const char16_t* name, unsigned width, unsigned height);
DRAWKIT_API IAttribute* MakeAtrLinkRef(IEntity* entity);
// A new link reference holding a copy of link and the useid.
DRAWKIT_API IAttribute* MakeAtrLinkRef(IEntity* entity, const LINKID* link, unsigned useid);
DRAWKIT_API IAttribute* MakeAtrNotify(IEntity* entity);
// The entity's notify list or a new one, with the object's id added.
DRAWKIT_API IAttribute* MakeAtrNotify(IEntity* entity, IMObject* object);
