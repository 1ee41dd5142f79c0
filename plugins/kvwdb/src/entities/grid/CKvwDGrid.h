#pragma once
// The data grid, record type 74: a placeholder kept from older drawings. It
// takes part in the tree, the property block, the fill record, selection,
// undo, copying and the drawing file like every drawing object, but has no
// geometry and no content of its own: it draws nothing, is never hit and
// reports only the common fields. A drawing that holds one reads, keeps and
// writes it back; new ones are not made in drawings.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwDGrid final : public CKvwEntity {
public:
    CKvwDGrid(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    static CKvwDGrid* From(IMObject* obj) { return dynamic_cast<CKvwDGrid*>(obj); }

private:
    void* OnHitTest(MSGP);
    void* OnDraw(MSGP);
    void* OnDuplicate(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    MSGS_FStyleFillRec m_fill{};
    // Nothing computes it: it stays invalid.
    GEXT3REC m_ext{};
};

IMObject* MakeKvwDGrid(IMObject* doc, IMObject* owner);
