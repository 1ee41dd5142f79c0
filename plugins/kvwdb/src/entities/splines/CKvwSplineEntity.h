#pragma once
// The smooth curves kept as a curve record over a list of control nodes:
// the 2-D and 3-D splines and the Bézier curve. The base holds the record
// and answers what they do alike: their kind, menu and names from the
// class's row, the record body, the listing of the curve and of every node,
// the copy of the list in a duplicate, transforms, the metadata fields, and
// for the splines the setters of the record and the nodes. A class answers
// its own ids first and passes the rest here.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "entities/KvwEntityRecord.h"
#include "entities/splines/KvwSpline.h"

// How a class of the family differs from the others: a row of data.
struct KvwSplineClass {
    uint32_t type;            // the record type (the object kind's low word)
    uint32_t menuKind;        // MSG_EntKindCode
    uint32_t nameText;        // plug-in text of the type name
    uint32_t listText;        // plug-in text of the curve's listing line
    const char16_t* tag;      // the metadata tag
    // A Bézier curve: its count is unsigned, it lists no kind and takes no
    // setters but the metadata manager's.
    bool bezier;
    uint32_t nodeText;        // plug-in text of one node's listing line
    // The node line names the node alone, without its index.
    bool bareNodes;
};

template <class Point>
class CKvwSplineEntity : public CKvwEntity {
public:
    CKvwSplineEntity(IMObject* doc, IMObject* owner, const KvwSplineClass& cls);
    ~CKvwSplineEntity() override;
    CKvwSplineEntity(const CKvwSplineEntity&) = delete;
    CKvwSplineEntity& operator=(const CKvwSplineEntity&) = delete;

    void* Msg(MSGDISPATCH) override;

    const typename KvwSplineOf<Point>::type& Rec() const { return m_rec; }
    const KvwSplineClass& Class() const { return m_class; }

    // A copy of self of class T, with its own copy of the list (an empty
    // one when memory runs out).
    template <class T>
    static void* DuplicateCurve(T* self, const void* parm)
    {
        T* copy = KvwNewDuplicate(self, parm);
        if (!copy)
            return nullptr;
        KvwCopySpline(self->m_rec, static_cast<CKvwSplineEntity*>(copy)->m_rec);
        return static_cast<IEntity*>(copy);
    }

protected:
    // After a transform: a class that keeps a box forgets it.
    virtual void ForgetBox() {}
    // After a setter changed the record: the 2-D curves mark their box out
    // of date, and a class that keeps a box forgets it.
    void SetterChanged();

    typename KvwSplineOf<Point>::type m_rec;

private:
    void* OnListText(MSGP);
    void* OnTransform(MSGP);
    void* OnSetInt(MSGP);
    void* OnSetParam(MSGP);
    void* OnSetPoint(MSGP);
    void* OnSetNodes(MSGP);
    void* OnGetNodes(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize();
    uint32_t MaxNodes() const;

    const KvwSplineClass& m_class;
};

extern template class CKvwSplineEntity<GPOINT2D>;
extern template class CKvwSplineEntity<GPOINT3D>;
