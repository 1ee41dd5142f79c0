// The property sheet with page doubles: the start page the owner asks for,
// switching by the list and by request, removal and what is shown next,
// the page walk, the divider limits and the ownership of the pages.

#include "ListFixture.h"

namespace {

// Counts what happens to it; adds itself to its sheet as every page does.
class PageDouble : public IPSPage {
public:
    PageDouble(IPSheetCtl* sheet, const char16_t* title, bool sub, int* gone)
        : IPSPage(sheet, 1), m_title(title), m_gone(gone)
    {
        const CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
        m_loc = fill;
        record = MSGS_PSPageName{this, sub ? 1u : 0u, m_title.c_str(), 0};
        sheet->PSAddPage(&record);
    }
    ~PageDouble() override
    {
        if (m_gone)
            ++*m_gone;
    }
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
        case MSG_PSPageGetTitle: return &record;
        case MSG_PSPageActivate: ++activated; return nullptr;
        case MSG_PSPageDeactivate: ++deactivated; return nullptr;
        case MSG_PSRemovePage: removed = MPPTR == &record; return nullptr;
        }
        return IPSPage::Msg(MSGID, MPPTR);
    }
    MSGS_PSPageName record{};
    int activated = 0;
    int deactivated = 0;
    bool removed = false;

private:
    std::u16string m_title;
    int* m_gone;
};

// The owner: answers the start questions and keeps the reports.
class SheetOwner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_PSGetStartName: return const_cast<char16_t*>(startName);
        case MSG_PSGetStartPage: return startPage;
        case MSG_PSPageShown: shown.emplace_back(static_cast<const char16_t*>(parm)); return nullptr;
        case MSG_PSPageChanged: changed.push_back(static_cast<MSGS_PSPageName*>(parm)); return nullptr;
        case MSG_PSPageClick: clicks.push_back(*static_cast<MSGS_PSPageClick*>(parm)); return nullptr;
        }
        return nullptr;
    }
    const char16_t* startName = nullptr;
    MSGS_PSPageName* startPage = nullptr;
    std::vector<std::u16string> shown;
    std::vector<MSGS_PSPageName*> changed;
    std::vector<MSGS_PSPageClick> clicks;
};

} // namespace

class PropSheet : public ListTreeFixture {
protected:
    void SetUp() override
    {
        ListTreeFixture::SetUp();
        pgp[hApplication] = &owner;
        const CTRLLOC loc = CtlAt(kLeft, kTop, 300, 150);
        sheet = MakePropSheetCtl(top, 50, &loc, 100, PSHEET_LEFT);
        ASSERT_NE(sheet, nullptr);
        sheet->CtlSetNotify(&owner);
    }
    void TearDown() override
    {
        pgp[hApplication] = nullptr;
        ListTreeFixture::TearDown();
    }
    // A new sheet in place of the one there, with a fresh owner.
    void Renew()
    {
        sheet->Release();
        pages.clear();
        owner = SheetOwner();
        const CTRLLOC loc = CtlAt(kLeft, kTop, 300, 150);
        sheet = MakePropSheetCtl(top, 50, &loc, 100, PSHEET_LEFT);
        sheet->CtlSetNotify(&owner);
    }
    IControl* PageList() { return AsView<IControl>(sheet->DbFindChildId(51)); }
    // Whether the page is among the sheet's children.
    bool Attached(IMObject* page)
    {
        IDbObject* end = sheet->DbSLEnd();
        for (IDbObject* c = sheet->DbFirstSL(); c && c != end; c = c->DbNextMain())
            if (c == page)
                return true;
        return false;
    }
    PageDouble* Add(const char16_t* title, bool sub = false)
    {
        auto* page = new PageDouble(sheet, title, sub, &gone);
        pages.push_back(page);
        return page;
    }
    MSGS_PSPageName* Current()
    {
        return owner.changed.empty() ? nullptr : owner.changed.back();
    }
    void FirstDraw()
    {
        Layout();
        sheet->CtlDraw();
    }

    SheetOwner owner;
    IPSheetCtl* sheet = nullptr;
    std::vector<PageDouble*> pages;
    int gone = 0;
};

TEST_F(PropSheet, TheFirstDrawOpensTheStartPageTheOwnerNames)
{
    struct Case {
        const char16_t* name;
        bool byRecord;   // the owner names no title but the third page's record
        size_t expected;
    };
    const Case cases[] = {
        {u"second", false, 1},   // titles are found without regard to case
        {u"Missing", false, 0},
        {nullptr, true, 2},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        Renew();
        Add(u"First");
        Add(u"Second");
        Add(u"Third");
        owner.startName = c.name;
        owner.startPage = c.byRecord ? &pages[2]->record : nullptr;
        FirstDraw();
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current(), &pages[c.expected]->record);
        EXPECT_EQ(pages[c.expected]->activated, 1);
        ASSERT_EQ(owner.shown.size(), 1u);
        EXPECT_EQ(owner.shown[0], std::u16string(pages[c.expected]->record.title));
        EXPECT_EQ(sheet->Msg(MSG_TreeGetCurSel, nullptr), MsgResult(int32_t(c.expected)));
        // A later draw does not ask again.
        sheet->CtlDraw();
        EXPECT_EQ(owner.shown.size(), 1u);
    }
}

TEST_F(PropSheet, OnlyTheCurrentPageIsAttachedOnceTheFirstIsShown)
{
    Add(u"A");
    Add(u"B");
    FirstDraw();
    EXPECT_TRUE(Attached(pages[0]));
    EXPECT_FALSE(Attached(pages[1]));
    EXPECT_TRUE(sheet->PSSelectPage(&pages[1]->record));
    EXPECT_EQ(pages[0]->deactivated, 1);
    EXPECT_FALSE(Attached(pages[0]));
    EXPECT_TRUE(Attached(pages[1]));
    EXPECT_EQ(Current(), &pages[1]->record);
    // No record: the current page is deactivated and detached, and no
    // other is shown.
    EXPECT_FALSE(sheet->PSSelectPage(nullptr));
    EXPECT_EQ(pages[1]->deactivated, 1);
    EXPECT_FALSE(Attached(pages[1]));
    // Selecting the current page again deactivates and activates it.
    sheet->PSSelectPage(&pages[1]->record);
    sheet->PSSelectPage(&pages[1]->record);
    EXPECT_EQ(pages[1]->activated, 3);
    EXPECT_EQ(pages[1]->deactivated, 3);
    EXPECT_TRUE(Attached(pages[1]));
}

TEST_F(PropSheet, AClickInThePageListSwitchesPages)
{
    Add(u"A");
    Add(u"B");
    Add(u"C");
    FirstDraw();
    Click(PageList(), 2);
    EXPECT_EQ(Current(), &pages[2]->record);
    Mouse(PageList(), MC_RUP, kLeft + 30, kTop + 5);
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0].page, &pages[0]->record);
    EXPECT_EQ(owner.clicks[0].code, uint32_t(MC_RUP));
}

TEST_F(PropSheet, RemovingAPageShowsItsNeighbourAndReleasesIt)
{
    struct Case {
        int count;
        int current;
        int removed;
        int next;   // -1: none
    };
    const Case cases[] = {
        {3, 0, 0, 1},    // the first: the one after it
        {3, 2, 2, 1},    // any other: the one before it
        {3, 0, 2, 0},    // not the current one: the current stays
        {1, 0, 0, -1},   // the only one: none
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.count; ++i)
            Add(i == 0 ? u"P0" : i == 1 ? u"P1" : u"P2");
        FirstDraw();
        sheet->PSSelectPage(&pages[size_t(c.current)]->record);
        PageDouble* removed = pages[size_t(c.removed)];
        const int goneBefore = gone;
        sheet->PSRemovePage(&removed->record);
        EXPECT_EQ(gone, goneBefore + 1);
        if (c.next >= 0) {
            EXPECT_EQ(Current(), &pages[size_t(c.next)]->record) << c.removed;
            EXPECT_TRUE(Attached(pages[size_t(c.next)]));
        }
        int32_t cursor = 0;
        while (sheet->PSGetPage(&cursor)) {
        }
        EXPECT_EQ(cursor, c.count - 1);
        // Whatever is left goes with the sheet.
        const int goneNow = gone;
        Renew();
        EXPECT_EQ(gone, goneNow + c.count - 1);
    }
}

TEST_F(PropSheet, RemovingAPageNotListedChangesNothing)
{
    Add(u"A");
    FirstDraw();
    MSGS_PSPageName stranger{nullptr, 0, u"X", 0};
    sheet->PSRemovePage(&stranger);
    EXPECT_EQ(gone, 0);
    int32_t cursor = 0;
    EXPECT_EQ(sheet->PSGetPage(&cursor), &pages[0]->record);
    EXPECT_EQ(sheet->PSGetPage(&cursor), nullptr);
    EXPECT_EQ(cursor, 1);
    // A tooltip for a page not listed is given back.
    sheet->PSSetPageTooltip(&stranger, MakeStr(u"tip"));
    sheet->PSSetPageTooltip(&pages[0]->record, MakeStr(u"tip"));
}

TEST_F(PropSheet, TheDividerKeepsTheListBetweenTwentyAndHalfTheSheet)
{
    FirstDraw();
    struct Case {
        int32_t dx;
        int32_t width;
        bool accepted;
    };
    const Case cases[] = {
        {500, 150, false},
        {-20, 130, true},
        {-1000, 20, false},
        {5, 25, true},
    };
    for (const Case& c : cases) {
        MSGS_CtlDividerDrag d{c.dx, 0, 52};
        EXPECT_EQ(MsgBool(sheet->Msg(MSG_CtlDividerDrag, &d)), c.accepted) << c.dx;
        EXPECT_EQ(sheet->PSGetListWidth(), c.width) << c.dx;
    }
    // A refused step leaves the list at the limit.
    MSGS_CtlDividerDrag d{500, 0, 52};
    sheet->Msg(MSG_CtlDividerDrag, &d);
    auto* loc = static_cast<CTRLLOC*>(PageList()->Msg(MSG_CtlGetLoc, nullptr));
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->size, 150);
}

TEST_F(PropSheet, ASubEntryIsListedOneLevelIn)
{
    Add(u"Main");
    Add(u"Detail", true);
    FirstDraw();
    style.rows.clear();
    sheet->CtlDraw();
    ASSERT_EQ(style.rows.size(), 2u);
    EXPECT_EQ(style.rows[0].level, 0u);
    EXPECT_EQ(style.rows[1].level, 1u);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(sheet->Msg(MSG_TreeGetItemText, MsgParm(1u)))),
              u"Detail");
}
