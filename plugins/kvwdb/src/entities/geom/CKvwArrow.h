#pragma once
// The arrow, record type 80: an open line through its nodes, drawn straight
// or as a smooth B-spline through them, with a head at its start, its end
// or both. The heads take the arrow's own style, copied from the drawing's
// default when the arrow is made, and are drawn by the document; they
// follow the first and last node segments. Towards the metadata manager it
// reports itself as a path with its arrow fields.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwArrow final : public CKvwEntity {
public:
    CKvwArrow(IMObject* doc, IMObject* owner);
    ~CKvwArrow() override;
    CKvwArrow(const CKvwArrow&) = delete;
    CKvwArrow& operator=(const CKvwArrow&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnGetInfo(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize();
    IArray* List() const;
    uint32_t Count() const;
    GPOINT2D* Nodes() const;
    void DrawHead(IMObject* gp, const GPOINT2D& from, const GPOINT2D& tip);

    IArray* m_nodes = nullptr;
    CKvwCachedExtents m_extents;
    MDMARROW m_style{};
    uint8_t m_startHead = 1;
    uint8_t m_endHead = 1;
    uint8_t m_spline = 1;
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwArrow(IMObject* doc, IMObject* owner);
