// Books, pages, paragraph texts and indexes: what a book shows and how its
// commands turn, add, find and index its pages; drops into a book and a
// page; the handle drag; the paragraph text's autosize, check box, empty
// box and old layouts; the index's list, layout and clicks, and the
// positions a click selects, damaged layouts among them.
#include "../support/KvwDocFixture.h"

#include <DrawGen.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "entities/sheet/CKvwSheet.h"
#include "entities/book/CKvwBook.h"
#include "entities/book/CKvwIndex.h"
#include "entities/text/CKvwPText.h"
#include "entities/book/CKvwPage.h"

// The file shares one unit with the other object tests: its names stay in
// a namespace of their own.
namespace kvbooktest {

namespace {

using Bytes = std::vector<uint8_t>;

// The texts and rectangles a drawing sends, in order; answers the autosize
// measurement with `measured` when it is set.
class BoxRecorder : public IGeoProc {
public:
    // Installs the one hook that logs what a drawing sends. Only the measurement case sets `*r`
    // and returns true; every other case returns false after logging.
    BoxRecorder()
    {
        rec.hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            case MSG_GPFontText2: {
                auto* m = static_cast<MSGS_GPFontText2*>(parm);
                // A null text is logged as an empty string, so `texts` and `boxes` stay
                // index-aligned: entry i of each comes from the same text call.
                texts.push_back(m->text ? m->text->StrText() : u"");
                boxes.push_back({m->rect[0], m->rect[1], m->rect[2], m->rect[3]});
                sent.push_back(id);
                return false;
            }
            case MSG_GPFontTextExt2:
                // `measured` starts at 0, so by default the measurement is left unanswered. A test
                // sets it to control the height that autosize sees.
                if (measured <= 0)
                    return false;
                *static_cast<MSGS_GPFontTextExt2*>(parm)->extentOut = measured;
                *r = MsgParm(1);
                return true;
            // Fills and outlines both go into `rects` in sending order, so `rects[0]` of a book is
            // its background fill. Only outlines are also copied to `outlines`.
            case MSG_GPRect2:
            case MSG_GPFillRect2: {
                auto* m = static_cast<MSGS_GPRect2*>(parm);
                rects.push_back({m->x, m->y, m->w, m->h});
                if (id == MSG_GPRect2)
                    outlines.push_back(rects.back());
                sent.push_back(id);
                return false;
            }
            // Line colours are kept apart and not added to `sent`. The expected call sequences
            // therefore list only fills, outlines, texts and child drawings.
            case MSG_GPSetLineColor: lineColors.push_back(MsgU32(parm)); return false;
            case MSG_EntDraw: sent.push_back(id); return false;
            }
            return false;
        };
    }
    void* Msg(uint32_t id, void* parm) override { return rec.Msg(id, parm); }
    KvwRecorder rec;
    double measured = 0;
    // The ordered message ids of texts, fills, outlines and child drawings. The tests compare this
    // whole vector to fix the drawing order.
    std::vector<uint32_t> sent;
    std::vector<std::u16string> texts;
    // Each entry holds the four `rect` values of one text call, given as two corners. In the book
    // test, the y values run downward from the top edge.
    std::vector<std::vector<double>> boxes;
    // Each entry is x, y, width, height, unlike the corner form used by `boxes`.
    std::vector<std::vector<double>> rects;
    std::vector<std::vector<double>> outlines;
    std::vector<uint32_t> lineColors;
};

// A drawing object that counts its drawings.
class CountedLine : public KvwLine {
public:
    using KvwLine::KvwLine;
    // Only counts a draw and answers that it can be picked. Every other message goes to the real
    // line, so it still joins pages and documents like any line.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EntDraw) {
            ++draws;
            return nullptr;
        }
        if (id == MSG_EntIsPickable)
            return MsgParm(1);
        return KvwLine::Msg(id, parm);
    }
    int draws = 0;
};

class Books : public KvwDocFixture {
protected:
    // Puts the metadata, the cursor point and the window manager into the shared `pgp` table.
    // Shift starts reported up, so drops default to "before".
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        // `pgp[pCsrPt1]` points at the member `cursor`. Tests move the click or drop point by
        // assigning to `cursor`, with no further message.
        pgp[pCsrPt1] = reinterpret_cast<IMObject*>(&cursor);
        pgp[hWinMgr] = &winMgr;
        winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParm(0);
    }
    // Clears the `pgp` entries that point at this fixture's members before the base teardown.
    // Nothing should reach `cursor` or `winMgr` after they are gone.
    void TearDown() override
    {
        pgp[pCsrPt1] = nullptr;
        pgp[hWinMgr] = nullptr;
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    // Builds through the document's own factory, with the entity flag added to the record type.
    // The `dynamic_cast` gives null if the object is of another class, which callers check with
    // `ASSERT_NE`.
    template <class T>
    T* Make(uint32_t type, IMObject* owner = nullptr)
    {
        MSGS_DocMakeEnt make{OBJKIND_ENTITY | type, owner};
        return dynamic_cast<T*>(static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make)));
    }
    CKvwBook* Book() { return Make<CKvwBook>(KVWREC_BOOK); }
    // Sends the text as a script command and turns the answer into true or false. A false answer
    // means no handler took the command.
    static bool Run(IMObject* o, const char16_t* command)
    {
        return MsgBool(o->Msg(MSG_ScriptRunText, const_cast<char16_t*>(command)));
    }
    // Lists page titles in the book's child order. Children that are not pages are skipped.
    static std::vector<std::u16string> Titles(CKvwBook* book)
    {
        std::vector<std::u16string> out;
        ObjRef<IDbEnumObj> walk{book->DbGetEnum()};
        while (IDbObject* child = walk->DbEnumNext())
            if (CKvwPage* p = CKvwPage::From(child))
                out.push_back(p->Title()->StrText());
        return out;
    }
    static void Draw(IMObject* o, IMObject* gp) { o->Msg(MSG_EntDraw, gp); }
    // Sizes a zero-filled buffer as the record size plus the property size for that version. The
    // paragraph-layout test takes the last record-size bytes of it as the body.
    static Bytes Written(IMObject* o, uint32_t version)
    {
        uint32_t size = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(version))) +
            MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        o->Msg(MSG_DocWriteRec, &w);
        return b;
    }
    // The read counts as a success only when the object answers null.
    static bool Read(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    // Builds a whole drawing file holding one filled object, then cuts out the bytes of its first
    // frame. The result is a single record for `Read`. It is empty when the generator yields no
    // frame.
    Bytes Record(uint32_t type, uint32_t version, const Bytes& body)
    {
        kvdrawgen::DrawingGen g(version);
        g.FilledObject(type, 500, body, kvdrawgen::FillFields{});
        Bytes file = g.File();
        auto frames = kvdrawgen::ListFrames(file);
        if (frames.empty())
            return {};
        return Bytes(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
            file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
    }
    GPOINT3D cursor{};
    KvwRecorder winMgr;
};

} // namespace

// ------------------------------------------------------------------- books

TEST_F(Books, ANewBookDrawsItsBackgroundTitleOutlineAndMargins)
{
    CKvwBook* book = Book();
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->Title());
    book->Title()->StrSet(u"Notes");
    BoxRecorder gp;
    Draw(book, &gp);
    // The background fill comes first, then the title, then three outlines. No `MSG_EntDraw`
    // appears, because a new book has no pages.
    EXPECT_EQ(gp.sent, (std::vector<uint32_t>{MSG_GPFillRect2, MSG_GPFontText2, MSG_GPRect2, MSG_GPRect2,
                           MSG_GPRect2}));
    ASSERT_EQ(gp.rects.size(), 4u);
    EXPECT_EQ(gp.rects[0], (std::vector<double>{0, 0, 2, 1}));
    // The title one margin in and one text height high; the margin guide;
    // the page frame.
    ASSERT_EQ(gp.boxes.size(), 1u);
    EXPECT_EQ(gp.texts[0], u"Notes");
    // The title spans x from the 0.1 margin to 2 − 0.1 = 1.9. It starts 0.05 below the top edge
    // and is 0.12 high, so its lower edge is at −0.17.
    const std::vector<double> title{0.1, -0.05, 1.9, -0.05 - 0.12};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(gp.boxes[0][i], title[i], 1e-12);
    // The margin guide is the book less its margins on each side: 2 − 2·0.1 = 1.8 wide and 1 −
    // 2·0.05 = 0.9 high.
    EXPECT_EQ(gp.rects[2], (std::vector<double>{0.1, -0.05, 1.8, 0.9}));
    EXPECT_EQ(gp.rects[3], (std::vector<double>{0, 0, 2, 1}));
    EXPECT_EQ(book->CurPageNumber(), 0u);
    EXPECT_EQ(MsgU32(book->Msg(MSG_EntKindCode, nullptr)), 114u);
}

TEST_F(Books, CommandsTurnAddAndFindPages)
{
    // `cur` and `count` are the current page number and page count expected after the step.
    // Numbers count from 1, and 0 means there is no page.
    struct Step {
        const char16_t* command;
        bool title;                  // name the pages A, B, C … first
        uint32_t cur, count;
    };
    // In the second case, PRIORPAGE stops at page 1. ADDPAGE from page 1 inserts the new page as
    // page 2 and makes it current, giving 2 of 4. NEXTPAGE on the last page stays at 4. In the
    // third case, "a" finds "A", text after a second ";" is ignored, and an unknown title leaves
    // page 3 current while the command still answers true.
    const struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"an empty book does not turn", {{u"NEXTPAGE;", false, 0, 0}, {u"LASTPAGE;", false, 0, 0},
                                            {u"FIRSTPAGE;", false, 0, 0}, {u"PRIORPAGE;", false, 0, 0}}},
        {"three pages, back twice, a fourth after the first",
            {{u"ADDPAGE;", false, 1, 1}, {u"ADDPAGE;", false, 2, 2}, {u"ADDPAGE;", false, 3, 3},
                {u"PRIORPAGE;", false, 2, 3}, {u"priorpage;", false, 1, 3}, {u"PRIORPAGE;", false, 1, 3},
                {u"ADDPAGE;", false, 2, 4}, {u"LASTPAGE;", false, 4, 4}, {u"NEXTPAGE;", false, 4, 4},
                {u"FIRSTPAGE;", false, 1, 4}}},
        {"pages found by title in any case",
            {{u"ADDPAGE;", false, 1, 1}, {u"ADDPAGE;", false, 2, 2}, {u"ADDPAGE;", true, 3, 3},
                {u"NAMEDPAGE;a", false, 1, 3}, {u"NAMEDPAGE;C;ignored", false, 3, 3},
                {u"NAMEDPAGE;none", false, 3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwBook* book = Book();
        ASSERT_NE(book, nullptr);
        for (const Step& s : c.steps) {
            // Narrows each UTF-16 unit to a char, which is enough for the ASCII commands used as
            // trace labels.
            SCOPED_TRACE(std::string(s.command, s.command + std::char_traits<char16_t>::length(s.command)));
            EXPECT_TRUE(Run(book, s.command));
            // Renames the pages A, B, C… in child order, so the NAMEDPAGE steps that follow have
            // titles to match.
            if (s.title) {
                char16_t name = u'A';
                ObjRef<IDbEnumObj> walk{book->DbGetEnum()};
                while (IDbObject* child = walk->DbEnumNext())
                    if (CKvwPage* p = CKvwPage::From(child)) {
                        const char16_t text[2] = {name++, 0};
                        p->Title()->StrSet(text);
                    }
            }
            // The document redraws after every command: the page count the
            // next one uses is that drawing's.
            book->FindCurPage();
            EXPECT_EQ(book->CurPageNumber(), s.cur);
            EXPECT_EQ(book->PageCount(), s.count);
        }
    }
}

TEST_F(Books, AnUnknownCommandGoesToTheBaseAndLongTextsAreTakenWhole)
{
    CKvwBook* book = Book();
    ASSERT_NE(book, nullptr);
    // An unknown keyword falls through to the base handler, which does not take it.
    EXPECT_FALSE(Run(book, u"NOSUCH;"));
    EXPECT_FALSE(Run(book, u"NEXTPAGE"));   // no ";": not a keyword
    // A title far longer than any fixed buffer is compared whole.
    const std::u16string longTitle(600, u'x');
    Run(book, u"ADDPAGE;");
    Run(book, u"ADDPAGE;");
    book->FindCurPage();
    CKvwPage* first = nullptr;
    {
        ObjRef<IDbEnumObj> walk{book->DbGetEnum()};
        first = CKvwPage::From(walk->DbEnumNext());
    }
    ASSERT_NE(first, nullptr);
    first->Title()->StrSet(longTitle.c_str());
    // A 599-character prefix of the 600-character title does not match page 1. Page 2, current
    // after the two adds, stays current, which shows the match is on the whole title and not on a
    // prefix.
    EXPECT_TRUE(Run(book, (u"NAMEDPAGE;" + longTitle.substr(0, 599)).c_str()));
    EXPECT_EQ(book->CurPageNumber(), 2u);
    // Only the full title matches, so page 1 becomes current.
    EXPECT_TRUE(Run(book, (u"NAMEDPAGE;" + longTitle).c_str()));
    EXPECT_EQ(book->CurPageNumber(), 1u);
}

TEST_F(Books, MakeIndexTwiceLeavesOneIndexPageFirstWithALinePerPage)
{
    CKvwBook* book = Book();
    ASSERT_NE(book, nullptr);
    for (int i = 0; i < 3; ++i)
        Run(book, u"ADDPAGE;");
    std::vector<std::u16string> names{u"One", u"Two", u"Three"};
    {
        size_t i = 0;
        ObjRef<IDbEnumObj> walk{book->DbGetEnum()};
        while (IDbObject* child = walk->DbEnumNext())
            CKvwPage::From(child)->Title()->StrSet(names[i++].c_str());
    }
    // Running MAKEINDEX a second time does not add a second index page. The expected titles hold
    // exactly one "Index", placed first.
    EXPECT_TRUE(Run(book, u"MAKEINDEX;"));
    EXPECT_TRUE(Run(book, u"MAKEINDEX;"));
    EXPECT_EQ(Titles(book), (std::vector<std::u16string>{u"Index", u"One", u"Two", u"Three"}));
    EXPECT_EQ(book->CurPageNumber(), 1u);
    CKvwPage* index = book->FindCurPage();
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->IsIndexPage());
    std::vector<CKvwPText*> lines;
    ObjRef<IDbEnumObj> walk{index->DbGetEnum()};
    while (IDbObject* child = walk->DbEnumNext())
        if (CKvwPText* t = CKvwPText::From(child))
            lines.push_back(t);
    ASSERT_EQ(lines.size(), 3u);
    // The line pitch is 1.4 text heights of 0.12, or 0.168. Line i sits at y = −(2 + i)·0.168, so
    // the first line is at −0.336, the second at −0.504, and each is one pitch high.
    const double pitch = 1.4 * 0.12;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::u16string(lines[i]->Text()->StrText()), names[i]);
        EXPECT_NEAR(lines[i]->Origin().y, -2 * pitch - static_cast<double>(i) * pitch, 1e-12);
        EXPECT_NEAR(lines[i]->Size().cy, pitch, 1e-12);
    }
    // The line's double click runs "NAMEDPAGE;Two" up to the book.
    EXPECT_TRUE(Run(book, u"NAMEDPAGE;Two"));
    EXPECT_EQ(book->CurPageNumber(), 3u);
}

TEST_F(Books, TagsAnswerInAnyLetterCase)
{
    CKvwBook* book = Book();
    ASSERT_NE(book, nullptr);
    book->Title()->StrSet(u"Log");
    // A null answer is mapped to "(none)", so an unknown tag can be told apart from a tag whose
    // value is empty.
    auto tag = [&](const char16_t* name) {
        auto* t = static_cast<const char16_t*>(book->Msg(MSG_EntGetTagValue, const_cast<char16_t*>(name)));
        return std::u16string(t ? t : u"(none)");
    };
    // With no pages, the page title is still answered, and it is empty rather than null.
    EXPECT_EQ(tag(u"page_title"), u"");
    Run(book, u"ADDPAGE;");
    Run(book, u"ADDPAGE;");
    book->FindCurPage()->Title()->StrSet(u"Second");
    // The page number comes back as text. After two adds the second page is current, so it reads
    // "2".
    EXPECT_EQ(tag(u"PAGE_NUMBER"), u"2");
    EXPECT_EQ(tag(u"page_title"), u"Second");
    EXPECT_EQ(tag(u"Book_Title"), u"Log");
}

TEST_F(Books, DropsPlacePagesAndJoinObjectsToTheCurrentPage)
{
    const struct Case {
        const char* name;
        bool page;
        bool shift;
        GPOINT3D at;
        bool withPages;
        uint32_t answer;
        // "before" and "after" mean a dropped page lands beside the current page. "page" and
        // "book" name the new parent of a dropped object. "nowhere" means a book without pages
        // refuses the drop and answers 0.
        const char* where;   // "before", "after", "page", "book", "nowhere"
    } cases[] = {
        {"a page without Shift", true, false, {0, 0, 0}, true, 1, "before"},
        {"a page with Shift", true, true, {0, 0, 0}, true, 1, "after"},
        {"an object in the page area", false, false, {1, -0.5, 0}, true, 1, "page"},
        {"an object outside the page area", false, false, {3, -0.5, 0}, true, 1, "book"},
        {"an object in the page area of a book without pages", false, false, {1, -0.5, 0}, false, 0, "nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwBook* book = Book();
        ASSERT_NE(book, nullptr);
        if (c.withPages) {
            Run(book, u"ADDPAGE;");
            Run(book, u"ADDPAGE;");
            // Two pages, then back to the first, so "before" makes the dropped page number 1 and
            // "after" makes it number 2.
            Run(book, u"PRIORPAGE;");
        }
        CKvwPage* cur = book->FindCurPage();
        // Each case sets the Shift state the book reads during the drop. It is reset to up after
        // the loop so later tests start from the fixture default.
        winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParm(c.shift ? 1 : 0);
        // (1, −0.5) lies inside the 2 × 1 book area. x = 3 lies past its right edge, so that
        // object stays with the book.
        cursor = c.at;
        IMObject* dropped = c.page ? static_cast<IMObject*>(Make<CKvwPage>(KVWREC_PAGE))
                                   : static_cast<IMObject*>(new KvwLine(doc, Entities()));
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(MsgU32(book->Msg(MSG_DbDropRcv, dropped)), c.answer);
        auto* parent = static_cast<IMObject*>(dropped->Msg(MSG_DbParent, nullptr));
        const std::string where = c.where;
        if (where == "page") {
            EXPECT_EQ(parent, static_cast<IMObject*>(cur));
        }
        else if (where == "book") {
            EXPECT_EQ(parent, static_cast<IMObject*>(book));
        }
        else if (where == "nowhere") {
            // Only rules out the book as parent. The refused object is not checked further.
            EXPECT_NE(parent, static_cast<IMObject*>(book));
        } else {
            EXPECT_EQ(parent, static_cast<IMObject*>(book));
            // The dropped page is current, and stands next to the old one.
            EXPECT_EQ(book->FindCurPage(), dropped);
            // Dropping without Shift puts the page before current page 1. With Shift, it goes
            // after page 1 and becomes page 2.
            EXPECT_EQ(book->CurPageNumber(), where == "before" ? 1u : 2u);
            BoxRecorder gp;
            Draw(dropped, &gp);
            // Its outline is off: background, title, margin guide only.
            EXPECT_EQ(gp.sent, (std::vector<uint32_t>{MSG_GPFillRect2, MSG_GPFontText2, MSG_GPRect2}));
        }
    }
    winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParm(0);
}

TEST_F(Books, OnlyTheCurrentPageDrawsAndAnErasedOneGivesWayToTheNext)
{
    CKvwBook* book = Book();
    ASSERT_NE(book, nullptr);
    // One counted line per page, so each draw count shows which page was drawn.
    std::vector<CountedLine*> marks;
    for (int i = 0; i < 3; ++i) {
        Run(book, u"ADDPAGE;");
        marks.push_back(new CountedLine(doc, book->FindCurPage()));
    }
    // Ends on page 2 of 3. The same `gp` is reused below, and the draw counts only grow.
    Run(book, u"FIRSTPAGE;");
    Run(book, u"NEXTPAGE;");
    BoxRecorder gp;
    Draw(book, &gp);
    EXPECT_EQ(marks[0]->draws + marks[2]->draws, 0);
    EXPECT_EQ(marks[1]->draws, 1);
    // The shown page is moved onto the page origin.
    EXPECT_EQ(book->FindCurPage()->Origin().x, 0.0);
    // Erasing current page 2 makes the following page current, so the next draw reaches page 3's
    // mark.
    book->FindCurPage()->Msg(MSG_DbErase, MsgParm(1));
    Draw(book, &gp);
    EXPECT_EQ(marks[2]->draws, 1);
    // Erasing the last page leaves only page 1, which becomes current and is drawn.
    book->FindCurPage()->Msg(MSG_DbErase, MsgParm(1));
    Draw(book, &gp);
    EXPECT_EQ(book->CurPageNumber(), 1u);
    EXPECT_EQ(marks[0]->draws, 1);
}

TEST_F(Books, ThePrintWalkGoesThroughEveryPageOnceInOrder)
{
    CKvwBook* book = Book();
    ASSERT_NE(book, nullptr);
    // A page area apart from the book's own rectangle.
    const GSIZE2 area{1.5, 0.8};
    // A page size different from the book's own 2 × 1 rectangle, so the check for a whole-book
    // rectangle can only match the book's own background or outline.
    ASSERT_TRUE(MDMObjSetData(book, u"page_size", &area, MDT_SIZE2));
    std::vector<CountedLine*> marks;
    for (int i = 0; i < 3; ++i) {
        Run(book, u"ADDPAGE;");
        marks.push_back(new CountedLine(doc, book->FindCurPage()));
    }
    const struct Case {
        const char* name;
        bool all;
        std::vector<int> want;   // the page whose mark each printed page drew
    } cases[] = {{"every page", true, {0, 1, 2}}, {"the current page", false, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (CountedLine* m : marks)
            m->draws = 0;
        // The dialog is not shown here: the walk is driven as the document
        // drives it.
        book->Msg(MSG_PrintCancel, nullptr);
        std::vector<int> printed;
        uint32_t n = 0;
        if (c.all)
            Run(book, u"PRINTALL;");
        else
            Run(book, u"PRINTPAGE;");
        // Page numbers start at 1. The loop asks for one more page while MSG_PrintMorePages
        // answers non-null, and the ASSERT_LT stops a walk that never ends after 10 pages.
        do {
            book->Msg(MSG_PrintSelectPage, MsgParm(++n));
            BoxRecorder gp;
            EXPECT_TRUE(MsgBool(book->Msg(MSG_PrintDrawPage, &gp)));
            // Neither the book's background (print background is off) nor
            // its outline prints: nothing covers the whole book.
            const std::vector<double> whole{0, 0, 2, 1};
            EXPECT_EQ(std::count(gp.rects.begin(), gp.rects.end(), whole), 0);
            // Something is still outlined on each printed page, even though the book's own outline
            // is left out.
            EXPECT_FALSE(gp.outlines.empty());
            // Each page's marks are moved into `printed` and zeroed, so `printed` keeps the order
            // in which pages were drawn.
            for (size_t i = 0; i < marks.size(); ++i)
                if (marks[i]->draws) {
                    printed.push_back(static_cast<int>(i));
                    marks[i]->draws = 0;
                }
            ASSERT_LT(n, 10u);
        } while (book->Msg(MSG_PrintMorePages, nullptr));
        EXPECT_EQ(printed, c.want);
    }
}

TEST_F(Books, HandleDragsMoveTheBoxAndTheParagraphTextsBottomEndsAutosize)
{
    const struct Case {
        const char* name;
        uint32_t type;
        uint32_t handle;
        double dx, dy;
        GPOINT2D origin;
        GSIZE2 size;
        bool autosizeAfter;
    } cases[] = {
        {"book, left handle", KVWREC_BOOK, RH_LEFT, 0.5, 0, {0.5, 0}, {1.5, 1}, false},
        {"book, left handle past the right edge", KVWREC_BOOK, RH_LEFT, 3, 0, {2, 0}, {1, 1}, false},
        {"page, top handle", KVWREC_PAGE, RH_TOP, 0, 1, {0, 1}, {2, 2}, false},
        {"index, centre handle", KVWREC_INDEX, RH_CENTER, 1, 1, {-1, 1}, {4, 3}, false},
        {"paragraph text, right handle", KVWREC_PTEXT, RH_RIGHT, 1, 0, {0, 0}, {6.8, 0.4}, true},
        {"paragraph text, bottom handle", KVWREC_PTEXT, RH_BOTTOM, 0, -1, {0, 0}, {5.8, 1.4}, false},
        {"paragraph text, centre handle", KVWREC_PTEXT, RH_CENTER, 0.5, 0, {-0.5, 0}, {6.8, 0.4}, false},
    };
    // The drag starts at the origin. `pgp[pCsrPt0]` points at it, and `to` gives the end of the
    // drag.
    GPOINT3D start{};
    pgp[pCsrPt0] = reinterpret_cast<IMObject*>(&start);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSGS_DocMakeEnt make{OBJKIND_ENTITY | c.type, nullptr};
        auto* box = dynamic_cast<CKvwBoxEntity*>(static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make)));
        ASSERT_NE(box, nullptr);
        KvwRecorder engine, control;
        engine.answers[MSG_GPHitHandle] = MsgParm(c.handle);
        // The control hands out the engine and the engine reports the handle under the mouse.
        // Together they make MSG_EntCheckResize choose `c.handle`.
        control.answers[MSG_CanvasGetGDraw] = &engine;
        MOUSEPKT pkt{};
        pkt.control = &control;
        ASSERT_TRUE(MsgBool(box->Msg(MSG_EntCheckResize, &pkt)));
        GPOINT2D to{c.dx, c.dy};
        // Worked values: a book's left handle moved 0.5 gives origin 0.5 and width 2 − 0.5 = 1.5.
        // Moved 3, the left edge crosses the right edge at 2, leaving a box from 2 to 3 that is 1
        // wide. A centre drag grows both sides: the index's 2 × 1 becomes 2 + 2·1 by 1 + 2·1, or 4
        // × 3, with the origin moved to (−1, 1).
        box->Msg(MSG_EntPrepResize, &to);
        EXPECT_DOUBLE_EQ(box->Origin().x, c.origin.x);
        EXPECT_DOUBLE_EQ(box->Origin().y, c.origin.y);
        EXPECT_DOUBLE_EQ(box->Size().cx, c.size.cx);
        EXPECT_DOUBLE_EQ(box->Size().cy, c.size.cy);
        if (auto* t = CKvwPText::From(box)) {
            // Only the right handle of a paragraph text keeps autosize on. Its width becomes 5.8 +
            // 1 = 6.8. A bottom drag gives a height of 0.4 + 1 = 1.4, and that drag and the centre
            // drag both turn autosize off.
            EXPECT_EQ(t->Autosize(), c.autosizeAfter);
        }
        // Without a drawing engine under the mouse there is no handle.
        control.answers.clear();
        EXPECT_FALSE(MsgBool(box->Msg(MSG_EntCheckResize, &pkt)));
    }
    pgp[pCsrPt0] = nullptr;
}

// ------------------------------------------------------------------- pages

TEST_F(Books, PageCommandsRedrawWhatChanged)
{
    KvwRecorder docRec;
    // The page's document is a recorder, so every redraw request the page makes can be counted.
    // The page has no parent.
    ObjRef<CKvwPage> held(new CKvwPage(&docRec, nullptr));
    CKvwPage& page = *held.Get();
    const struct Case {
        const char16_t* command;
        uint32_t msg;   // what the document is asked
    } cases[] = {
        {u"OUTLINE;", MSG_DocRedraw},       // now off: everything, to clear the old outline
        {u"outline;", MSG_DocDrawEnt},      // now on: the page alone
        {u"SHOWMARGIN;", MSG_DocDrawEnt},
        {u"RTL;", MSG_DocDrawEnt},
    };
    for (const Case& c : cases) {
        docRec.got.clear();
        EXPECT_TRUE(Run(&page, c.command));
        EXPECT_EQ(docRec.Count(c.msg), 1);
        // Each command asks for exactly one redraw, of one kind or the other, never both.
        EXPECT_EQ(docRec.Count(MSG_DocRedraw) + docRec.Count(MSG_DocDrawEnt), 1);
    }
    EXPECT_FALSE(Run(&page, u"NEXTPAGE;"));   // left to the book above
    // A new page starts with its title typed afresh (an editor already at
    // work keeps the text editing command from starting here).
    KvwRecorder editor;
    // With an editor already in `hTxEdit`, the text editing command does not start here, yet the
    // title is still cleared.
    pgp[hTxEdit] = &editor;
    page.Title()->StrSet(u"Old");
    page.Msg(MSG_EntEditNewText, nullptr);
    pgp[hTxEdit] = nullptr;
    EXPECT_EQ(page.Title()->StrLength(), 0u);
}

// --------------------------------------------------------- paragraph texts

TEST_F(Books, ANewParagraphTextAndItsAutosize)
{
    CKvwPText* t = Make<CKvwPText>(KVWREC_PTEXT);
    ASSERT_NE(t, nullptr);
    // A new paragraph text is 5.8 × 0.4 with autosize on.
    EXPECT_EQ(t->Size().cx, 5.8);
    EXPECT_EQ(t->Size().cy, 0.4);
    EXPECT_TRUE(t->Autosize());
    EXPECT_EQ(MsgU32(t->Msg(MSG_EntKindCode, nullptr)), 107u);
    // An empty box without outline shows green and is never saved.
    EXPECT_TRUE(Run(t, u"OUTLINE;"));
    BoxRecorder empty;
    Draw(t, &empty);
    ASSERT_FALSE(empty.lineColors.empty());
    EXPECT_EQ(empty.lineColors.back(), 0xFF00FF00u);
    // −1 is the record size of a box that is empty and has no outline, meaning it is not saved.
    EXPECT_EQ(MsgI32(t->Msg(MSG_DocRecSize, MsgParm(49))), -1);
    // Link points only with the outline on.
    GPOINT3D pt{};
    MSGS_EntGetLinkPt link{0, &pt};
    EXPECT_FALSE(MsgBool(t->Msg(MSG_EntGetLinkPt, &link)));
    Run(t, u"OUTLINE;");
    EXPECT_TRUE(MsgBool(t->Msg(MSG_EntGetLinkPt, &link)));
    // The link point lies at x = 2.9, half of the 5.8 width.
    EXPECT_DOUBLE_EQ(pt.x, 2.9);
    // Two lines laid out 0.5 high: the box grows to them and its margins.
    t->Set({0, 0}, {5.8, 0.4}, 0.22, u"one\ntwo");
    BoxRecorder gp;
    gp.measured = 0.5;
    Draw(t, &gp);
    // A measured text height of 0.5 plus a 0.03 margin above and below gives 0.56.
    EXPECT_NEAR(t->Size().cy, 0.5 + 2 * 0.03, 1e-12);
    EXPECT_GT(MsgI32(t->Msg(MSG_DocRecSize, MsgParm(49))), 0);
}

TEST_F(Books, DroppedOrPastedTextBecomesAParagraphTextAndNoTextNothing)
{
    ObjRef<IStr> words(MakeStr(u"dropped words")), url(MakeStr(u"https://example.org/")), none(MakeStr());
    const GPOINT2D at{3, 4};
    // A web address with empty words, or no text at all, makes no object.
    EXPECT_EQ(MakePTextFromText(doc, at, url.Get(), none.Get()), nullptr);
    EXPECT_EQ(MakePTextFromText(doc, at, nullptr, nullptr), nullptr);
    for (IStr* link : {static_cast<IStr*>(nullptr), url.Get()}) {
        SCOPED_TRACE(link ? "with a web address" : "plain");
        CKvwPText* t = CKvwPText::From(MakePTextFromText(doc, at, link, words.Get()));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::u16string(t->Text()->StrText()), u"dropped words");
        EXPECT_EQ(t->Origin().x, 3.0);
        EXPECT_EQ(t->Origin().y, 4.0);
        EXPECT_NEAR(t->Size().cx, 5.8, 1e-12);
        EXPECT_EQ(t->Props()[ENTPROP_COLOR], 0xFF000000u);
        ASSERT_NE(t->FillRec(), nullptr);
        EXPECT_EQ(t->FillRec()->color, 0xFFFFFFFFu);
        // A non-zero database id shows the new text was added to the document. The record-size
        // check that follows shows it would be saved.
        EXPECT_NE(MsgU32(t->Msg(MSG_DbId, nullptr)), 0u);
        EXPECT_GT(MsgI32(t->Msg(MSG_DocRecSize, MsgParm(49))), 0);
    }
}

TEST_F(Books, TheCheckBoxFlipsOnAClickInsideItOnly)
{
    CKvwPText* t = Make<CKvwPText>(KVWREC_PTEXT);
    ASSERT_NE(t, nullptr);
    // Through the record, which is the same in every reader.
    kvdrawgen::PTextFields f;
    f.box.x = 0;
    f.box.y = 0;
    f.box.w = 5.8;
    f.box.h = 0.4;
    f.box.txHeight = 0.22;
    f.box.mx = 0.1;
    f.box.my = 0.03;
    f.hasCheck = 1;
    ASSERT_TRUE(Read(t, Record(KVWREC_PTEXT, 49, kvdrawgen::PTextBody(49, f, "task")), 49));
    MOUSEPKT pkt{};
    const struct Case {
        GPOINT3D at;
        bool flips;
    } cases[] = {{{0.2, -0.1, 0}, true}, {{0.1, -0.1, 0}, false}, {{1.0, -0.1, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        cursor = c.at;
        // The test compares before and after rather than expecting a fixed state, because the
        // starting check state is not set in `f`.
        const bool before = t->Checked();
        const bool answered = MsgBool(t->Msg(MSG_EntLeftClick, &pkt));
        EXPECT_EQ(t->Checked() != before, c.flips);
        if (c.flips) {
            EXPECT_TRUE(answered);
            // A double click on the box does nothing.
            EXPECT_FALSE(MsgBool(t->Msg(MSG_EntDblClick, &pkt)));
        }
    }
}

TEST_F(Books, ParagraphLayoutsReadTheirFieldsAndAnEmptyTextIsRefused)
{
    // Each layout number adds fields: the check box from 1, justification from 2, the font from 3
    // and the shadow from 4. Older layouts fall back to defaults: 0, 1, another font and 0.
    for (uint16_t layout = 0; layout <= 4; ++layout) {
        SCOPED_TRACE(layout);
        kvdrawgen::PTextFields f;
        f.layout = layout;
        f.hasCheck = 1;
        f.checked = 1;
        f.shadow = 1;
        f.box.justify = 3;
        f.box.font = 77;
        CKvwPText* t = Make<CKvwPText>(KVWREC_PTEXT);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(Read(t, Record(KVWREC_PTEXT, 49, kvdrawgen::PTextBody(49, f, "x")), 49));
        uint8_t hasCheck = 0, shadow = 0;
        uint32_t justify = 0;
        // Read back at layout 4: the fields the old layout had, defaults
        // for the rest.
        Bytes out = Written(t, 49);
        const size_t body = MsgU32(t->Msg(MSG_DocRecSize, MsgParm(49)));
        const uint8_t* b = out.data() + out.size() - body;
        hasCheck = b[70];
        justify = b[71];
        shadow = b[72];
        EXPECT_EQ(hasCheck, layout >= 1 ? 1 : 0);
        EXPECT_EQ(justify, layout >= 2 ? 3u : 1u);
        EXPECT_EQ(shadow, layout >= 4 ? 1 : 0);
        uint32_t font = 0;
        std::memcpy(&font, b + 73, 4);
        EXPECT_EQ(font == 77, layout >= 3);
        CKvwPText* empty = Make<CKvwPText>(KVWREC_PTEXT);
        // The same fields with an empty text must fail to read.
        EXPECT_FALSE(Read(empty, Record(KVWREC_PTEXT, 49, kvdrawgen::PTextBody(49, f, "")), 49));
    }
}

TEST_F(Books, ABookBodyOfVersionZeroShowsItsMargins)
{
    kvdrawgen::BookFields f;
    f.bodyVersion = 0;
    // Version 0 bodies have no margin flag, so the book keeps showing its margins.
    f.showMargin = 0;   // not written at version 0
    f.curPage = 2;
    CKvwBook* book = Book();
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(Read(book, Record(KVWREC_BOOK, 49, kvdrawgen::BookBody(49, f, "Old")), 49));
    EXPECT_EQ(book->CurPageNumber(), 2u);
    EXPECT_EQ(std::u16string(book->Title()->StrText()), u"Old");
    BoxRecorder gp;
    Draw(book, &gp);
    // The outline, the margin guide and the page frame; the missing page
    // lowers the current number.
    EXPECT_EQ(gp.rects.size(), 4u);
    // Current page 2 is read as stored. Because the book has no pages, the next drawing lowers it
    // to 0.
    EXPECT_EQ(book->CurPageNumber(), 0u);
}

// ----------------------------------------------------------------- indexes

TEST_F(Books, AnIndexListsTheSheetsButIndexAndCommon)
{
    // "COMMON" and "Index" are made as sheets but left out of the list, so only A and B are
    // numbered.
    for (const char16_t* name : {u"COMMON", u"A", u"Index", u"B"}) {
        IMObject* s = MakeKvwSheet(doc, Entities());
        s->Msg(MSG_EntSetSheetName, const_cast<char16_t*>(name));
    }
    CKvwIndex* index = Make<CKvwIndex>(KVWREC_INDEX);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(MsgU32(index->Msg(MSG_EntGetColor, MsgParm(COLORSEL_TEXT))), 0xFFFF0000u);
    BoxRecorder gp;
    Draw(index, &gp);
    EXPECT_EQ(gp.texts, (std::vector<std::u16string>{u"1. A", u"2. B"}));
    // 2 × 1 with margins 0.1 and text 0.3: a pitch of 0.5 in a box 0.8
    // high, one row per column, two columns of 0.9.
    const KvwIndexLayout& l = index->Layout2();
    EXPECT_EQ(l.rows, 1u);
    EXPECT_EQ(l.cols, 2u);
    EXPECT_NEAR(l.colWidth, 0.9, 1e-12);
    ASSERT_EQ(gp.boxes.size(), 2u);
    // The second name starts at the 0.1 margin plus one 0.9 column, so x = 1.0, and at the top
    // margin, so y = −0.1.
    EXPECT_NEAR(gp.boxes[1][0], 1.0, 1e-12);
    EXPECT_NEAR(gp.boxes[1][1], -0.1, 1e-12);
    // Numbering off keeps order and layout; a sheet renamed "index" in any
    // case leaves the list at the next drawing.
    uint8_t off = 0;
    ASSERT_TRUE(MDMObjSetData(index, u"number", &off, MDT_BOOL));
    BoxRecorder plain;
    Draw(index, &plain);
    EXPECT_EQ(plain.texts, (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(plain.boxes, gp.boxes);
    ObjRef<IDbEnumObj> walk{static_cast<IDbObject*>(Entities())->DbGetEnum()};
    // Limits the walk to sheets, so only the sheet named "B" is renamed.
    walk->DbEnumOnlySheets();
    while (IDbObject* s = walk->DbEnumNext())
        if (std::u16string(static_cast<const char16_t*>(s->Msg(MSG_EntSheetName, nullptr))) == u"B")
            s->Msg(MSG_EntSetSheetName, const_cast<char16_t*>(u"iNDEX"));
    BoxRecorder renamed;
    Draw(index, &renamed);
    EXPECT_EQ(renamed.texts, (std::vector<std::u16string>{u"A"}));
}

TEST_F(Books, AClickOnTheIndexSelectsTheSheetUnderIt)
{
    std::vector<IMObject*> sheets;
    // The listed names are A, B and C, in one row of three columns. `sheets[1]`, `[3]` and `[4]`
    // are what a click on each selects.
    for (const char16_t* name : {u"COMMON", u"A", u"Index", u"B", u"C"}) {
        IMObject* s = MakeKvwSheet(doc, Entities());
        s->Msg(MSG_EntSetSheetName, const_cast<char16_t*>(name));
        sheets.push_back(s);
    }
    CKvwIndex* index = Make<CKvwIndex>(KVWREC_INDEX);
    ASSERT_NE(index, nullptr);
    BoxRecorder gp;
    Draw(index, &gp);
    const struct Case {
        const char* name;
        GPOINT3D at;
        IMObject* selected;
    } cases[] = {
        {"first column", {0.3, -0.3, 0}, sheets[1]},
        {"second column, first row", {0.9, -0.3, 0}, sheets[3]},
        {"third column", {1.5, -0.3, 0}, sheets[4]},
        {"the top margin, less than a pitch above", {0.3, -0.05, 0}, sheets[1]},
        {"the bottom margin: below the last row", {0.3, -0.95, 0}, nullptr},
        {"the right margin: beyond the last column", {1.95, -0.3, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the document header's log, so `Last` reports only this click's selection, or null
        // when nothing was selected.
        header->got.clear();
        MSGS_EntHitTest hit{c.at, nullptr, nullptr, 0};
        // The index claims the hit itself, and the left click then turns the point into a sheet.
        EXPECT_EQ(index->Msg(MSG_EntHitTest, &hit), static_cast<IMObject*>(index));
        MOUSEPKT pkt{};
        EXPECT_EQ(MsgBool(index->Msg(MSG_EntLeftClick, &pkt)), c.selected != nullptr);
        EXPECT_EQ(header->Last(MSG_DocSetCurSheet), c.selected);
    }
}

TEST_F(Books, ClickPositionsOfDamagedAndEdgeLayouts)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        const char* name;
        // The fields, in order, are origin x and y, pitch, column width, rows and columns. Names
        // run down each column first, so the position is column·rows + row. For example, x = 2.5
        // and y = −1.5 give column 1 and row 1, so 1·3 + 1 = 4.
        KvwIndexLayout l;
        uint32_t count;
        double x, y;
        int64_t want;
    } cases[] = {
        {"first cell", {0, 0, 1, 2, 3, 2}, 5, 0.5, -0.5, 0},
        {"second column, second row", {0, 0, 1, 2, 3, 2}, 5, 2.5, -1.5, 4},
        {"bottom margin: row 3 of 3", {0, 0, 1, 2, 3, 2}, 5, 0.5, -3.5, -1},
        {"beyond the last column", {0, 0, 1, 2, 3, 2}, 5, 4.5, -0.5, -1},
        {"beyond the last name", {0, 0, 1, 2, 3, 2}, 4, 2.5, -1.5, -1},
        {"left by a whole cell", {0, 0, 1, 2, 3, 2}, 5, -2.5, -0.5, -1},
        {"left by less than a cell", {0, 0, 1, 2, 3, 2}, 5, -0.5, -0.5, 0},
        {"a pitch of 0", {0, 0, 0, 2, 3, 2}, 5, 0.5, -0.5, -1},
        {"an infinite pitch", {0, 0, inf, 2, 3, 2}, 5, 0.5, -0.5, -1},
        {"a pitch that is not a number", {0, 0, nan, 2, 3, 2}, 5, 0.5, -0.5, -1},
        {"no columns", {0, 0, 1, 2, 3, 0}, 0, 0.5, -0.5, -1},
        {"a huge layout counts in 64 bits", {0, 0, 1, 1, 1u << 30, 8}, 0xFFFFFFFFu, 3.5, -5.5, (int64_t{3} << 30) + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KvwIndexPosition(c.l, c.count, c.x, c.y), c.want);
    }
}

} // namespace kvbooktest
