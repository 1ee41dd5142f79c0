#pragma once
// The node of the object tree. Every control, command, document, drawing
// object and plug-in object derives from it.
//
// The whole tree is one flat doubly linked list in depth-first order. A node
// that has ever had children owns a sub-list end marker behind its last
// descendant, so a node and everything below it form one contiguous block
// that ends at its marker (or at the node itself when it has none).

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/tree/IDbObject.h"

class IStr;

// Operation numbers stamped into nodes for undo. They are kept 32 bits wide
// so that a long session never runs the counter into the "not erased" value.
using DbOp = uint32_t;
constexpr DbOp kDbOpNotErased = 0xFFFFFFFFu;
constexpr DbOp kDbOpLast = kDbOpNotErased - 1;   // the highest number a step may take

// Structural kinds answered to MSG_DbOType. Kinds of 0x10000 and above are
// the objects that enumerations hand out.
enum : uint32_t {
    DBOTYPE_OBJECT = 0,
    DBOTYPE_MASTERLIST = 1,
    DBOTYPE_SLMARKER = 2,
    DBOTYPE_SCANMARKER = 3,
    DBOTYPE_FIRSTOBJECT = 0x10000,
};

// Attribute kinds kept in a node's attribute field; 0 is an ordinary node.
enum : uint32_t {
    ATRTYPE_NONE = 0,
    ATRTYPE_TOOLTIP = 1,
    ATRTYPE_NOTIFYLIST = 2,
    ATRTYPE_LINKREF = 3,
    ATRTYPE_EVENT = 4,
    ATRTYPE_TAG = 5,
    ATRTYPE_TOOLBAR = 6,
};

// True when an object stamped with these numbers exists at operation o.
inline bool DbVisibleAt(DbOp created, DbOp erased, DbOp o)
{
    return created <= o && o < erased;
}

class KV_EXPORT CDbObject : public IDbObject {
public:
    CDbObject(IMObject* parent, uint32_t id);
    // A copy is a new node: it is counted for undo's marks on its own.
    CDbObject(const CDbObject& o);
    CDbObject& operator=(const CDbObject& o);
    ~CDbObject() override;

    void* Msg(MSGDISPATCH) override;

    // Handlers, public so that derived classes can call them directly.
    void* OnDropSend(MSGP);
    void* OnDropRcvOk(MSGP);
    void* OnHasSL();
    void* OnFirstSL();
    void* OnLastSL();
    void* OnLastMainSL();
    void* OnNextMain();
    void* OnPriorMain();
    void* OnInsAfter(MSGP);
    void* OnInsNext(MSGP);
    void* OnInsBefore(MSGP);
    void* OnMoveToFirst();
    void* OnMoveToLast();
    void* OnNeedSL();
    void* OnAppend(MSGP);
    void* OnAppendSL(MSGP);
    void* OnDelSL();
    void* OnSelectSL(MSGP);
    void* OnErase(MSGP);
    void* OnInternalErase(MSGP);
    void* OnOTime(MSGP);
    void* OnGetEnum();
    void* OnFindParent(MSGP);
    void* OnFindChild(MSGP);
    void* OnFindChildId(MSGP);
    void* OnSLEmpty();
    void* OnSendAll(MSGP);
    void* OnSendImmediate(MSGP);
    void* OnPurge();
    void* OnDebugScan();
    void* OnIsChildOf(MSGP);
    void* OnGetSLEnt(MSGP);
    void* OnAskHasContents();
    void* OnFindAttribute(MSGP);
    void* OnDelAttribute(MSGP);
    void* OnFindEvent(MSGP);
    void* OnFindEventId(MSGP);
    void* OnSendAtrMsg(MSGP);
    void* OnFindTag(MSGP);
    void* OnFindToolbar(MSGP);

    // Record text for derived classes that write their records into a byte
    // buffer: UTF-16 units in little-endian order and a terminating 0 unit.
    // The flat list's links as they stand, for walks that run very often
    // (the hit test of every mouse move over thousands of controls) and
    // that ask nothing of the objects they pass.
    CDbObject* TreePrior() const { return m_prior; }
    IMObject* TreeParent() const { return m_parent; }

    static uint32_t SizeText(IStr* text);
    static void SaveText(uint8_t** cursor, IStr* text);
    // Reads up to and past the 0 unit. With an end given, a text that is not
    // terminated before it is refused: the string is left empty, the cursor
    // unmoved, and the answer is false.
    static bool LoadText(uint8_t** cursor, IStr* text, const uint8_t* end = nullptr);

protected:
    // Splice this node's block in between prior and next, or out of the
    // list. Inline: every step of an enumeration moves its cursor with them.
    void Link(CDbObject* prior, CDbObject* next)
    {
        CDbObject* last = BlockEnd();
        m_prior = prior;
        last->m_next = next;
        if (prior)
            prior->m_next = this;
        if (next)
            next->m_prior = last;
    }
    void Unlink()
    {
        CDbObject* last = BlockEnd();
        if (m_prior)
            m_prior->m_next = last->m_next;
        if (last->m_next)
            last->m_next->m_prior = m_prior;
        m_prior = nullptr;
        last->m_next = nullptr;
    }
    // Releases every Undoable object after this one that is invisible at o.
    void PurgeAfter(DbOp o);
    // Lets go of an Undoable object that undo no longer keeps (Algorithms of
    // the master list). One that others still hold stays in the tree, erased,
    // but leaves undo for good: no later step may revive it or release it again.
    void DropFromUndo();
    // Checks every link from this node up to end (or the end of the list)
    // against its back link and reports a mismatch.
    void CheckLinksTo(CDbObject* end);
    // For classes whose answers to an undo step's notices only restate what a
    // standing object already is (its Erased flag clear, its place in the
    // indexes its own): while such an object stands and nothing has been
    // undone, marking a step has nothing to tell it, so a mark need not walk
    // the tree for it. Objects of other classes are told at every mark.
    void StandQuietly();

    CDbObject* m_prior = nullptr;
    CDbObject* m_next = nullptr;
    CDbObject* m_slEnd = nullptr;   // sub-list end marker, null until the first child
    IMObject* m_parent = nullptr;
    uint32_t m_atrType = ATRTYPE_NONE;
    uint32_t m_id;
    DbOp m_createOp;
    DbOp m_eraseOp = kDbOpNotErased;

private:
    friend class CDbEnumObj;
    friend class CDbMasterList;

    CDbObject* BlockEnd() { return m_slEnd ? m_slEnd : this; }
    CDbObject* NextMain() { return BlockEnd()->m_next; }
    bool HasChildren() const { return m_slEnd && m_next != m_slEnd; }
    bool BlockHolds(IMObject* o);
    bool Adopt(CDbObject* ref);
    void PlaceBehind(CDbObject* prior) { Link(prior, prior->m_next); }
    void* TestFlag(uint16_t bit) const { return MRTNVAL((m_flags & bit) ? 1 : 0); }
    void* SetFlag(uint16_t bit, void* parm);
    // The first direct child at or after the flat next object of `after`
    // (the first child without it) that the test accepts.
    template <class Test>
    CDbObject* FindAmongChildren(IDbObject* after, Test test);
    // Visits every object after this one to the end of the flat list. The
    // visitor may release, remove or destroy the object it is given; the walk
    // goes on behind whatever is left of it.
    template <class Visit>
    void WalkAfter(Visit visit);
    // Whether a mark must tell this object anything even when nothing has
    // been undone, kept in the count that DbMarkMustWalk reads.
    bool NeedsMarkWalk() const;
    void Recount();

    bool m_quietStanding = false;
    bool m_countedForMark = false;
};

// The current operation of the master list in slot 70, or 0 without one.
BASEKIT_API DbOp DbCurrentOp();
// False only when the master list in slot 70 knows that no object of the
// tree has its Selected flag set.
BASEKIT_API bool DbAnySelected();
