#pragma once
// The drawing document's protocol (class 0x67, with the table-slot and
// current-property ids of class 0x13) and the view IDocFile through which
// commands, dialogs and drawing objects talk to a drawing document. The ids
// the document manager, the window manager and the dialogs also send are
// declared with them (panekit) and reached through the includes below; the
// ids the drawing objects send are in EntityServices.h, IAttribute.h,
// IGToolbar.h, GeoServices.h, IObjCache.h and EventTrust.h.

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

// ---- Ids added with the drawing document --------------------------------
// (to move into the protocol headers once they exist)
enum : uint32_t {
    // Table slots and current properties (class 0x13), answered by the
    // document or its header.
    MSG_DocSetIBlock = 4884,           // const MSGS_DocSetIBlock* -> the previous table
    MSG_DocGetIBlock = 4885,           // slot -> the table in it
    MSG_DocReadColor = 4886,           // uint32_t* colour, converted in place
    MSG_DocWriteColor = 4887,          // uint32_t* colour, converted in place
    MSG_DocGetCurProps = 4888,         // uint32_t[5] property block out
    MSG_DocReplaceRec = 4889,          // to a kept record of type 221 -> its replacement (none answers)
    MSG_DocGetIdBase = 5121,           // -> the id base added to stored ids (0 on a plain open)

    MSG_DocGetDb = 26370,              // -> the plug-in object
    MSG_DocGetWorkPath = 26373,
    MSG_DocAllowsActiveObj = 26376,    // -> 1
    MSG_DocInitNewHidden = 26384,      // const char16_t* name
    MSG_DocGetEntList = 26388,         // -> the "Entities" list
    MSG_DocGetCurSheet = 26389,
    MSG_DocGetSymDefList = 26390,      // -> the "Symbol Definitions" list
    MSG_DocGetIBlockList = 26391,      // -> the "IBlocks" list
    MSG_DocHasEntKind = 26398,
    MSG_DocMakeEnt = 26399,            // MSGS_DocMakeEnt* -> new object in its owner, not read
    MSG_DocAssignId = 26400,           // object: next id, entered into the id index
    MSG_DocRaiseNextId = 26401,        // u32: the next-id counter raised to at least it
    MSG_DocAddCopy = 26418,
    MSG_DocGetXPId = 26419,            // -> 4096
    MSG_DocIsXPId = 26420,             // u32 -> 1 when it is 4096
    MSG_DocCloseViaMgr = 26429,
    MSG_DocIsPrinting = 26440,         // -> the printing flag
    MSG_DocDesktopShortcut = 26441,
    MSG_DocNewView = 26442,
    MSG_DocPasteObj = 26443,
    MSG_DocGetEntEnum = 26448,         // 0: over "Entities", else over the lists -> IDbEnumObj*
    MSG_DocDrawArrowHead = 26452,
    MSG_DocDeselectAll = 26455,
    MSG_DocEnumViews = 26456,
    MSG_DocProperties = 26469,
    MSG_DocSetBkColor = 26471,
    MSG_DocDeleteSymDef = 26481,
    MSG_DocFindSymDef = 26483,
    MSG_DocMarkUsed = 26484,
    MSG_DocFindTag = 26488,
    MSG_DocFindToolbar = 26490,
    MSG_DocSubstCurSheet = 26492,
    MSG_DocSetReadOnly = 26504,
    MSG_DocGetReadOnly = 26505,
    MSG_DocOpenViewWindow = 26529,     // to the plug-in object: MSGS_DocOpenViewWindow*
    MSG_DocForEachView = 26531,
    MSG_DocEnumSheets = 26539,
    MSG_DocGetCurSheetObj = 26541,
    MSG_DocSetCurSheet = 26542,
    MSG_DocNewSheet = 26543,
    MSG_DocFindSheet = 26544,
    MSG_DocSetCommonSheet = 26545,
    MSG_DocSafeSave = 26618,
    MSG_DocReadOnlyAlert = 26619,

    // Other receivers' ids that a drawing document answers.
    MSG_DlgEditRedraw = 17282,
};
// ---- end of the added ids ------------------------------------------------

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
