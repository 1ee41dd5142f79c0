#pragma once
// The enumerator of a sub-list. Its cursor is a scan marker inside the flat
// list, so a caller may remove, erase or destroy the object it was just given
// and the walk goes on from the right place.

#include "basekit/core/MsgVocab.h"
#include "basekit/tree/IDbEnumObj.h"

class CDbObject;

class KV_EXPORT CDbEnumObj : public IDbEnumObj {
public:
    CDbEnumObj(IMObject* first, IMObject* last);
    ~CDbEnumObj() override;

    void* Msg(MSGDISPATCH) override;
    void* OnNext();
    void* OnRestart();
    bool HasCursor() const { return m_marker != nullptr; }

private:
    // The steps of a walk stay inside the library: direct calls, inlined.
    KV_HIDDEN void* Step();
    KV_HIDDEN void MoveCursorBehind(CDbObject* o);
    // Whether o is handed out; may move where the walk resumes.
    KV_HIDDEN bool Accept(CDbObject* o, CDbObject** resume);

    CDbObject* m_first;
    CDbObject* m_last;
    CDbObject* m_marker;
    // The node whose whole sub-list is walked, when the walk began at its
    // first child: a restart begins behind it again, so that it survives the
    // destruction of the object that was first.
    CDbObject* m_owner = nullptr;
    uint8_t m_done = 0;
    uint8_t m_nested = 0;
    uint8_t m_erasedOk = 0;
    uint8_t m_selectedOnly = 0;
    uint8_t m_sheetsOnly = 0;
    uint8_t m_printing = 0;
};

// An enumerator from first up to and including last (the owner's sub-list
// end marker); null only when memory runs out.
BASEKIT_API IDbEnumObj* DbMakeEnumObj(IMObject* first, IMObject* last);
// The same over the whole tree under the master list.
BASEKIT_API IDbEnumObj* DbMakeEnumObjAll();
