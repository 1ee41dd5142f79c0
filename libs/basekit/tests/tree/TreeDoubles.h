#pragma once
// Small objects the tree tests hang into the tree: nodes that record what
// the tree tells them, sheets, attributes and a string.

#include <basekit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace treetest {

constexpr uint32_t kDrawingKind = 0x60001;   // a kind enumerations hand out
constexpr uint32_t MSG_TestPing = 0x7F01;    // counted by every Node
constexpr uint32_t MSG_TestAsk = 0x7F02;     // answered by attributes

// The answers attribute objects give (basekit/protocol/AtrMsgs.h); the
// attributes themselves belong to a later library.
struct AtrMatchRec {
    const char16_t* name;
    const char16_t* value;
};

class Node : public CDbObject {
public:
    explicit Node(IMObject* parent, uint32_t id = 0, uint32_t kind = kDrawingKind, int* gone = nullptr)
        : CDbObject(parent, id), m_kind(kind), m_gone(gone)
    {
    }
    ~Node() override
    {
        if (m_gone)
            ++*m_gone;
    }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(m_kind);
        case MSG_DbAskIsSheet: return MRTNVAL(sheet);
        case MSG_DbAskSheetVis: return MRTNVAL(sheetVisible);
        case MSG_DbAskSheetPrint: return MRTNVAL(sheetPrints);
        case MSG_DbMLNotifyErased: return OnNotice(&erasedNotices);
        case MSG_DbMLNotifyUnerased: return OnNotice(&unerasedNotices);
        case MSG_TestPing: ++pings; return IM_RTN_NOTHING;
        }
        return MSGFWDBASE(CDbObject, MSGID);
    }

    DbOp CreateOp() const { return m_createOp; }
    DbOp EraseOp() const { return m_eraseOp; }
    void SetCreateOp(DbOp o) { m_createOp = o; }
    IMObject* ParentField() const { return m_parent; }

    int erasedNotices = 0;
    int unerasedNotices = 0;
    int pings = 0;
    int sheet = 0;
    int sheetVisible = 1;
    int sheetPrints = 1;
    bool removeOnErasedNotice = false;

protected:
    void* OnNotice(int* count)
    {
        ++*count;
        if (removeOnErasedNotice && count == &erasedNotices)
            DbRemove();   // a dialog that closes when told it is gone
        return IM_RTN_NOTHING;
    }

    uint32_t m_kind;
    int* m_gone;
};

// An attribute: an event (kind 4) with a type and a reference id, or a tag or
// toolbar (kinds 5, 6) with a name and a value.
class FakeAtr : public Node {
public:
    FakeAtr(IMObject* owner, uint32_t atrKind, uint32_t event = 0, uint32_t refId = 0,
            std::u16string name = u"", std::u16string value = u"")
        : Node(owner), m_event(event), m_refId(refId), m_name(std::move(name)), m_value(std::move(value))
    {
        m_atrType = atrKind;
    }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_AtrEventType: return MRTNVAL(m_event);
        case MSG_AtrGetRefId: return MRTNVAL(m_refId);
        case MSG_AtrMatch: return OnMatch(MPPTR);
        case MSG_TestAsk: ++asked; return answer;
        }
        return MSGFWDBASE(Node, MSGID);
    }

    void* answer = nullptr;   // its reply to MSG_TestAsk
    int asked = 0;

private:
    void* OnMatch(MSGP)
    {
        MPARMPTR(AtrMatchRec*, rec);
        bool match = m_name == rec->name && (!rec->value || m_value == rec->value);
        return MRTNVAL(match ? 1 : 0);
    }

    uint32_t m_event;
    uint32_t m_refId;
    std::u16string m_name;
    std::u16string m_value;
};

// Just enough of a string for the record text functions.
class FakeStr : public IStr {
public:
    explicit FakeStr(std::u16string s = u"") : text(std::move(s)) {}
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_StrClear: text.clear(); return IM_RTN_NOTHING;
        case MSG_StrLength: return MRTNVAL(text.size());
        case MSG_StrText: return const_cast<char16_t*>(text.c_str());
        case MSG_StrAppendChar: text.push_back(static_cast<char16_t>(reinterpret_cast<uintptr_t>(MPPTR)));
            return MRTNVAL(text.size());
        }
        return IM_RTN_IGNORED;
    }
    std::u16string text;
};

// Every test gets a fresh master list with its root lists; the list takes
// every node of the test with it when it goes.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pgp[hDbMasterList], nullptr);
        ml = DbInitMasterList();
        ASSERT_NE(ml, nullptr);
    }
    void TearDown() override
    {
        ml->Release();
        EXPECT_EQ(pgp[hDbMasterList], nullptr);
        EXPECT_EQ(pgp[hCtlList], nullptr);
    }

    // A parent with no children, under the "Documents" list.
    Node* MakeParent(uint32_t id = 1) { return new Node(pgp[hDocList], id); }

    // The objects from a's next object up to, not including, end.
    static std::vector<IDbObject*> Flat(IDbObject* a, IDbObject* end)
    {
        std::vector<IDbObject*> out;
        for (IDbObject* o = a->DbNext(); o && o != end; o = o->DbNext())
            out.push_back(o);
        return out;
    }

    // Every link of the whole flat list matches its back link, and the list
    // ends at the master list's marker.
    void ExpectConsistent()
    {
        IDbObject* o = ml;
        EXPECT_EQ(o->DbPrior(), nullptr);
        for (IDbObject* next; (next = o->DbNext()) != nullptr; o = next)
            ASSERT_EQ(next->DbPrior(), o);
        EXPECT_EQ(o, ml->DbSLEnd());
    }

    IDbMasterList* ml = nullptr;
    // Destructions counted by the nodes that were given its address; it
    // outlives the nodes that the master list takes down in TearDown.
    int gone = 0;
};

// The attribute searches answer IAttribute*, a class of a later library.
inline IMObject* AsObj(IAttribute* a)
{
    return reinterpret_cast<IMObject*>(a);
}

} // namespace treetest
