#pragma once
// What the 2-D and 3-D multi-polygons share: one fillable area bounded by
// the rings of their own sub-list. They draw the rings inside one fill
// group of the processor, so that the outlines fill together as one area
// with the multi-polygon's own fill (a ring inside another is a hole), and
// name themselves, not the ring, as the object a pick hit. Their record is
// the common fields alone; the rings follow as a sub-list.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"

// How the two classes differ: a row of data.
struct KvwMultiPolyClass {
    uint32_t type;
    uint32_t nameText;
    const char16_t* tag;
    // The flat one throws a box wholly outside away, forgets its box on a
    // transform, passes data changes on and lists a line feed before the
    // rings.
    bool flat;
};

class CKvwMultiPoly : public CKvwEntity {
public:
    CKvwMultiPoly(IMObject* doc, IMObject* owner, const KvwMultiPolyClass& cls);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnTransform(MSGP);
    void* OnSetFillRec(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    const KvwMultiPolyClass& m_class;
    MSGS_FStyleFillRec m_fill{};
    CKvwCachedExtents m_extents;
};
