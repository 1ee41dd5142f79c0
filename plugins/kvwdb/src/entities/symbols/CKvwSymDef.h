#pragma once
// A symbol definition, record type 11: a named piece of drawing kept in the
// document's "Symbol Definitions" list, its content the children of its
// sub-list in its own co-ordinates, placed elsewhere by references through
// its base point. It draws its children (seen only in a view opened on it),
// keeps the box of its content and counts the changes of that content, so
// that the references that measured it know when to measure again.

#include <cstdint>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwSymDef final : public CKvwEntity {
public:
    // Made in the document and, when an owner is given, appended to it.
    CKvwSymDef(IMObject* doc, IMObject* owner);
    ~CKvwSymDef() override;

    void* Msg(MSGDISPATCH) override;

    const GPOINT3D& Origin() const { return m_origin; }
    const char16_t* Name() const;
    // Rises with every change of the content or of the definition's box.
    uint32_t Changes() const { return m_changes; }

private:
    void* OnDraw(MSGP);
    void* OnDropRcv(MSGP);
    void* OnChgDraws(MSGP);
    void* OnDataChanged(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnGetInfo(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void Changed();
    // True when the object, or one of its children, is a reference that
    // names this definition, or is this definition itself.
    bool WouldHoldItself(IMObject* dropped);

    GPOINT3D m_origin{};
    IStr* m_name;
    uint32_t m_reserved = 0;
    CKvwCachedExtents m_ext;
    uint32_t m_changes = 0;
};

IMObject* MakeKvwSymDef(IMObject* doc, IMObject* owner);
