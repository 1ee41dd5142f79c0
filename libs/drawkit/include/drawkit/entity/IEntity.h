#pragma once
// The drawing object's protocol: behaviour (class 0xA00) and geometry (class
// 0xB00) messages, the records they carry, and the view IEntity through which
// command and database code talks to any drawing object. Every drawing object
// derives from CDbEntity, which answers a part of this protocol itself.

#include <cstdint>

#include <panekit.h>

#include "basekit/protocol/EntMsgs.h"
#include "basekit/protocol/LayerMsgs.h"
#include "basekit/protocol/StyleMsgs.h"
#include "drawkit/attributes/IAttribute.h"
#include "drawkit/core/Export.h"
#include "drawkit/geoproc/GeoInfo.h"
#include "drawkit/geoproc/IGeoProc.h"

class CBlockWriter;
class IEntity;
class IStr;

// The tables' ids every drawing object sends through its document are in
// basekit/protocol/LayerMsgs.h and StyleMsgs.h.

struct MSGS_EntWriteProps {          // 2567
    CBlockWriter* writer;
    uint32_t version;
};

struct MSGS_EntFinishCopy {          // 2586
    uint8_t replace;
    IEntity* copy;
};

struct MSGS_EntIdChanged {           // 2841
    uint32_t newId;
    uint32_t oldId;
};

struct MSGS_EntTableRegister {       // 2926
    uint32_t number;
    IMObject* entry;
};

// A layer's record (MSG_LayerGetRec): the layer pages and dialogs read and
// change its fields in place, so the order is fixed.
struct LAYERREC {
    double reserved0;          // always 0.0
    IStr* name;
    IStr* text2;               // kept and stored, no other use
    IStr* text3;
    uint32_t number;           // unique within the table: 0 "MERGE", 1 "STANDARD", later ones from 256
    uint32_t reserved1;        // always 0xFFFFFFFF
    uint32_t reserved2;        // always 0xFF000000
    int32_t level;             // nesting level, 0 = top; kept while the drawing is open, never stored
    uint32_t reserved4;        // always 1
    uint32_t layerByte;        // a stored byte, read and written back
    uint8_t hidden;
    uint8_t hiddenLocked;      // both stored bits set; cleared with hidden when made current
    uint8_t locked;
    uint8_t noPrint;
    uint8_t permanent;         // cannot be deleted
    uint8_t used;
    uint32_t id;               // a copy of the layer's object id
};

// Property-block words (MSG_EntGetProps).
enum : uint32_t {
    ENTPROP_WEIGHT = 0,
    ENTPROP_COLOR = 1,
    ENTPROP_LSTYLE = 2,
    ENTPROP_LAYER = 3,
    ENTPROP_FLAGS = 4,
    ENTPROP_COUNT = 5,
};

// Bits of the flags word.
constexpr uint32_t ENTFLAG_FACTORY = 2;   // dragging leaves the entity and moves a copy

// The base class's own kind code (the popup menu number).
constexpr uint32_t ENTKIND_BASE = 101;

// Further drop answers beside refused and accepted.
enum : uint32_t {
    DROP_SENDBACK = 2,    // handled: the dragged object goes back
    DROP_COPY = 3,        // handled as a copy
    DROP_USEDUP = 4,      // the dragged object is used up
};

// Event types of event attributes.
enum EVENTTYPE : uint32_t {
    EVT_NOTHING = 0,
    EVT_LEFTCLICK = 1,
    EVT_RIGHTCLICK = 2,
    EVT_MIDDLECLICK = 3,
    EVT_DBLCLICK = 4,
    EVT_DROPRCV = 5,
    EVT_DROPON = 6,
};

// The handle code of a resize: edges and the centre.
enum RESIZEHANDLE : uint32_t {
    RH_TOP = 1,
    RH_RIGHT = 2,
    RH_BOTTOM = 4,
    RH_LEFT = 8,
    RH_CENTER = 0x100,
};

// The object under the cursor, asked of an entity with a pick processor.
struct MSGS_EntHitTest {
    GPOINT3D pt;
    IGeoProc* pick;
    IMObject* exclude;
    uint32_t pickMode;
};

// The same question asked of the current command, which builds the record
// above for the entities of its document.
struct MSGS_CmdEntOpHitTest {
    IMObject* exclude;
    uint32_t pickMode;
};

struct MSGS_EntGetInfo {
    uint32_t code;     // EGETINFO
    void* in;
    void* out;
};

struct MSGS_EntGetLinkPt {
    int32_t index;
    void* out;         // its first 24 bytes take a GPOINT3D
};

struct MSGS_EntSnapPoints {
    IMObject* collector;   // answers MSG_GridSnap2 / MSG_GridSnap3 with a point to snap in place
    uint32_t flags;        // bit 0: snap the defining points
};

struct MSGS_EntPart {
    double t1;
    double t2;
};

struct MSGS_EntSetPoint2 {
    int32_t index;
    uint32_t pad;
    GPOINT2D pt;
};

struct MSGS_CmdDynEditSetEnt {
    IEntity* entity;
    GPOINT3D* pt;          // a copy of the start point, valid during the call
};

struct MSGS_EntCopySL {
    IEntity* source;
    uint8_t copyEnts;
    uint8_t copyAtrs;
};

struct MSGS_EntXPSetImpl {        // 2822
    IEntity* impl;                 // owned by the proxy from now on
    IMObject* plugin;              // not owned
    uint32_t xpid;
};

// What a factory is asked before it is dragged: the object to drag in its
// place (MSG_EntFactoryMake).
struct MSGS_EntFactoryMake {
    uint8_t flag;      // not looked at
    IEntity* parent;
};

struct MSGS_EntDuplicate {
    uint8_t insert;
    IEntity* parent;   // null: the entity's own parent
};

// The geometry setters' record: the index picks which point, radius or
// angle of the object is meant; the value is a double, a GPOINT2D, a
// GPOINT3D or a pointer, whichever the setter takes.
struct MSGS_EntSetValue {
    int32_t index;
    int32_t pad;
    union {
        double d;
        GPOINT2D pt2;
        GPOINT3D pt3;
        void* ptr;
    };
};

// The text style record of single-line texts and text field items (metadata
// type 202): height, stretch, line spacing, bearing, flags, style id and
// justification (codes 0 to 20).
using TXSTYLE = MDMTEXTSTYLE;

// The text item a single-line text keeps and hands to the drawing engine:
// the engine's text record (height, stretch, bearing, justification, the
// insertion point at z 0 and the cached box), with the rest of the style
// beside it.
struct GTEXT2D {
    GTEXTGEOM geom;
    double lineSpacing;
    uint32_t flags;
    uint16_t styleId;
};

// MSG_EntSetInt: a whole-number setting of the object by index.
struct MSGS_EntSetInt {
    int32_t index;
    int32_t value;
};

// MSG_EntSetNodes2 / MSG_EntSetNodes3: the object takes a copy of the list
// (index 0); the caller keeps its own.
struct MSGS_EntSetNodes {
    int32_t index;
    IArray* nodes;
};

struct MSGS_EntTxEdit {
    IEntity* entity;
    uint32_t word;
    uint8_t flag;
};

// MSG_EntSetTimeSpan, a calendar's day data set to the day of a time.
struct MSGS_EntSetTimeSpan {
    const uint64_t* start;      // any time of the day; moved back to its midnight
    const uint64_t* duration;
};

// The view of a drawing object. Every drawing object is a tree node, so the
// view derives from the node's implementation.
class KV_EXPORT IEntity : public CDbObject {
public:
    using CDbObject::CDbObject;

    uint32_t* EntGetProps() { return static_cast<uint32_t*>(Msg(MSG_EntGetProps, nullptr)); }
    IMObject* EntGetDoc() { return static_cast<IMObject*>(Msg(MSG_EntGetDoc, nullptr)); }
    uint32_t EntGetId() { return MsgU32(Msg(MSG_EntGetId, nullptr)); }
    void EntDraw(IGeoProc* gp) { Msg(MSG_EntDraw, gp); }
    void EntTransform(TMATD* m) { Msg(MSG_EntTransform, m); }
    void EntDataChanged(void* p = nullptr) { Msg(MSG_EntDataChanged, p); }
    IEntity* EntDuplicate(bool insert, IEntity* parent)
    {
        MSGS_EntDuplicate m{static_cast<uint8_t>(insert ? 1 : 0), parent};
        return static_cast<IEntity*>(Msg(MSG_EntDuplicate, &m));
    }
    IEntity* EntHitTest(MSGS_EntHitTest* m) { return static_cast<IEntity*>(Msg(MSG_EntHitTest, m)); }
    bool EntGetInfo(uint32_t code, void* in, void* out)
    {
        MSGS_EntGetInfo m{code, in, out};
        return MsgBool(Msg(MSG_EntGetInfo, &m));
    }
    bool EntIsFactory() { return MsgBool(Msg(MSG_EntIsFactory, nullptr)); }
    void EntSetFactory(bool on) { Msg(MSG_EntSetFactory, MsgParmBool(on)); }
    uint32_t EntKindCode() { return MsgU32(Msg(MSG_EntKindCode, nullptr)); }
    uint32_t EntLayerId() { return MsgU32(Msg(MSG_EntLayerId, nullptr)); }
    bool EntIsContainer() { return MsgBool(Msg(MSG_EntIsContainer, nullptr)); }
};
