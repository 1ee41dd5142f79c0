#pragma once
// The drawing objects that keep an ordered list of nodes: paths and
// polygons, and the curves drawn through nodes that sit on the same base.
// The base owns the list (an array of GPOINT2D or GPOINT3D) and answers what
// all of them do alike: their kind, menu and names from the class's row,
// the record body with the node count a file can hold, the listing of every
// node, the copy of the list in a duplicate, transforms, snapping, key
// points, geometric queries, the metadata field, and for a ring (a closed
// list whose last node repeats the first) the fill record. A class answers
// its own ids first and passes the rest here; what is not answered here goes
// to CKvwEntity.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"

// How a class of the family differs from the others: a row of data.
struct KvwNodeClass {
    uint32_t type;            // the record type (the object kind's low word)
    uint32_t menuKind;        // MSG_EntKindCode: the object menu
    uint32_t nameText;        // plug-in text of the type name
    uint32_t listText;        // plug-in text of one node's listing line
    const char16_t* tag;      // the metadata tag
    bool closed;              // a ring: closed, filled, its last node the first
};

// The two kinds of node, and what differs between them.
template <class Point>
struct KvwNodeDim;

template <>
struct KvwNodeDim<GPOINT2D> {
    static constexpr uint32_t kSnap = MSG_GridSnap2;
    static constexpr uint32_t kListType = MDT_PTS2;
    static constexpr const char16_t* kKey = u"nodelist2";
    // Appended to the listing: the index and the node.
    static constexpr const char16_t* kListTypes = u"+ip";
    static constexpr const char16_t* kBareListTypes = u"+p";
    static void TForm(const TMATD* m, GPOINT2D* p) { TFormP2(m, p); }
    static void* Info(IArray* list, bool closed, EGETINFO code, const void* in, void* out)
    {
        return GetInfoNList2(list, closed, code, in, out);
    }
    static GPOINT3D Point3(const GPOINT2D& p) { return {p.x, p.y, 0.0}; }
    static GPOINT2D Read(CBlockReader& in);
    static void Write(CBlockWriter& out, const GPOINT2D& p);
};

template <>
struct KvwNodeDim<GPOINT3D> {
    static constexpr uint32_t kSnap = MSG_GridSnap3;
    static constexpr uint32_t kListType = MDT_PTS3;
    static constexpr const char16_t* kKey = u"nodelist3";
    static constexpr const char16_t* kListTypes = u"+iz";
    static constexpr const char16_t* kBareListTypes = u"+z";
    static void TForm(const TMATD* m, GPOINT3D* p) { TFormP3(m, p); }
    static void* Info(IArray* list, bool closed, EGETINFO code, const void* in, void* out)
    {
        return GetInfoNList3(list, closed, code, in, out);
    }
    static GPOINT3D Point3(const GPOINT3D& p) { return p; }
    static GPOINT3D Read(CBlockReader& in);
    static void Write(CBlockWriter& out, const GPOINT3D& p);
};

template <class Point>
class CKvwNodeEntity : public CKvwEntity {
public:
    using Dim = KvwNodeDim<Point>;

    // Made in the document with an empty list and, when an owner is given,
    // appended to it. A ring takes the document's current fill.
    CKvwNodeEntity(IMObject* doc, IMObject* owner, const KvwNodeClass& cls);
    ~CKvwNodeEntity() override;

    void* Msg(MSGDISPATCH) override;

    // The list, or null when the field holds none of this kind of node (the
    // metadata manager hands the field whatever list a caller gives).
    IArray* NodeList() const;
    uint32_t NodeCount() const;
    // The nodes in order, or null for none.
    Point* Nodes() const;
    const KvwNodeClass& Class() const { return m_class; }

    // A copy of self of class T, whose list is a copy of self's.
    template <class T>
    static void* DuplicateWithNodes(T* self, const void* parm)
    {
        T* copy = KvwNewDuplicate(self, parm);
        if (!copy)
            return nullptr;
        if (IArray* mine = self->NodeList())
            static_cast<CKvwNodeEntity*>(copy)->TakeList(mine->ArrayCopy());
        return static_cast<IEntity*>(copy);
    }

protected:
    // Node index takes the point; on a ring index 0 means the closing node,
    // and the closing node moves the first with it. False (nothing changed)
    // for an index that names no node.
    bool SetNode(int32_t index, const Point& p);
    // MSG_EntSetNodes2/3 and MSG_EntGetNodes2/3.
    void* OnSetNodes(MSGP);
    void* OnGetNodes(MSGP);
    // Replaces the list by one the object now owns (null keeps none).
    void TakeList(IArray* list);

private:
    void* OnListText(MSGP);
    void* OnTransform(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnGetInfo(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnSetFillRec(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize();
    void* Fill();
    // The list of a record body, or null when the body is damaged.
    IArray* ReadNodes(CBlockReader& in, uint32_t version) const;

    const KvwNodeClass& m_class;
    IArray* m_nodes = nullptr;
    MSGS_FStyleFillRec m_fill{};
};

extern template class CKvwNodeEntity<GPOINT2D>;
extern template class CKvwNodeEntity<GPOINT3D>;
