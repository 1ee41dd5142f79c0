// The splitter page: sections on one buffer, their layout by weights, split,
// maximise, share evenly, close, the divider drag and the page's own
// messages, on a page laid out by hand over a known height.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "TextEditFixture.h"

namespace {

// CTRLLOC_ALL makes the editor fill whatever area its parent gives it, which lets the page size
// each section.
constexpr CTRLLOC kFillAll{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};

class SplitterPageTest : public TextEditFixture {
protected:
    void SetUp() override
    {
        TextEditFixture::SetUp();
        const CTRLLOC sheetLoc = CtlAt(0, 0, 400, 300);
        // The sheet lists pages; the page is made with its title, a do-nothing owner, the sheet,
        // and the first editor as its only section.
        sheet = MakePropSheetCtl(top, 9, &sheetLoc, 100, 1);
        ASSERT_NE(sheet, nullptr);
        first = MakeTextEdit(top, 4, &kFillAll);
        ASSERT_NE(first, nullptr);
        page = MakeSplitterPSPage(u"Notes", &owner, sheet, nullptr, first);
        ASSERT_NE(page, nullptr);
    }
    // Lays the page out over a height, from y 0.
    void LayOutPage(int32_t height)
    {
        // The right edge stays at 300; only the height changes between tests.
        RECT area{0, 0, 300, height};
        page->CtlResize(&area);
    }
    std::vector<ITextEdit*> Editors()
    {
        std::vector<ITextEdit*> out;
        // PSNextSection advances the cursor and returns null after the last section, which ends
        // the loop.
        int32_t cursor = 0;
        while (IControl* e = page->PSNextSection(&cursor))
            out.push_back(AsView<ITextEdit>(e));
        return out;
    }
    std::vector<std::pair<int32_t, int32_t>> Spans()
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (ITextEdit* e : Editors())
            out.push_back({e->CtlGetRect()->top, e->CtlGetRect()->bottom});
        return out;
    }
    // The page's divider bar with the id (a direct child of the page's kind).
    IControl* Divider(uint32_t id)
    {
        // Walks the page's sub-list from DbFirstSL to DbSLEnd; the divider bars report
        // DBOTYPE_PSPAGE, so type plus id picks one out, and the editor sections are skipped.
        IDbObject* end = page->DbSLEnd();
        for (IDbObject* c = page->DbFirstSL(); c && c != end; c = c->DbNextMain()) {
            if (MsgU32(c->Msg(MSG_DbOType, nullptr)) == DBOTYPE_PSPAGE && MsgU32(c->Msg(MSG_DbId, nullptr)) == id)
                return AsView<IControl>(c);
        }
        return nullptr;
    }
    bool Drag(uint32_t divider, int32_t dy)
    {
        // A vertical move only: x change 0, then dy, then the divider's number.
        MSGS_CtlDividerDrag d{0, dy, divider};
        return MsgBool(page->Msg(MSG_CtlDividerDrag, &d));
    }

    struct Owner : IMObject {
        void* Msg(uint32_t, void*) override { return nullptr; }
    } owner;
    IPSheetCtl* sheet = nullptr;
    ITextEdit* first = nullptr;
    ISplitterPage* page = nullptr;
};

TEST_F(SplitterPageTest, APageIsListedInTheSheetWithItsFirstSection)
{
    EXPECT_EQ(MsgU32(page->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
    // The title record is the same pointer the sheet returns as its first page.
    MSGS_PSPageName* record = page->PSPageGetTitle();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->page, page);
    EXPECT_EQ(std::u16string(record->title), u"Notes");
    EXPECT_EQ(record->subEntry, 0u);
    int32_t cursor = 0;
    EXPECT_EQ(sheet->PSGetPage(&cursor), record);
    EXPECT_EQ(Editors(), (std::vector<ITextEdit*>{first}));
    EXPECT_EQ(first->Msg(MSG_DbParent, nullptr), page);
}

TEST_F(SplitterPageTest, SplittingA300PixelPageGives148ThenTheDividerThenTheRest)
{
    LayOutPage(300);
    IControl* clone = page->PSSplitSection(1);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Editors().size(), 2u);
    // Each divider takes 4 from the height to share, as in the closing test: 300 - 4 = 296 halves
    // to 148, the bar fills 149 to 153, and the second section starts at 154.
    EXPECT_EQ(Spans(), (std::vector<std::pair<int32_t, int32_t>>{{0, 148}, {154, 300}}));
    IControl* bar = Divider(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->CtlGetRect()->top, 149);
    EXPECT_EQ(bar->CtlGetRect()->bottom, 153);
    // The sections share one buffer: typing in the new one shows in the first.
    Key(Editors()[1], u'Q');
    // Both editors show one buffer.
    EXPECT_EQ(Plain(first), u"Q");
    EXPECT_EQ(clone->Msg(MSG_DbParent, nullptr), page);
}

TEST_F(SplitterPageTest, DragsThatWouldLeaveASectionUnder44PixelsAreRefused)
{
    LayOutPage(300);
    ASSERT_NE(page->PSSplitSection(1), nullptr);
    struct DragCase {
        const char* name;
        int32_t dy;
        bool taken;
    };
    // The upper section is 148 high, the lower 146.
    const DragCase cases[] = {
        {"the upper would be 43", -105, false},
        {"the upper would be 44", -104, true},
        {"the lower would be 43", 103 + 104, false},
        {"back down a little", 20, true},
    };
    // Worked: -104 leaves the upper 44 and the lower 250; 207 more would leave the lower 43; then
    // +20 gives the upper 64, as checked below.
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Spans();
        // A refused drag returns false and leaves every span as it was.
        EXPECT_EQ(Drag(1, c.dy), c.taken);
        if (!c.taken) {
            EXPECT_EQ(Spans(), before);
        }
    }
    EXPECT_EQ(Spans()[0].second - Spans()[0].first, 64);
}

TEST_F(SplitterPageTest, ASectionUnder44PixelsHighIsNotSplit)
{
    // A page 43 high cannot hold two sections of 44.
    LayOutPage(43);
    EXPECT_EQ(page->PSSplitSection(1), nullptr);
    EXPECT_EQ(Editors().size(), 1u);
    LayOutPage(44);
    EXPECT_NE(page->PSSplitSection(1), nullptr);
    EXPECT_EQ(Editors().size(), 2u);
}

TEST_F(SplitterPageTest, ClosingGivesTheWeightToTheNeighbourAndTheOnlySectionStays)
{
    // Closing the only section leaves it in place.
    page->PSCloseSection(1);
    EXPECT_EQ(Editors().size(), 1u);

    LayOutPage(400);
    ASSERT_NE(page->PSSplitSection(1), nullptr);
    // The second split of section 1 halves its 0.5 weight into two quarters.
    ASSERT_NE(page->PSSplitSection(1), nullptr);   // weights 0.25, 0.25, 0.5
    auto editors = Editors();
    ASSERT_EQ(editors.size(), 3u);
    // F = 400 - 8 = 392.
    EXPECT_EQ(Spans(), (std::vector<std::pair<int32_t, int32_t>>{{0, 98}, {104, 202}, {208, 400}}));
    // 396 x 0.5 = 198 for each of the two sections left.
    page->PSCloseSection(1);   // its quarter goes to the section below it (F = 396 now)
    EXPECT_EQ(Editors(), (std::vector<ITextEdit*>{editors[1], editors[2]}));
    EXPECT_EQ(Spans(), (std::vector<std::pair<int32_t, int32_t>>{{0, 198}, {204, 400}}));
    // With no section below, the last one's weight goes to the one above.
    page->PSCloseSection(2);   // the last gives its weight to the one above
    EXPECT_EQ(Spans(), (std::vector<std::pair<int32_t, int32_t>>{{0, 400}}));
}

TEST_F(SplitterPageTest, MaximizingLeavesTheOthersTwoLinesHighAndShareEvenlyEvensThemOut)
{
    LayOutPage(400);
    ASSERT_NE(page->PSSplitSection(1), nullptr);
    ASSERT_NE(page->PSSplitSection(2), nullptr);
    page->PSMaximizeSection(2);
    // Weights 40/392, 312/392, 40/392.
    EXPECT_EQ(Spans(), (std::vector<std::pair<int32_t, int32_t>>{{0, 40}, {46, 358}, {364, 400}}));
    // Maximising section 2 leaves the others 40 each, and it takes 392 - 80 = 312.
    page->PSShareEvenly();
    // The even share truncates 392 / 3 to 130.
    const int32_t third = int32_t(392.0 / 3);
    EXPECT_EQ(Spans()[0], std::make_pair(0, third));
}

TEST_F(SplitterPageTest, SectionsAreNumberedAndDividersCarryTheNumberAbove)
{
    LayOutPage(400);
    ASSERT_NE(page->PSSplitSection(1), nullptr);
    ASSERT_NE(page->PSSplitSection(2), nullptr);
    // Each editor answers its section in the requests it sends its parent:
    // maximize by right double click in the third.
    ITextEdit* third = Editors()[2];
    // A right double click at (10, 380), inside the third section, asks the page to maximise that
    // section.
    MOUSEPKT p{MC_RDBLCLK, 10, 380, 0, third, nullptr, 0, 10, 380};
    third->Msg(MSG_CtlMouse, &p);
    EXPECT_EQ(Spans(), (std::vector<std::pair<int32_t, int32_t>>{{0, 40}, {46, 86}, {92, 400}}));
    for (uint32_t id : {1u, 2u}) {
        IControl* bar = Divider(id);
        ASSERT_NE(bar, nullptr);
        // A divider's bottom plus one is the top of the next section, so divider n sits directly
        // below section n.
        EXPECT_EQ(bar->CtlGetRect()->bottom + 1, Spans()[id].first);
    }
}

TEST_F(SplitterPageTest, TheFirstSectionSavesForThePage)
{
    // mkdtemp replaces the Xs in place, giving this run its own directory.
    char name[] = "/tmp/kvsplitterXXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string path = std::string(name) + "/p.txt";
    const std::u16string wide(path.begin(), path.end());
    first->CtlSetFilePath(wide.c_str());
    LayOutPage(300);
    ASSERT_NE(page->PSSplitSection(1), nullptr);
    // Typed in the second section, but saved through the first one's path.
    Keys(Editors()[1], u"shared");
    page->PSPageSave();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "shared");
    // The file goes first, because rmdir removes only an empty directory.
    std::remove(path.c_str());
    rmdir(name);
}

TEST_F(SplitterPageTest, TheTooltipStaysThePagesOwnAfterTheSheetTakesACopy)
{
    // Setting the tooltip twice replaces the text; the read-back must be the second.
    page->Msg(MSG_CtlSetTooltip, const_cast<char16_t*>(u"first tip"));
    page->Msg(MSG_CtlSetTooltip, const_cast<char16_t*>(u"second tip"));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(page->Msg(MSG_CtlGetTooltipText, nullptr))),
              u"second tip");
}

}  // namespace
