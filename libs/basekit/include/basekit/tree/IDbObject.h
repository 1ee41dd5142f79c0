/*
 * Turns every tree operation into a call of the virtual Msg with a message id and one
 * pointer-sized parameter, so the node's class, such as CDbObject, decides the answer in its own
 * dispatch. Plain numbers and bools travel inside the parameter through MsgParm and MsgParmBool.
 * Calls that need several values build a MSGS_ record on the caller's stack and pass its address,
 * which is valid only for that one call. Answers come back the same way: objects by cast, numbers
 * and tests through MsgU32 and MsgBool.
 */
#pragma once
// The node of the object tree, seen through its messages. A view: no fields,
// no virtual operations of its own; every method sends one fixed id.

#include <cstdint>

#include "basekit/core/IMObject.h"

// Declared ahead because the message records below hold IDbObject pointers before the class itself
// is defined.
class IDbObject;
class IDbEnumObj;
// Only named as the answer type of the attribute finders; the view never calls into it.
class IAttribute;

// Object-tree messages (class 0x100) and the object kind (0x200).
enum : uint32_t {
    // Ids count up from their class base: 257 is 0x100 + 1, and the object kind, 520, is 0x200 +
    // 8.
    MSG_DbPrior = 257,
    MSG_DbNext = 258,
    MSG_DbFirstSL = 259,
    MSG_DbNextMain = 260,
    MSG_DbPriorMain = 261,
    MSG_DbSLEnd = 262,
    MSG_DbParent = 263,
    MSG_DbId = 265,
    MSG_DbIsErased = 266,
    MSG_DbIsSelected = 267,
    MSG_DbInsNext = 268,
    MSG_DbInsAfter = 269,
    MSG_DbInsBefore = 270,
    MSG_DbGetEnum = 271,
    MSG_DbNeedSL = 272,
    MSG_DbAppend = 273,
    MSG_DbRemove = 274,
    MSG_DbDelSL = 275,
    MSG_DbSetSelectedSL = 276,
    MSG_DbSetId = 277,
    MSG_DbErase = 278,
    MSG_DbSetErased = 279,
    MSG_DbSetSelected = 280,
    MSG_DbOTime = 281,
    MSG_DbDropSend = 282,
    MSG_DbDropRcv = 283,
    MSG_DbFindChildId = 284,
    MSG_DbFindChild = 285,
    MSG_DbFindParent = 286,
    MSG_DbSLEmpty = 287,
    MSG_DbSendAll = 288,
    MSG_DbIsTemp = 289,
    MSG_DbSetTemp = 290,
    MSG_DbIsVisible = 291,
    MSG_DbSetVisible = 292,
    MSG_DbIsUndoable = 293,
    MSG_DbSetUndoable = 294,
    MSG_DbHasChanged = 295,
    MSG_DbSetChanged = 296,
    MSG_DbSendImmediate = 297,
    MSG_DbSetEdited = 298,
    MSG_DbDebugScan = 299,
    MSG_DbHasSL = 300,
    MSG_DbFlagsAdr = 301,
    MSG_DbIsEdited = 302,
    MSG_DbIsChildOf = 303,
    MSG_DbGetSLEnt = 304,
    MSG_DbIsExtInvalid = 305,
    MSG_DbSetExtInvalid = 306,
    MSG_DbGetAtrType = 307,
    MSG_DbFindAtr = 308,
    MSG_DbDelAtr = 309,
    MSG_DbSendAtrMsg = 310,
    MSG_DbFindEvent = 311,
    MSG_DbFindTag = 312,
    MSG_DbFindEventId = 313,
    MSG_DbAskHasContents = 314,
    MSG_DbLastSL = 315,
    MSG_DbLastMainSL = 316,
    MSG_DbIsAtr = 317,
    MSG_DbIsVisRef = 318,
    MSG_DbSetVisRef = 319,
    MSG_DbIsTempFlag = 320,
    MSG_DbSetTempFlag = 321,
    MSG_DbMoveToFirst = 322,
    MSG_DbMoveToLast = 323,
    MSG_DbFindToolbar = 324,
    // These two are sent through IDbList, whose CDbList keeps the list type and the caller's name
    // text.
    MSG_DbListType = 325,
    MSG_DbListName = 326,
    MSG_DbIdText = 327,
    MSG_DbIsUsedFlag = 328,
    MSG_DbSetUsedFlag = 329,
    MSG_DbAppendSL = 330,
    MSG_DbDragFrameOn = 356,
    MSG_DbDragFrameOff = 357,
    MSG_DbDragFrame = 358,
    MSG_DbResizeFrameOn = 359,
    MSG_DbResizeFrameOff = 360,
    MSG_DbResizeFrame = 361,
    MSG_DbPostChanges = 362,
    MSG_DbAskIsSheet = 363,
    MSG_DbAskSheetVis = 364,
    MSG_DbAskSheetPrint = 365,
    MSG_DbAskSheetLocked = 366,
    MSG_DbOType = 520,
};

// Node flags, kept in IMObject's flags word.
enum : uint16_t {
    // Each flag is its own bit of the 16-bit word, so flags combine by or: Selected with Undoable
    // reads 0x0002 | 0x0008 = 0x000A. Erased is the bit that the master list's undo and redo bring
    // into line with an Undoable node's operation numbers.
    DBF_ERASED = 0x0001,
    DBF_SELECTED = 0x0002,
    DBF_TEMP = 0x0004,
    DBF_UNDOABLE = 0x0008,
    DBF_EDITED = 0x0010,
    DBF_VISIBLE = 0x0020,
    DBF_DRAGFRAME = 0x0040,
    DBF_RESIZEFRAME = 0x0080,
    DBF_CHANGED = 0x0100,
    DBF_TEMPFLAG = 0x0200,
    DBF_EXTINVALID = 0x0400,
    DBF_VISREF = 0x0800,
    DBF_USEDFLAG = 0x1000,
};

// Answer of a drop offer.
enum DROPRESULT : uint32_t {
    // DbDropSend and DbDropRcv cast the handler's number to this type, so an answer of 0 reads as
    // a refusal and 1 as an acceptance.
    DROP_REFUSED = 0,
    DROP_ACCEPTED = 1,
};

// Message records, fields in declaration order.
struct MSGS_DbFindChild {   // 285 and 286
    uint32_t type;
    uint32_t mask;
};
using MSGS_DbFindParent = MSGS_DbFindChild;

// The message to deliver and its parameter ride inside the outer message; the view forwards parm
// untouched and never reads it.
struct MSGS_DbSendAll {     // 288 and 297
    uint32_t msg;
    void* parm;
};
using MSGS_DbSendImmediate = MSGS_DbSendAll;

struct MSGS_DbFindAtr {     // 308
    uint32_t type;
    IDbObject* after;
};

struct MSGS_DbSendAtrMsg {  // 310
    uint32_t type;
    uint32_t msg;
    void* parm;
};

// Its first two fields match MSGS_DbFindEventId, which adds refId behind them.
struct MSGS_DbFindEvent {   // 311
    uint32_t event;
    IDbObject* after;
};

// The record holds the caller's name and value pointers, not copies, so both texts must stay alive
// until Msg returns.
struct MSGS_DbFindTag {     // 312
    char16_t* name;
    char16_t* value;
    IDbObject* after;
};

struct MSGS_DbFindEventId { // 313
    uint32_t event;
    IDbObject* after;
    uint32_t refId;
};

class KV_EXPORT IDbObject : public IMObject {
public:
    // Structure.
    IDbObject* DbPrior() { return Obj(MSG_DbPrior); }
    IDbObject* DbNext() { return Obj(MSG_DbNext); }
    IDbObject* DbFirstSL() { return Obj(MSG_DbFirstSL); }
    IDbObject* DbNextMain() { return Obj(MSG_DbNextMain); }
    IDbObject* DbPriorMain() { return Obj(MSG_DbPriorMain); }
    IDbObject* DbSLEnd() { return Obj(MSG_DbSLEnd); }
    IDbObject* DbParent() { return Obj(MSG_DbParent); }
    IDbObject* DbLastSL() { return Obj(MSG_DbLastSL); }
    IDbObject* DbLastMainSL() { return Obj(MSG_DbLastMainSL); }
    // The answer is cast to IDbEnumObj, the view whose DbEnumNext steps the walk.
    IDbEnumObj* DbGetEnum() { return static_cast<IDbEnumObj*>(Msg(MSG_DbGetEnum, nullptr)); }

    // Finding.
    IDbObject* DbFindChildId(uint32_t id) { return static_cast<IDbObject*>(Msg(MSG_DbFindChildId, MsgParm(id))); }
    IDbObject* DbGetSLEnt(uint32_t n) { return static_cast<IDbObject*>(Msg(MSG_DbGetSLEnt, MsgParm(n))); }
    IDbObject* DbFindChild(uint32_t type, uint32_t mask)
    {
        MSGS_DbFindChild m{type, mask};
        return static_cast<IDbObject*>(Msg(MSG_DbFindChild, &m));
    }
    IDbObject* DbFindParent(uint32_t type, uint32_t mask)
    {
        MSGS_DbFindParent m{type, mask};
        return static_cast<IDbObject*>(Msg(MSG_DbFindParent, &m));
    }

    // Broadcasts.
    void DbSendAll(uint32_t msg, void* parm)
    {
        MSGS_DbSendAll m{msg, parm};
        Msg(MSG_DbSendAll, &m);
    }
    void DbSendImmediate(uint32_t msg, void* parm)
    {
        MSGS_DbSendImmediate m{msg, parm};
        Msg(MSG_DbSendImmediate, &m);
    }

    // Linking.
    void DbInsNext(IMObject* o) { Msg(MSG_DbInsNext, o); }
    void DbInsAfter(IMObject* o) { Msg(MSG_DbInsAfter, o); }
    void DbInsBefore(IMObject* o) { Msg(MSG_DbInsBefore, o); }
    void DbAppend(IMObject* o) { Msg(MSG_DbAppend, o); }
    void DbAppendSL(IDbObject* o) { Msg(MSG_DbAppendSL, o); }
    bool DbIsChildOf(IDbObject* o) { return MsgBool(Msg(MSG_DbIsChildOf, o)); }
    DROPRESULT DbDropSend(IMObject* o) { return static_cast<DROPRESULT>(MsgU32(Msg(MSG_DbDropSend, o))); }
    DROPRESULT DbDropRcv(IMObject* o) { return static_cast<DROPRESULT>(MsgU32(Msg(MSG_DbDropRcv, o))); }

    // Operations without argument or result.
    void DbNeedSL() { Msg(MSG_DbNeedSL, nullptr); }
    void DbRemove() { Msg(MSG_DbRemove, nullptr); }
    void DbDelSL() { Msg(MSG_DbDelSL, nullptr); }
    void DbDebugScan() { Msg(MSG_DbDebugScan, nullptr); }
    void DbMoveToFirst() { Msg(MSG_DbMoveToFirst, nullptr); }
    void DbMoveToLast() { Msg(MSG_DbMoveToLast, nullptr); }
    void DbPostChanges() { Msg(MSG_DbPostChanges, nullptr); }
    void DbDragFrameOn() { Msg(MSG_DbDragFrameOn, nullptr); }
    void DbDragFrameOff() { Msg(MSG_DbDragFrameOff, nullptr); }
    void DbResizeFrameOn() { Msg(MSG_DbResizeFrameOn, nullptr); }
    void DbResizeFrameOff() { Msg(MSG_DbResizeFrameOff, nullptr); }
    // Sends 0, which clears TempFlag; 321 with a non-zero parameter sets it.
    void DbSetTempFlag() { Msg(MSG_DbSetTempFlag, nullptr); }

    // Flag setters: the parameter is the bool's low byte.
    void DbSetSelectedSL(bool b) { Msg(MSG_DbSetSelectedSL, MsgParmBool(b)); }
    void DbErase(bool b) { Msg(MSG_DbErase, MsgParmBool(b)); }
    void DbSetErased(bool b) { Msg(MSG_DbSetErased, MsgParmBool(b)); }
    void DbSetSelected(bool b) { Msg(MSG_DbSetSelected, MsgParmBool(b)); }
    void DbSetTemp(bool b) { Msg(MSG_DbSetTemp, MsgParmBool(b)); }
    void DbSetVisible(bool b) { Msg(MSG_DbSetVisible, MsgParmBool(b)); }
    void DbSetUndoable(bool b) { Msg(MSG_DbSetUndoable, MsgParmBool(b)); }
    void DbSetEdited(bool b) { Msg(MSG_DbSetEdited, MsgParmBool(b)); }
    void DbSetExtInvalid(bool b) { Msg(MSG_DbSetExtInvalid, MsgParmBool(b)); }
    void DbSetVisRef(bool b) { Msg(MSG_DbSetVisRef, MsgParmBool(b)); }
    void DbSetUsedFlag(bool b) { Msg(MSG_DbSetUsedFlag, MsgParmBool(b)); }
    // The only setter here that reads an answer back, through MsgBool.
    bool DbSetChanged(bool b) { return MsgBool(Msg(MSG_DbSetChanged, MsgParmBool(b))); }

    // Flag tests and questions.
    bool DbIsErased() { return Ask(MSG_DbIsErased); }
    bool DbIsSelected() { return Ask(MSG_DbIsSelected); }
    bool DbSLEmpty() { return Ask(MSG_DbSLEmpty); }
    bool DbIsTemp() { return Ask(MSG_DbIsTemp); }
    bool DbIsVisible() { return Ask(MSG_DbIsVisible); }
    bool DbIsUndoable() { return Ask(MSG_DbIsUndoable); }
    bool DbHasChanged() { return Ask(MSG_DbHasChanged); }
    bool DbHasSL() { return Ask(MSG_DbHasSL); }
    bool DbIsEdited() { return Ask(MSG_DbIsEdited); }
    bool DbIsExtInvalid() { return Ask(MSG_DbIsExtInvalid); }
    bool DbAskHasContents() { return Ask(MSG_DbAskHasContents); }
    bool DbIsAtr() { return Ask(MSG_DbIsAtr); }
    bool DbIsVisRef() { return Ask(MSG_DbIsVisRef); }
    bool DbIsTempFlag() { return Ask(MSG_DbIsTempFlag); }
    bool DbIsUsedFlag() { return Ask(MSG_DbIsUsedFlag); }
    bool DbDragFrame() { return Ask(MSG_DbDragFrame); }
    bool DbResizeFrame() { return Ask(MSG_DbResizeFrame); }
    bool DbAskIsSheet() { return Ask(MSG_DbAskIsSheet); }
    bool DbAskSheetVis() { return Ask(MSG_DbAskSheetVis); }
    bool DbAskSheetPrint() { return Ask(MSG_DbAskSheetPrint); }
    bool DbAskSheetLocked() { return Ask(MSG_DbAskSheetLocked); }

    // Numbers and texts.
    uint32_t DbId() { return MsgU32(Msg(MSG_DbId, nullptr)); }
    uint32_t DbOType() { return MsgU32(Msg(MSG_DbOType, nullptr)); }
    void DbSetId(uint32_t id) { Msg(MSG_DbSetId, MsgParm(id)); }
    // The handler's return value is dropped; the caller's int64_t goes out by address as the
    // parameter itself.
    void DbOTime(int64_t* time) { Msg(MSG_DbOTime, time); }
    char16_t* DbIdText() { return static_cast<char16_t*>(Msg(MSG_DbIdText, nullptr)); }
    uint32_t DbGetAtrType() { return MsgU32(Msg(MSG_DbGetAtrType, nullptr)); }

    // Attributes.
    IAttribute* DbFindAtr(uint32_t type, IDbObject* after)
    {
        MSGS_DbFindAtr m{type, after};
        return static_cast<IAttribute*>(Msg(MSG_DbFindAtr, &m));
    }
    void DbDelAtr(uint32_t type) { Msg(MSG_DbDelAtr, MsgParm(type)); }
    void* DbSendAtrMsg(uint32_t type, uint32_t msg, void* parm)
    {
        MSGS_DbSendAtrMsg m{type, msg, parm};
        // The handler's answer is returned raw, the only attribute call that leaves its reading to
        // the caller.
        return Msg(MSG_DbSendAtrMsg, &m);
    }
    IAttribute* DbFindEvent(uint32_t event, IDbObject* after)
    {
        MSGS_DbFindEvent m{event, after};
        return static_cast<IAttribute*>(Msg(MSG_DbFindEvent, &m));
    }
    IAttribute* DbFindTag(char16_t* name, char16_t* value, IDbObject* after)
    {
        MSGS_DbFindTag m{name, value, after};
        return static_cast<IAttribute*>(Msg(MSG_DbFindTag, &m));
    }
    IAttribute* DbFindEventId(uint32_t event, IDbObject* after, uint32_t refId)
    {
        MSGS_DbFindEventId m{event, after, refId};
        return static_cast<IAttribute*>(Msg(MSG_DbFindEventId, &m));
    }
    // Unlike DbFindTag, the name goes out as the bare parameter, with no record around it.
    IAttribute* DbFindToolbar(char16_t* name) { return static_cast<IAttribute*>(Msg(MSG_DbFindToolbar, name)); }

private:
    // The nine structure queries from DbPrior to DbLastMainSL pass through here with a null
    // parameter and get the answer cast to a node.
    IDbObject* Obj(uint32_t id) { return static_cast<IDbObject*>(Msg(id, nullptr)); }
    // Each method of the tests group uses this with a null parameter; the handler's answer is read
    // through MsgBool.
    bool Ask(uint32_t id) { return MsgBool(Msg(id, nullptr)); }
};
