#pragma once
// The view IDocFile through which commands, dialogs and drawing objects talk
// to a drawing document, with the records of the document's own messages.
// The ids, the document manager's and the window system's included, are
// declared once in basekit/protocol/DocMsgs.h.

#include <cstdint>

#include <panekit.h>

#include "drawkit/attributes/EventTrust.h"
#include "drawkit/attributes/IAttribute.h"
#include "drawkit/controls/IGToolbar.h"
#include "drawkit/core/Export.h"
#include "drawkit/docsvc/IObjCache.h"
#include "drawkit/entity/EntityServices.h"
#include "drawkit/geoproc/GeoServices.h"

class IDbList;
class IDbEnumObj;

// The drawing plug-in's id and the id of its documents.
constexpr uint32_t kKvwDbXPId = 4096;

// IBlock slots: the table of each sub-code.
enum : uint32_t {
    IBLOCK_HEADER = 0,
    IBLOCK_GRIDS = 2,
    IBLOCK_LAYERS = 4,
    IBLOCK_FSTYLES = 5,
    IBLOCK_LSTYLES = 7,
    IBLOCK_FONTS = 8,
    IBLOCK_COLORDEFS = 20,
    IBLOCK_COUNT = 256,
};

struct MSGS_DocSetIBlock {         // 4884
    uint32_t slot;
    IMObject* table;
};

struct MSGS_DocSafeSave {          // 26618: the handler owns and releases both
    IStr* name;
    IArray* image;                 // the whole file, bytes
    uint32_t version;
};

struct MSGS_DocMakeEnt {           // 26399
    uint32_t kind;                 // record type kind
    IMObject* owner;
};

// The view-window request to the plug-in object (26529).
struct MSGS_DocOpenViewWindow {
    WINPLACE* placement;           // passed to the document manager
    uint32_t options;              // DOVW_ bits
    IMObject* document;
    uintptr_t kind;                // standard view kind 1-99 or a sheet id
    IMObject* object;              // a sheet, or null
};

// A window at the mouse that shows one object (26442).
struct MSGS_DocNewView {
    IMObject* object;
    int32_t width;                 // passed to the document manager
    int32_t height;
    IMObject** view;               // receives the view, or null
};

// What a document's view enumeration sends its callback (26457).
struct MSGS_DocEnumViewsItem {
    IMObject* view;
    IMObject* gdraw;               // the view's drawing engine
};

// A new sheet (26543); the caller places it.
struct MSGS_DocNewSheet {
    const char16_t* name;
    uint32_t flags;
};

// An object copied into the document (26418).
struct MSGS_DocAddCopy {
    IMObject* entity;
    IMObject* parent;              // null: the "Entities" list
};

// An arrowhead as an object that ends its lines in one keeps it: length
// back from the tip and full width at the base in drawing units, and the
// style 0 to 9 (any other draws nothing).
struct MSGS_ArrowStyle {
    float length;
    float width;
    int8_t style;
};

// A head drawn by the document (26452) into the processor at the tip,
// pointing in the direction (radians, from the point before the tip).
struct MSGS_DocDrawArrowHead {
    IGeoProc* gp;
    const MSGS_ArrowStyle* style;
    const GPOINT2D* tip;
    double direction;
};

// The objects that carry a tag attribute of that name and value (26488).
struct MSGS_DocFindTag {
    char16_t* name;
    char16_t* value;
    IMObject* callback;            // null: the first one is the answer
};

// Pasted data (26443): 0 text, 1 an image, 2 a link.
struct MSGS_DocPasteObj {
    GPOINT3D* point;
    IMObject* data;
    uint32_t kind;
};

enum : uint32_t {
    DOVW_MENUBAR = 1,              // make a menu bar
    DOVW_PASSKIND = 2,             // pass the view kind to the view
};

// The view of a drawing document. Every document is a tree node, so the view
// derives from the node's implementation.
class KV_EXPORT IDocFile : public CDbObject {
public:
    using CDbObject::CDbObject;

    bool DocIsDoc() { return MsgBool(Msg(MSG_DocIsDoc, nullptr)); }
    IMObject* DocGetDb() { return static_cast<IMObject*>(Msg(MSG_DocGetDb, nullptr)); }
    const char16_t* DocGetName() { return static_cast<const char16_t*>(Msg(MSG_DocGetName, nullptr)); }
    void DocSetName(const char16_t* name) { Msg(MSG_DocSetName, const_cast<char16_t*>(name)); }
    void DocSetModified() { Msg(MSG_DocSetModified, nullptr); }
    IMObject* DocGetIBlock(uint32_t slot) { return static_cast<IMObject*>(Msg(MSG_DocGetIBlock, MsgParm(slot))); }
    IMObject* DocSetIBlock(uint32_t slot, IMObject* table)
    {
        MSGS_DocSetIBlock m{slot, table};
        return static_cast<IMObject*>(Msg(MSG_DocSetIBlock, &m));
    }
    IDbObject* DocGetEntList() { return static_cast<IDbObject*>(Msg(MSG_DocGetEntList, nullptr)); }
    IDbObject* DocGetSymDefList() { return static_cast<IDbObject*>(Msg(MSG_DocGetSymDefList, nullptr)); }
    IDbObject* DocGetIBlockList() { return static_cast<IDbObject*>(Msg(MSG_DocGetIBlockList, nullptr)); }
    IDbObject* DocGetViewList() { return static_cast<IDbObject*>(Msg(MSG_DocGetViewList, nullptr)); }
    IDbObject* DocGetNoSaveList() { return static_cast<IDbObject*>(Msg(MSG_DocGetNoSaveList, nullptr)); }
    IDbEnumObj* DocGetEntEnum(bool wholeDocument)
    {
        return static_cast<IDbEnumObj*>(Msg(MSG_DocGetEntEnum, MsgParm(wholeDocument ? 1u : 0u)));
    }
    void DocAssignId(IMObject* object) { Msg(MSG_DocAssignId, object); }
    void DocRaiseNextId(uint32_t id) { Msg(MSG_DocRaiseNextId, MsgParm(id)); }
    uint32_t DocGetIdBase() { return MsgU32(Msg(MSG_DocGetIdBase, nullptr)); }
    bool DocIsClosing() { return MsgBool(Msg(MSG_DocIsClosing, nullptr)); }
    bool DocIsLoading() { return MsgBool(Msg(MSG_DocIsLoading, nullptr)); }
    bool DocIsPrinting() { return MsgBool(Msg(MSG_DocIsPrinting, nullptr)); }
    bool DocEventsAllowed() { return MsgBool(Msg(MSG_DocEventsAllowed, nullptr)); }
    void DocAllowEvents(bool allowed) { Msg(MSG_DocAllowEvents, MsgParm(allowed ? 1u : 0u)); }
    void DocRedraw() { Msg(MSG_DocRedraw, nullptr); }
};
