// The drawing document's printing against a recording print manager whose
// pages are off-screen images: one page fitted to what prints, the pixel
// scale of the printer's resolution, the background and grid options, and
// the objects that never print. Then the same document through the real
// print manager to a print server of the test's own: a drawing and a print
// list of two pages, each as one job.
#include "../support/KvwDocWorkFixture.h"

#include <KvPrivateCups.h>

#include "entities/book/CKvwBook.h"
#include "entities/book/CKvwPage.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPageW = 200;
constexpr int32_t kPageH = 100;

// A print manager whose pages are one image of its own, at the resolution
// it is given; it keeps what the document asks of it.
class PrintMgrDouble : public IPrintMgr {
public:
    PrintMgrDouble() : m_image(MakeImage(kPageW, kPageH)), m_draw(MakeDraw(m_image.Get())) {}
    void* Msg(uint32_t id, void* parm) override
    {
        asked.push_back(id);
        switch (id) {
        case MSG_PrintMgrReset: return MsgParm(1);
        case MSG_PrintMgrStartDoc: return MsgParm(starts ? 1 : 0);
        case MSG_PrintMgrStartPage: {
            auto* m = static_cast<MSGS_PrintMgrStartPage*>(parm);
            DEVICE d{};
            d.rect = RECT{0, 0, kPageW - 1, kPageH - 1};
            d.xdpi = dpi;
            d.ydpi = dpi;
            *m->device = d;
            *m->draw = m_draw.Get();
            ++pages;
            return nullptr;
        }
        case MSG_PrintMgrGetDevice: return &m_rect;
        case MSG_PrintMgrGetBackground: return MsgParm(background);
        case MSG_PrintMgrGetGrid: return MsgParm(grid);
        case MSG_PrintMgrColorMode:
            colorModes.push_back(MsgU32(parm));
            return nullptr;
        }
        return nullptr;
    }
    int Count(uint32_t id) const
    {
        int n = 0;
        for (uint32_t a : asked)
            n += a == id;
        return n;
    }
    bool starts = true;
    int32_t dpi = 600;
    uint32_t background = 0;
    uint32_t grid = 0;
    int pages = 0;
    std::vector<uint32_t> asked;
    std::vector<uint32_t> colorModes;

private:
    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
    RECT m_rect{0, 0, kPageW - 1, kPageH - 1};
};

// A drawing object that keeps the pixel scale the document reports while
// it draws, and whether it was drawn.
class PrintedLine : public KvwLine {
public:
    using KvwLine::KvwLine;
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntIsPickable: return MsgParm(pickable);
        case MSG_DbIsTemp: return MsgParm(temporary);
        case MSG_DbIsErased: return MsgParm(erased);
        case MSG_EntDraw:
            // A line from (0, 0) to (10, 5); the page's engine draws, the
            // extents processor only measures.
            static_cast<IGeoProc*>(parm)->GPLine2(0, 0, 10, 5);
            if (MsgBool(static_cast<IMObject*>(parm)->Msg(MSG_GPIsDraw, nullptr))) {
                ++draws;
                scaleSeen = MsgU32(Document()->Msg(MSG_DocGetPixelScale, nullptr));
            }
            return nullptr;
        }
        return KvwLine::Msg(id, parm);
    }
    uint32_t pickable = 1;
    uint32_t temporary = 0;
    uint32_t erased = 0;
    int draws = 0;
    uint32_t scaleSeen = 0;
};

class KvwDocPrint : public KvwDocWorkFixture {
protected:
    void SetUp() override
    {
        KvwDocWorkFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pm = new PrintMgrDouble();
        pgp[hPrintMgr] = pm;
    }
    void TearDown() override
    {
        pgp[hPrintMgr] = nullptr;
        pm->Release();
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = &palette;
        KvwDocWorkFixture::TearDown();
    }
    // Prints the "Entities" list as the print dialog would start it.
    uint32_t Print()
    {
        MSGS_DocPrintWith with{reinterpret_cast<uintptr_t>(doc->DocGetEntList()), 0};
        doc->Msg(MSG_DocPrintWith, &with);
        return MsgU32(doc->Msg(MSG_PrintRun, nullptr));
    }
    PrintMgrDouble* pm = nullptr;
};

} // namespace

TEST_F(KvwDocPrint, TheEntitiesPrintOnOnePageAtThePrintersPixelScale)
{
    auto* line = new PrintedLine(doc, Entities());
    const struct {
        int32_t dpi;
        uint32_t scale;
    } cases[] = {{600, 6}, {300, 3}, {96, 1}, {72, 1}, {0, 1}, {1200, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        pm->dpi = c.dpi;
        const int before = pm->pages;
        EXPECT_EQ(Print(), 1u);
        EXPECT_EQ(pm->pages - before, 1);
        EXPECT_EQ(line->scaleSeen, c.scale);
        // Between prints the document reports 1.
        EXPECT_EQ(MsgU32(doc->Msg(MSG_DocGetPixelScale, nullptr)), 1u);
        EXPECT_FALSE(doc->DocIsPrinting());
    }
    EXPECT_EQ(pm->Count(MSG_PrintMgrStartDoc), int(std::size(cases)));
    EXPECT_EQ(pm->Count(MSG_PrintMgrEndDoc), int(std::size(cases)));
    EXPECT_EQ(pm->colorModes.size(), 2 * std::size(cases));
}

TEST_F(KvwDocPrint, ErasedTemporaryAndUnpickableObjectsNeverPrint)
{
    auto* shown = new PrintedLine(doc, Entities());
    auto* erased = new PrintedLine(doc, Entities());
    auto* temporary = new PrintedLine(doc, Entities());
    auto* hidden = new PrintedLine(doc, Entities());
    erased->erased = 1;
    temporary->temporary = 1;
    hidden->pickable = 0;
    EXPECT_EQ(Print(), 1u);
    EXPECT_EQ(shown->draws, 1);
    EXPECT_EQ(erased->draws, 0);
    EXPECT_EQ(temporary->draws, 0);
    EXPECT_EQ(hidden->draws, 0);
}

TEST_F(KvwDocPrint, AJobThatCannotStartDrawsNothing)
{
    auto* line = new PrintedLine(doc, Entities());
    pm->starts = false;
    EXPECT_EQ(Print(), 0u);
    EXPECT_EQ(pm->pages, 0);
    EXPECT_EQ(line->draws, 0);
    EXPECT_EQ(pm->Count(MSG_PrintMgrEndDoc), 0);
}

TEST_F(KvwDocPrint, APageWithNothingToPrintStaysBlank)
{
    pm->background = 1;
    EXPECT_EQ(Print(), 1u);
    EXPECT_EQ(pm->pages, 1);
    EXPECT_TRUE(pm->colorModes.empty());
}

namespace {

// A print list of two blank pages whose owner frees it when it closes: what
// it was asked, and whether it is gone, outlive it.
class ClosablePrintList : public IMObject {
public:
    struct Log {
        std::vector<uint32_t> selected;
        bool gone = false;
    };
    explicit ClosablePrintList(Log* log) : m_log(log) {}
    ~ClosablePrintList() override { m_log->gone = true; }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_PrintSelectPage: m_log->selected.push_back(MsgU32(parm)); return nullptr;
        case MSG_PrintMorePages: return MsgParm(m_log->selected.size() < 2 ? 1 : 0);
        case MSG_PrintDrawPage: return MsgParm(1);
        }
        return nullptr;
    }

private:
    Log* m_log;
};

} // namespace

TEST_F(KvwDocPrint, APrintListClosedByItsOwnerBeforeTheJobStillPrintsWhole)
{
    ClosablePrintList::Log log;
    auto* list = new ClosablePrintList(&log);
    MSGS_DocPrintWith with{reinterpret_cast<uintptr_t>(list), 0};
    doc->Msg(MSG_DocPrintWith, &with);
    // The owner closes the list while the print dialog is still up.
    list->Release();
    EXPECT_FALSE(log.gone);

    EXPECT_EQ(MsgU32(doc->Msg(MSG_PrintRun, nullptr)), 1u);
    EXPECT_EQ(log.selected, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(pm->pages, 2);

    // Naming another list lets the old one go.
    MSGS_DocPrintWith entities{reinterpret_cast<uintptr_t>(doc->DocGetEntList()), 0};
    doc->Msg(MSG_DocPrintWith, &entities);
    EXPECT_TRUE(log.gone);
}

namespace {

// A mark on one page of a book: which page printed, in the order printed.
class PageMark : public PrintedLine {
public:
    PageMark(IMObject* doc, IMObject* page, int index, std::vector<int>* log)
        : PrintedLine(doc, page), m_index(index), m_log(log)
    {
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EntDraw && MsgBool(static_cast<IMObject*>(parm)->Msg(MSG_GPIsDraw, nullptr)))
            m_log->push_back(m_index);
        return PrintedLine::Msg(id, parm);
    }

private:
    int m_index;
    std::vector<int>* m_log;
};

} // namespace

// "PRINTALL;" prints each page of the book once, in the order of its pages,
// each in the place of the current page; "PRINTPAGE;" the current page.
TEST_F(KvwDocPrint, ABookPrintsEveryPageInOrderOrItsCurrentPage)
{
    MSGS_DocMakeEnt make{OBJKIND_BOOK, nullptr};
    auto* book = dynamic_cast<CKvwBook*>(static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make)));
    ASSERT_NE(book, nullptr);
    std::vector<int> printed;
    for (int i = 0; i < 3; ++i) {
        book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"ADDPAGE;"));
        ASSERT_NE(book->FindCurPage(), nullptr);
        new PageMark(doc, book->FindCurPage(), i, &printed);
    }
    book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"PRIORPAGE;"));
    const struct Case {
        const char16_t* command;
        std::vector<int> pages;
    } cases[] = {{u"PRINTALL;", {0, 1, 2}}, {u"PRINTPAGE;", {1}}, {u"printall;", {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages.size());
        printed.clear();
        const int before = pm->pages;
        EXPECT_TRUE(MsgBool(book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(c.command))));
        // The dialog's "Print" reaches the book, which has its document
        // print with the book as the print source.
        book->Msg(MSG_PrintRun, nullptr);
        EXPECT_EQ(pm->pages - before, static_cast<int>(c.pages.size()));
        EXPECT_EQ(printed, c.pages);
        // The book shows its current page again afterwards.
        EXPECT_EQ(book->CurPageNumber(), 2u);
    }
}

// ---- Through a print server of the test's own ---------------------------------

namespace {

// A print list of two pages: each page draws a line of its own.
class TwoPageList : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_PrintSelectPage: page = MsgU32(parm); return nullptr;
        case MSG_PrintMorePages: return MsgParm(page < 2 ? 1 : 0);
        case MSG_PrintDrawPage:
            static_cast<IGeoProc*>(parm)->GPLine2(0, 0, 10.0 * page, 5);
            if (MsgBool(static_cast<IMObject*>(parm)->Msg(MSG_GPIsDraw, nullptr)))
                drawnPages.push_back(page);
            return MsgParm(1);
        }
        return nullptr;
    }
    uint32_t page = 0;
    std::vector<uint32_t> drawnPages;
};

// One server for every case, started by the first and kept until the
// process ends: the print library keeps the server it was first given, and
// its connection to it, for the rest of the process, so a server started
// again (the suite run a second time) would never be reached.
class KvwDocCups : public KvwDocWorkFixture {
protected:
    static void SetUpTestSuite()
    {
        if (server)
            return;
        server = new KvPrivateCups();
        started = server->Start(&startFailure);
        std::atexit([] {
            delete server;
            server = nullptr;
        });
    }
    void SetUp() override
    {
        KvwDocWorkFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        server->ClearOutput();
    }
    void TearDown() override
    {
        if (IMObject* pm = pgp[hPrintMgr])
            pm->Release();
        pgp[hPrintMgr] = nullptr;
        unsetenv("CUPS_SERVER");
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = &palette;
        KvwDocWorkFixture::TearDown();
    }
    // The program's own print manager, on the test's server; false when
    // the server cannot run here (the reason in *reason).
    bool StartPrinting(std::string* reason)
    {
        if (!started) {
            *reason = startFailure;
            return false;
        }
        setenv("CUPS_SERVER", server->Server().c_str(), 1);
        return MakePrintMgr() != nullptr;
    }
    // Prints the object as the print dialog would start and run it.
    uint32_t PrintThrough(IMObject* list)
    {
        MSGS_DocPrintWith with{reinterpret_cast<uintptr_t>(list), 0};
        doc->Msg(MSG_DocPrintWith, &with);
        GPObj<IPrintMgr>(hPrintMgr)->DefaultPrinter();
        return MsgU32(doc->Msg(MSG_PrintRun, nullptr));
    }
    static inline KvPrivateCups* server = nullptr;
    static inline bool started = false;
    static inline std::string startFailure;
};

} // namespace

TEST_F(KvwDocCups, ADrawingAndAPrintListOfTwoPagesEachPrintAsOneJob)
{
    std::string why;
    if (!StartPrinting(&why))
        GTEST_SKIP() << why;
    auto* line = new PrintedLine(doc, Entities());
    ASSERT_EQ(PrintThrough(doc->DocGetEntList()), 1u) << server->ErrorLog();
    EXPECT_EQ(line->draws, 1);
    // The server's own resolution (150 dpi) gives the pixel scale.
    EXPECT_EQ(line->scaleSeen, 2u);
    std::string pdf = server->WaitForPdf();
    ASSERT_FALSE(pdf.empty()) << server->ErrorLog();
    EXPECT_EQ(KvPrivateCups::PageCount(pdf), 1);

    server->ClearOutput();
    // Counted: the document keeps its print list after the job.
    ObjRef<TwoPageList> list(new TwoPageList());
    ASSERT_EQ(PrintThrough(list.Get()), 1u) << server->ErrorLog();
    EXPECT_EQ(list->drawnPages, (std::vector<uint32_t>{1, 2}));
    pdf = server->WaitForPdf();
    ASSERT_FALSE(pdf.empty()) << server->ErrorLog();
    EXPECT_EQ(KvPrivateCups::PageCount(pdf), 2);
}

// "PRINTALL;" sends the server one job of the book's three pages, drawn in
// page order; "PRINTPAGE;" one job of its current page alone.
TEST_F(KvwDocCups, ABookPrintsAllItsPagesAsOneJobOrItsCurrentPageAlone)
{
    std::string reason;
    if (!StartPrinting(&reason))
        GTEST_SKIP() << reason;
    MSGS_DocMakeEnt make{OBJKIND_BOOK, nullptr};
    auto* book = dynamic_cast<CKvwBook*>(static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make)));
    ASSERT_NE(book, nullptr);
    std::vector<int> printed;
    for (int i = 0; i < 3; ++i) {
        book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"ADDPAGE;"));
        ASSERT_NE(book->FindCurPage(), nullptr);
        new PageMark(doc, book->FindCurPage(), i, &printed);
    }
    book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"PRIORPAGE;"));
    const struct Case {
        const char16_t* command;
        std::vector<int> pages;
    } cases[] = {{u"PRINTALL;", {0, 1, 2}}, {u"PRINTPAGE;", {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages.size());
        printed.clear();
        server->ClearOutput();
        ASSERT_TRUE(MsgBool(book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(c.command))));
        // The dialog's "Print" on the destination the server names first.
        GPObj<IPrintMgr>(hPrintMgr)->DefaultPrinter();
        book->Msg(MSG_PrintRun, nullptr);
        EXPECT_EQ(printed, c.pages);
        const std::string pdf = server->WaitForPdf();
        ASSERT_FALSE(pdf.empty()) << server->ErrorLog();
        EXPECT_EQ(KvPrivateCups::PageCount(pdf), static_cast<int>(c.pages.size()));
        EXPECT_EQ(book->CurPageNumber(), 2u);
    }
}
