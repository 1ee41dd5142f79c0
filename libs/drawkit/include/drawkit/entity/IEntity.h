#pragma once
// The drawing object's protocol: behaviour (class 0xA00) and geometry (class
// 0xB00) messages, the records they carry, and the view IEntity through which
// command and database code talks to any drawing object. Every drawing object
// derives from CDbEntity, which answers a part of this protocol itself.

#include <cstdint>

#include <panekit.h>

#include "drawkit/attributes/IAttribute.h"
#include "drawkit/core/Export.h"
#include "drawkit/geoproc/GeoInfo.h"
#include "drawkit/geoproc/IGeoProc.h"

class CBlockWriter;
class IEntity;
class IStr;

enum : uint32_t {
    // Behaviour (0xA00).
    MSG_EntSetProps = 2561,
    MSG_EntGetProps = 2562,          // -> uint32_t[5] property block
    MSG_EntPropsSize = 2566,         // version -> bytes of the stored property block
    MSG_EntGetDoc = 2568,            // -> the document
    MSG_EntRedraw = 2573,
    MSG_EntIsPickable = 2574,
    MSG_EntGetId = 2575,
    MSG_EntChgDraws = 2580,          // IEntity** r
    MSG_EntCanRcvDrop = 2583,
    MSG_EntGetBackFill = 2584,
    MSG_EntSetBackFill = 2585,
    MSG_EntRedrawLinked = 2588,
    MSG_EntAddLinked = 2589,         // ISelSet*
    MSG_EntNotifyChgLinked = 2590,
    MSG_EntDblClick = 2591,          // MOUSEPKT*
    MSG_EntRightClick = 2592,        // MOUSEPKT*
    MSG_EntHitTest = 2593,           // MSGS_EntHitTest*
    MSG_EntHitTestSL = 2594,         // MSGS_EntHitTest*
    MSG_EntMakeRsc = 2596,           // IStr*
    MSG_EntNewDrop = 2599,
    MSG_EntTxEdit = 2602,            // MSGS_EntTxEdit*
    MSG_EntCopySL = 2603,            // MSGS_EntCopySL*
    MSG_EntAskLayer = 2605,
    MSG_EntLeftClick = 2612,         // MOUSEPKT*
    MSG_EntFromMergeLayer = 2614,
    MSG_EntToMergeLayer = 2615,
    MSG_EntGetSheet = 2616,
    // Geometry (0xB00).
    MSG_EntDraw = 2817,              // IGeoProc*
    MSG_EntGetExtents = 2821,        // -> the extents record, or 0 when none is valid
    // A proxy of another plug-in's entity type and the object that plug-in
    // made for it.
    MSG_EntXPSetImpl = 2822,         // const MSGS_EntXPSetImpl*
    MSG_EntXPGetImpl = 2823,         // -> the implementation, or 0
    MSG_EntTypeName = 2824,
    MSG_EntListText = 2825,          // IStr*
    MSG_EntDuplicate = 2826,         // MSGS_EntDuplicate*
    MSG_EntTransform = 2827,         // TMATD*
    MSG_EntXPGetId = 2828,           // -> the owning plug-in's XP id
    MSG_EntSetFactory = 2831,        // bool
    // MSG_EntIsFactory (2832) and MSG_EntGetTagValue (2844) come with the
    // window system, MSG_EntGetColor and MSG_EntSetColor (2563, 2564) with the
    // colour dialogs and MSG_EntDataChanged (2597) with the metadata manager,
    // which send them too.
    MSG_EntKindCode = 2833,
    MSG_EntIsEntity = 2840,
    MSG_EntIsContainer = 2848,
    MSG_EntLineColor = 2850,
    MSG_EntFillColor = 2851,
    MSG_EntPenColor = 2852,
    MSG_EntFillStyleId = 2854,
    MSG_EntLayerId = 2855,
    MSG_EntGetInfo = 2920,           // MSGS_EntGetInfo*
    MSG_EntGetKeyPoint = 2921,
    MSG_EntGetLinkPt = 2922,         // MSGS_EntGetLinkPt*
    // The fill record of an entity that has one.
    MSG_FStyleGetFillRec = 14102,    // -> MSGS_FStyleFillRec* or 0
};

// ---- Ids added with the drawing-object base ------------------------------
// (to move into the protocol headers once they exist)
enum : uint32_t {
    MSG_EntWriteProps = 2567,        // MSGS_EntWriteProps*: the common record fields
    MSG_EntSetupGeo = 2569,          // IGeoProc*: set up for drawing -> 1
    MSG_EntListProps = 2570,         // IStr*: the common properties appended
    MSG_EntUneraseAll = 2571,        // the object and its direct children un-erased
    MSG_EntGetEntity = 2572,         // -> the object itself
    MSG_EntIndexReplace = 2576,      // -> 1 when the id index took the object
    MSG_EntIndexAdd = 2577,          // -> 1 when the id index took the object
    MSG_EntFinishCopy = 2586,        // MSGS_EntFinishCopy*: completes a duplicate
    MSG_EntIsTableItem = 2600,       // -> 1 for tables and their entries
    MSG_EntRemapToDoc = 2601,        // source document: moved in from it
    MSG_EntType = 2834,              // -> the record type code
    MSG_EntItemKind = 2836,          // -> a table item's kind (IBlock sub-code)
    // The object menu's number. The system gives this id no name of its own.
    MSG_EntGetObjMenu = 2837,
    MSG_EntIsFilled = 2839,          // -> 1 with a visible fill
    MSG_EntIdChanged = 2841,         // MSGS_EntIdChanged*, to the parent
    MSG_EntTableRegister = 2926,     // MSGS_EntTableRegister*, to a table
    MSG_EntNameNext = 2927,
    MSG_EntItemName = 2928,          // -> a table entry's name IStr*
};

// The tables' ids that every drawing object sends through its document.
enum : uint32_t {
    MSG_LayerLocked = 13571,         // to a layer: its locked flag
    MSG_LayerGetRec = 13579,         // to a layer: -> LAYERREC*
    MSG_LayerCheckId = 13582,        // u32 number -> id of that layer, else of number 1
    MSG_LayerGetNumber = 13583,      // to a layer: its 16-bit number
    MSG_LayerImport = 13589,         // layer of another document -> id here
    MSG_LStyleCheckId = 13837,       // u32 number -> id of that style, else of number 0
    MSG_LStyleGetIndex = 13838,      // to a style: its number
    MSG_LStyleGetSolidId = 13841,    // -> the id of "Solid"
    MSG_LStyleImport = 13843,        // style of another document -> id here
    MSG_LStyleIsDrawn = 13849,       // to a style: 0 when it draws as a solid line
    MSG_FStyleGetCurId = 14085,
    MSG_FStyleCheckId = 14091,       // u32 number -> id of that style, else the fallback
    MSG_FStyleGetIndex = 14092,      // to a style: its number
    MSG_FStyleImport = 14098,        // style of another document -> id here
};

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

// The fields of a layer record that objects and dialogs read (MSG_LayerGetRec).
struct LAYERREC {
    IStr* name;
    int32_t level;
    uint8_t hidden;
    uint8_t locked;
    uint8_t noPrint;
    uint8_t permanent;
    uint8_t used;
    uint32_t id;
};
// ---- end of the added ids --------------------------------------------------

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

struct MSGS_EntDuplicate {
    uint8_t insert;
    IEntity* parent;   // null: the entity's own parent
};

struct MSGS_EntTxEdit {
    IEntity* entity;
    uint32_t word;
    uint8_t flag;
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
