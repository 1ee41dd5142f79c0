// The "Fonts" page in a real property sheet over a font-table double, with
// the name-grid double (its marks cannot be read back from a real grid) and
// a font manager that offers two files: the highlight that "Select Current
// Font" moves, the menu entries that change nothing, and a font added from
// the combo once only.

#include "SelectFixture.h"

namespace {

// The font table: entries in order, the current id, new fonts at the end.
class FontDoc : public SelDoc {
public:
    void* Msg(MSGDISPATCH) override
    {
        got.push_back(MSGID);
        switch (MSGID) {
        case MSG_FontGetCurId: return MsgParm(currentId);
        case MSG_FontSetCur: currentId = MsgU32(MPPTR); return nullptr;
        case MSG_FontAdd: {
            auto* m = static_cast<MSGS_FontAdd*>(MPPTR);
            return Add(m->name, nextId++);
        }
        }
        return SelDoc::Msg(MSGID, MPPTR);
    }
    int Count(uint32_t id) const { return int(std::count(got.begin(), got.end(), id)); }
    uint32_t currentId = 0;
    uint32_t nextId = 50;
    std::vector<uint32_t> got;
};

// The font manager: the two files it offers whoever asks.
class FontFiles : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_FontMgrFillList) {
            ++asked;
            for (const char16_t* f : {u"unicode.ttf", u"verdana.ttf"})
                static_cast<IMObject*>(parm)->Msg(MSG_FontMgrListItem, const_cast<char16_t*>(f));
        }
        return nullptr;
    }
    int asked = 0;
};

} // namespace

class FontsPageTest : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // The window library's own manager comes back before it ends.
        realFontMgr = pgp[hFontMgr2];
        pgp[hFontMgr2] = &files;
        fonts = new FontDoc();
        fonts->Add(u"txt.fnt", 11);
        fonts->Add(u"romans.fnt", 12);
        fonts->Add(u"arial.ttf", 13);
        fonts->currentId = 12;
        const CTRLLOC loc{int32_t(CTRLLOC_ALL), 0, 24, -1, -1, 0};
        IPSheetCtl* sheet = MakePropSheetCtl(m_win, 50, &loc, 100, PSHEET_LEFT);
        ASSERT_NE(sheet, nullptr);
        page = MakeFontsPSPage(fonts, sheet);
        ASSERT_NE(page, nullptr);
        grid = RowGrid::s_last;
        ASSERT_NE(grid, nullptr);
        sheet->PSShowFirstPage();
        combo = static_cast<IMObject*>(page->Msg(MSG_DbFindChildId, MsgParm(1601u)));
        ASSERT_NE(combo, nullptr);
    }
    void TearDown() override
    {
        fonts->Release();
        pgp[hFontMgr2] = realFontMgr;
        SelectFixture::TearDown();
    }
    std::vector<std::u16string> Names()
    {
        std::vector<std::u16string> out;
        for (const RowGrid::Row& r : grid->rows)
            out.push_back(r.text);
        return out;
    }
    std::vector<size_t> Marked()
    {
        std::vector<size_t> out;
        for (size_t r = 0; r < grid->rows.size(); ++r)
            if (grid->rows[r].marked)
                out.push_back(r);
        return out;
    }
    // A click on a name, then the menu's answer as the pick list reports it.
    void Menu(uint32_t row, int32_t choice)
    {
        MSGS_GridNotify n{grid, row, 1};
        page->Msg(MSG_GridCellChanged, &n);
        auto* popup = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetPopup, nullptr));
        ASSERT_NE(popup, nullptr);
        popup->Msg(MSG_CtlMenuClose, nullptr);
        MSGS_CtlSelectorNotify a{choice, grid, MsgParm(row), 999};
        page->Msg(MSG_CtlSelectorNotify, &a);
    }
    void Choose(uint32_t index)
    {
        MSGS_CtlNotify n{1601, combo, index};
        page->Msg(MSG_TreeSelChanged, &n);
    }
    std::u16string ComboText(uint32_t index)
    {
        const auto* t = static_cast<const char16_t*>(combo->Msg(MSG_TreeGetItemText, MsgParm(index)));
        return t ? t : u"<none>";
    }

    FontDoc* fonts = nullptr;
    FontFiles files;
    IMObject* realFontMgr = nullptr;
    IPSPage* page = nullptr;
    RowGrid* grid = nullptr;
    IMObject* combo = nullptr;
};

TEST_F(FontsPageTest, TheFontsAreListedWithTheCurrentOneHighlighted)
{
    EXPECT_EQ(MsgU32(page->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Font Face Name", u"txt.fnt", u"romans.fnt", u"arial.ttf"}));
    EXPECT_EQ(Marked(), (std::vector<size_t>{2}));
    EXPECT_TRUE(grid->rows[1].clickable);
    EXPECT_TRUE(grid->rows[0].readOnly && grid->rows[0].shaded);
    EXPECT_EQ(ComboText(0), u"Add new font to document");
}

TEST_F(FontsPageTest, SelectCurrentFontMovesTheHighlightAndTheOtherEntriesChangeNothing)
{
    struct Case {
        const char* what;
        uint32_t row;
        int32_t choice;
        std::vector<size_t> marked;
        uint32_t current;
    };
    for (const Case& c : {Case{"no change", 3, 2, {2}, 12}, Case{"delete font", 3, 3, {2}, 12},
                          Case{"dismissed", 1, 0, {2}, 12}, Case{"select", 3, 1, {3}, 13},
                          Case{"select again", 1, 1, {1}, 11}}) {
        SCOPED_TRACE(c.what);
        Menu(c.row, c.choice);
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(fonts->currentId, c.current);
        EXPECT_EQ(fonts->entries.size(), 3u);   // nothing deleted
    }
}

TEST_F(FontsPageTest, TheComboOffersTheManagersFilesOnceAndAddsAFontOnlyOnce)
{
    page->Msg(MSG_TreeDropDown, nullptr);
    page->Msg(MSG_TreeDropDown, nullptr);
    EXPECT_EQ(files.asked, 1);
    EXPECT_EQ(ComboText(1), u"unicode.ttf");
    EXPECT_EQ(ComboText(2), u"verdana.ttf");
    Choose(0);   // the prompt adds nothing
    EXPECT_EQ(fonts->Count(MSG_FontAdd), 0);
    Choose(2);
    ASSERT_EQ(fonts->entries.size(), 4u);
    EXPECT_EQ(std::u16string(fonts->entries.back()->Name()), u"verdana.ttf");
    EXPECT_EQ(Names().back(), u"verdana.ttf");
    EXPECT_EQ(MsgI32(combo->Msg(MSG_TreeGetCurSel, nullptr)), 0);
    Choose(2);   // the table knows it now
    EXPECT_EQ(fonts->entries.size(), 4u);
    EXPECT_EQ(grid->rows.size(), 5u);
    EXPECT_EQ(MsgI32(combo->Msg(MSG_TreeGetCurSel, nullptr)), 0);
}
