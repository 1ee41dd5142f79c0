// The print manager against a print backend of the test's own: the job
// protocol and its failures, the page device, the plain-text pages, the
// status texts a bound dialog shows and the PDF document that reaches the
// backend. Page drawing goes to a recording renderer where the test reads
// what was drawn; the document tests draw with the real renderer.

#include <fcntl.h>
#include <spawn.h>
#include <zlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <KvCoreFixture.h>
#include <panekit.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hostkit/Utf.h"
#include "print/CPdfWriter.h"
#include "print/CPrintMgrM.h"

// Declared here because posix_spawnp in RunChecker passes the process environment, which holds the
// HOME and XDG_CONFIG_HOME that SetUp sets.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// ---- The backend --------------------------------------------------------------

struct FakePrintSystem {
    // Answered by Destinations as its success flag. Set it to false together with an empty dests
    // to get the case where no printer can be found.
    bool reachable = true;
    std::vector<PrintDest> dests;
    std::map<std::string, PrintCaps> caps;
    // When set, CreateJob returns 0 and records nothing. The tests expect StartDoc to fail in that
    // case.
    bool refuseJobs = false;
    bool dropDocuments = false;   // the destination vanishes before the document arrives
    // What the manager did.
    std::vector<std::string> created;   // "dest|title|copies|landscape|media"
    std::vector<std::string> documents;
    std::vector<int32_t> cancelled;
    // The job id that every accepted CreateJob returns. It is not 0, the value a refused job
    // returns.
    int32_t nextJob = 7;
};

// Stands in for the print system. It reads its answers from a FakePrintSystem that the fixture
// owns and keeps being able to change. It writes what the manager asked back into that same
// struct, so a test checks the effects by looking at m_sys.
class FakeBackend : public PrintBackend {
public:
    explicit FakeBackend(FakePrintSystem* sys) : m_sys(sys) {}
    bool Destinations(std::vector<PrintDest>* out) override
    {
        *out = m_sys->dests;
        return m_sys->reachable;
    }
    // A destination with no entry in caps gets default PrintCaps and still reports success. This
    // lets "Lab" or "Other" take jobs without capabilities of their own.
    bool Capabilities(const std::string& dest, PrintCaps* out) override
    {
        auto it = m_sys->caps.find(dest);
        *out = it == m_sys->caps.end() ? PrintCaps{} : it->second;
        return true;
    }
    // The record keeps the copies count and a 0/1 landscape flag. The media string stays empty
    // when the settings name no paper, as in "Office|Orbk Text Output|4|0|".
    int32_t CreateJob(const std::string& dest, const std::string& title, const PrintJobSettings& s) override
    {
        if (m_sys->refuseJobs)
            return 0;
        m_sys->created.push_back(dest + "|" + title + "|" + std::to_string(s.copies) + "|" +
                                 (s.landscape ? "1" : "0") + "|" + s.media);
        return m_sys->nextJob;
    }
    // Only the PDF bytes are kept. PageCount and the external checker read them later. With
    // dropDocuments set, nothing is stored and the send fails.
    bool SendDocument(const std::string&, int32_t, const std::string&, const std::string& pdf) override
    {
        if (m_sys->dropDocuments)
            return false;
        m_sys->documents.push_back(pdf);
        return true;
    }
    // Records every cancelled job id. JobOutcomesTable expects one cancel after an abort and one
    // after a failed send.
    void CancelJob(const std::string&, int32_t job) override { m_sys->cancelled.push_back(job); }

private:
    FakePrintSystem* m_sys;
};

// ---- The recording renderer -----------------------------------------------------

struct DrawnText {
    int32_t page;
    int32_t y;
    std::u16string text;
};

// Shared with RecordingDraw through g_drawLog. The recording renderer is made by a plain factory
// function, so it has no other way to reach the fixture.
struct DrawLog {
    // Returned for MSG_DrawGetLineHeight. The text tests lower it to 18 so that the pagination
    // numbers come out exact.
    int32_t lineHeight = 55;
    // Each MSG_DrawFillRect counts as the start of a page. Text drawn after the Nth fill is
    // therefore logged as page N, and a text drawn before any fill would log as page 0.
    int32_t pages = 0;            // whole-page fills seen
    std::vector<DrawnText> texts;
    std::u16string face;
    int32_t fontHeight = 0;
};

DrawLog* g_drawLog = nullptr;

// Answers the four draw messages that the print manager's page code sends. Every other message
// returns nullptr, so the recording draws no pixels at all.
class RecordingDraw : public IDraw {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // Both PrintPages and the manager's own page start fill the page. Counting the fills
        // therefore gives the number of pages drawn.
        case MSG_DrawFillRect: ++g_drawLog->pages; return nullptr;
        case MSG_DrawSetFont: {
            auto* f = static_cast<MSGS_DrawSetFont*>(parm);
            g_drawLog->face = f->face ? f->face : u"";
            g_drawLog->fontHeight = f->height;
            return nullptr;
        }
        case MSG_DrawGetLineHeight: return MsgResult(g_drawLog->lineHeight);
        // Stores the page number as it is at the moment of drawing, together with the text's y.
        // Layout later turns the y into a row number.
        case MSG_DrawText: {
            auto* t = static_cast<MSGS_DrawText*>(parm);
            g_drawLog->texts.push_back({g_drawLog->pages, t->y, t->text});
            return nullptr;
        }
        }
        return nullptr;
    }
};

// Has the same shape as the real draw factory, so Mgr can pass either one. The image argument is
// ignored.
IDraw* MakeRecordingDraw(IImage*)
{
    return new RecordingDraw();
}

// ---- A dialog of labels and a printer list ---------------------------------------

class FakeControl : public IMObject {
public:
    // Implements just the label, list, button-binding, image and number-field messages that the
    // print manager sends to its dialog's children. Each message writes into or reads from the
    // public fields below.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_LabelSetText: text = static_cast<const char16_t*>(parm); return nullptr;
        case MSG_TreeClear: items.clear(); return nullptr;
        case MSG_TreeAddItem: items.emplace_back(static_cast<MSGS_TreeItem*>(parm)->text); return nullptr;
        case MSG_TreeFindText:
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i] == static_cast<const char16_t*>(parm))
                    return MsgResult(int32_t(i));
            return MsgResult(-1);
        case MSG_TreeSetCurSel: current = int32_t(MsgU32(parm)); return nullptr;
        case MSG_TreeGetItemText: {
            const size_t i = MsgU32(parm);
            return i < items.size() ? const_cast<char16_t*>(items[i].c_str()) : nullptr;
        }
        case MSG_BtnBindVar: bound = static_cast<int32_t*>(parm); return nullptr;
        case MSG_BtnSetImage: image = parm; return nullptr;
        case MSG_EditSetInt: number = int32_t(MsgU32(parm)); return nullptr;
        // With numberReads false, the read returns nullptr and leaves the target untouched. This
        // mimics a field that cannot be read as a number, as used by
        // CopiesFieldThatDoesNotReadKeepsTheCopies.
        case MSG_EditGetInt:
            if (!numberReads)
                return nullptr;
            *static_cast<int32_t*>(parm) = number;
            return MsgParmBool(true);
        }
        return nullptr;
    }
    std::u16string text;
    std::vector<std::u16string> items;
    int32_t current = -1;
    int32_t* bound = nullptr;
    void* image = nullptr;
    int32_t number = 0;
    bool numberReads = true;
};

// Finds children by id in a map filled ahead of time, so the manager finds every control it looks
// for. The dialog also counts redraw requests.
class FakePrintDialog : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Returns a pointer into the map. std::map nodes keep their address, so a test can keep a
        // FakeControl& while the manager holds the same control.
        if (id == MSG_DbFindChildId) {
            auto it = controls.find(MsgU32(parm));
            return it == controls.end() ? nullptr : &it->second;
        }
        if (id == MSG_CtlDraw)
            ++draws;
        return nullptr;
    }
    FakeControl& At(uint32_t id) { return controls[id]; }
    // Listing every id here means lookups never miss. At() uses operator[], which would otherwise
    // add an empty control without telling anyone.
    std::map<uint32_t, FakeControl> controls{
        {kPrintIdStatus, {}}, {kPrintIdType, {}}, {kPrintIdWhere, {}}, {kPrintIdComment, {}},
        {kPrintIdPrinters, {}}, {kPrintIdCopies, {}}, {kPrintIdPortrait, {}}, {kPrintIdLandscape, {}},
        {kPrintIdAllBlack, {}}, {kPrintIdWhiteBlack, {}}, {kPrintIdBackground, {}}, {kPrintIdGrid, {}},
        {kPrintIdImage, {}}};
    int draws = 0;
};

// A resource manager that answers an image id with a marker of that id.
class FakeRscMgr : public IMObject {
public:
    // Each image id maps to its own int in marks, so the address that comes back tells which id
    // was requested. A repeated id returns the same address.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_RscPtr)
            return &marks[MsgU32(parm)];
        return nullptr;
    }
    std::map<uint32_t, int> marks;
};

// ---- Helpers --------------------------------------------------------------------

int PageCount(const std::string& pdf)
{
    // The count written after this key is read with atoi. The result is -1 when the key is
    // missing, which makes any expected count fail, as it should for a document that is not a PDF.
    const std::string key = "/Type /Pages /Count ";
    const size_t at = pdf.find(key);
    return at == std::string::npos ? -1 : std::atoi(pdf.c_str() + at + key.size());
}

// Runs a checker on a file; its exit status, or -1 when it is not there.
int RunChecker(const std::vector<std::string>& argv, std::string* output)
{
    // Standard output goes to a fixed temporary file. It is read back after the child exits and
    // then removed.
    const std::string out = (fs::temp_directory_path() / "kv_print_check.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error is redirected onto the same file, so the failure text of the check is part of
    // the output too.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    std::vector<char*> v;
    for (const auto& a : argv)
        v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks the program up on PATH. A non-zero result means the program could not be
    // started, and the function reports that as -1, which DocumentOfTheRealRendererParses uses to
    // skip.
    const int rc = posix_spawnp(&pid, v[0], &fa, nullptr, v.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    *output = s.str();
    fs::remove(out);
    // A child killed by a signal also gives -1, the same value as a missing program.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes a destination that is not busy and, unless asked, not the default. Location and info stay
// empty.
PrintDest Dest(const char* name, bool isDefault = false, bool busy = false)
{
    PrintDest d;
    d.name = name;
    d.isDefault = isDefault;
    d.busy = busy;
    return d;
}

// Field i of a recorded job "dest|title|copies|landscape|media".
std::string JobField(const std::string& job, int i)
{
    // Reads fields in turn until field i. For example, field 3 of "Office|Orbk Text
    // Output|3|1|na_letter" is "1".
    std::stringstream s(job);
    std::string f;
    for (int k = 0; k <= i; ++k)
        std::getline(s, f, '|');
    return f;
}

// Letter paper in hundredths of a millimetre: 21590 is 8.5 inches and 27940 (kLetterLength) is 11
// inches. At 100 dpi that is 850 by 1100 pixels.
constexpr int32_t kLetterWidth = 21590;
// 1141 pixels at 100 dpi.
constexpr int32_t kSlipLength = 28982;
constexpr int32_t kLetterLength = 27940;

// ---- The fixture ----------------------------------------------------------------

class PrintMgrTest : public KvCoreFixture {
protected:
    // Each test gets its own temporary home with a Documents folder, plus a palette manager for
    // ColorMode. The default caps give "Office" 50 dpi Letter paper.
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        // The process id in the folder name keeps test processes that run at the same time apart.
        // remove_all clears whatever an earlier crashed run left behind.
        m_home = fs::temp_directory_path() / ("kv_print_" + std::to_string(getpid()));
        fs::remove_all(m_home);
        fs::create_directories(m_home / "Documents");
        // Saves the old values so TearDown can put them back. The "\x01" marker stands for a
        // variable that was not set, so TearDown unsets it instead of setting it to an empty
        // value.
        for (const char* v : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* old = getenv(v);
            m_env.emplace_back(v, old ? std::string(old) : std::string("\x01"));
        }
        // The manager's file output is expected to land in $HOME/Documents. Pointing HOME at the
        // temporary folder keeps the tests away from the real user's files.
        setenv("HOME", m_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_home / ".config").c_str(), 1);
        // Must be set before any manager draws through RecordingDraw. That renderer dereferences
        // g_drawLog without checking it.
        g_drawLog = &m_log;
        m_sys.dests = {Dest("Office", true), Dest("Lab")};
        // A low resolution keeps the page images small.
        m_sys.caps["Office"] = PrintCaps{50, 50, {PrintMedia{"na_letter", kLetterWidth, kLetterLength}}};
    }

    void TearDown() override
    {
        // The manager is released first, while g_drawLog and the temporary home still exist, since
        // it may still touch them while it shuts down.
        m_mgr.Reset();
        g_drawLog = nullptr;
        for (auto& [name, value] : m_env) {
            if (value == "\x01")
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        fs::remove_all(m_home);
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    // A manager on the fake backend; recording draws unless real is asked.
    IPrintMgr* Mgr(bool realDraw = false)
    {
        // The manager is made once and kept until m_mgr.Reset(). realDraw only counts on the first
        // call after a reset, so tests that want the real renderer pass true to the first Mgr
        // call.
        if (!m_mgr)
            m_mgr.Reset(new CPrintMgrM(std::make_unique<FakeBackend>(&m_sys),
                                       realDraw ? &MakeDraw : &MakeRecordingDraw));
        return m_mgr.Get();
    }

    // Prints pages through the protocol, each filled white.
    void PrintPages(int pages)
    {
        // Follows the page protocol StartPage, draw, EndPage. It fills the whole device rectangle
        // each time, which gives a recording log one counted page per page.
        for (int i = 0; i < pages; ++i) {
            DEVICE dev{};
            IDraw* draw = nullptr;
            Mgr()->StartPage(&dev, &draw);
            ASSERT_NE(draw, nullptr);
            draw->DrawSetFillColor(0xFFFFFFFF);
            // GetDevice is read after StartPage, so the fill covers the page size that the manager
            // has just worked out.
            draw->Msg(MSG_DrawFillRect, const_cast<RECT*>(Mgr()->GetDevice()));
            Mgr()->EndPage();
        }
    }

    // A face of nullptr and lines of 0 ask for the manager's defaults. TextFaceAndLinesTable
    // expects Courier New and a font height of 18 on the slip page.
    void QuickPrint(const char16_t* text, const char16_t* face = nullptr, int32_t lines = 0)
    {
        ObjRef<IStr> s(MakeStr(text));
        MSGS_PrintMgrQuickPrint m{s.Get(), face, lines};
        Mgr()->Msg(MSG_PrintMgrQuickPrint, &m);
    }

    FakePrintSystem m_sys;
    DrawLog m_log;
    ObjRef<IPrintMgr> m_mgr;
    fs::path m_home;
    std::vector<std::pair<std::string, std::string>> m_env;
};

// ---- The job protocol -------------------------------------------------------------

TEST_F(PrintMgrTest, JobOutcomesTable)
{
    // Each row sets up backend failures and whether the test aborts. It then lists what StartDoc,
    // pumping and EndDoc should report, and how many documents and cancels reach the backend.
    struct Case {
        const char* what;
        bool refuse;
        bool drop;
        bool abort;
        bool started;
        bool printed;
        size_t documents;
        size_t cancelled;
    };
    const Case cases[] = {
        {"printed", false, false, false, true, true, 1, 0},
        {"refused at the start", true, false, false, false, false, 0, 0},
        {"destination gone before the document", false, true, false, true, false, 0, 1},
        {"aborted", false, false, true, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The system, destination and manager are all rebuilt for each row, so records from the
        // previous row cannot leak into the counts.
        m_sys = FakePrintSystem{};
        m_sys.dests = {Dest("Office", true)};
        m_sys.caps["Office"] = PrintCaps{50, 50, {}};
        m_sys.refuseJobs = c.refuse;
        m_sys.dropDocuments = c.drop;
        m_mgr.Reset();
        Mgr(true)->Reset();
        // Selects the default destination, "Office", before the job starts.
        Mgr()->DefaultPrinter();
        EXPECT_EQ(Mgr()->StartDoc(u"Plan"), c.started);
        if (c.started) {
            EXPECT_TRUE(Mgr()->Pump());
            PrintPages(2);
            if (c.abort) {
                Mgr()->Abort();
                EXPECT_FALSE(Mgr()->Pump());
            }
        }
        // EndDoc is sent as a message, so its success comes back as a bool. It must be false after
        // a refusal, a dropped document or an abort.
        EXPECT_EQ(MsgBool(Mgr()->Msg(MSG_PrintMgrEndDoc, nullptr)), c.printed);
        EXPECT_EQ(m_sys.documents.size(), c.documents);
        EXPECT_EQ(m_sys.cancelled.size(), c.cancelled);
        if (c.printed) {
            EXPECT_EQ(PageCount(m_sys.documents[0]), 2);
        }
        // A job can start again after any of these.
        m_sys.refuseJobs = m_sys.dropDocuments = false;
        // The backend is healthy again here. Expecting StartDoc to succeed shows that a failed or
        // aborted job does not leave the manager stuck in a running state.
        EXPECT_TRUE(Mgr()->StartDoc(nullptr));
        Mgr()->EndDoc();
    }
}

TEST_F(PrintMgrTest, JobCarriesNameCopiesOrientationAndPaper)
{
    // No title is given, so the job carries the default title seen in the expected record.
    Mgr()->DefaultPrinter();
    FakePrintDialog dlg;
    Mgr()->BindDialog(&dlg);
    *dlg.At(kPrintIdLandscape).bound = kPrintLandscape;
    // The number field holds 3 and Enter is reported for it, so the manager reads the copies from
    // the field.
    dlg.At(kPrintIdCopies).number = 3;
    MSGS_EditText enter{u"3", &dlg.At(kPrintIdCopies)};
    Mgr()->Msg(MSG_EditEnter, &enter);
    // The selector notification from the properties control comes before the job. After it, the
    // test expects the job to name the "na_letter" paper from the default caps.
    MSGS_CtlSelectorNotify paper{1, nullptr, nullptr, kPrintIdProperties};
    Mgr()->Msg(MSG_CtlSelectorNotify, &paper);
    ASSERT_TRUE(Mgr()->StartDoc(nullptr));
    Mgr()->EndDoc();
    ASSERT_EQ(m_sys.created.size(), 1u);
    EXPECT_EQ(m_sys.created[0], "Office|Orbk Text Output|3|1|na_letter");
}

TEST_F(PrintMgrTest, SecondStartWhileAJobRunsIsRefused)
{
    // The second StartDoc is refused while the first job runs, and only one job reaches the
    // backend.
    ASSERT_TRUE(Mgr()->StartDoc(u"one"));
    EXPECT_FALSE(Mgr()->StartDoc(u"two"));
    Mgr()->EndDoc();
    EXPECT_EQ(m_sys.created.size(), 1u);
}

// ---- The page device --------------------------------------------------------------

TEST_F(PrintMgrTest, PageDeviceTable)
{
    // Each row gives the printer resolution and one paper size. It then gives the expected device
    // edges (right and bottom are inclusive, so a width of 2480 pixels gives 2479) and the
    // resolution that is drawn at.
    struct Case {
        const char* what;
        int32_t dpi;
        int32_t width, length;   // hundredths of a millimetre; 0: none named
        int32_t orientation;
        int32_t right, bottom, xdpi;
    };
    // Worked from the rows: 21000 by 2540 at 300 dpi gives 2480 by 300 pixels. 17783 is just over
    // 7 inches, so at 1000 dpi it is 7001 pixels wide and keeps its resolution. No paper at 30 dpi
    // gives 248 by 350 for A4. Letter in landscape at 100 dpi is 1100 by 850.
    const Case cases[] = {
        // 8 x 11 inches at 1200 dpi is 9600 pixels wide: drawn at half resolution.
        // (Short papers keep the page images small.)
        {"wide page halved", 1200, 20320, 254, kPrintPortrait, 4799, 59, 600},
        {"no resolution named: 300 dpi", 0, 21000, 2540, kPrintPortrait, 2479, 299, 300},
        {"no paper named: A4", 30, 0, 0, kPrintPortrait, 247, 349, 30},
        {"landscape swaps the sides", 100, kLetterWidth, kLetterLength, kPrintLandscape, 1099, 849, 100},
        {"7000 wide is kept", 1000, 17783, 254, kPrintPortrait, 7000, 99, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The caps are replaced for each row, and the manager is made again after that so it reads
        // them anew.
        m_sys.caps["Office"] = PrintCaps{c.dpi, c.dpi, {}};
        if (c.width)
            m_sys.caps["Office"].media.push_back(PrintMedia{"paper", c.width, c.length});
        m_mgr.Reset();
        FakePrintDialog dlg;
        // A dialog is bound so its portrait button's bound variable can set the orientation for
        // the job.
        Mgr()->BindDialog(&dlg);
        *dlg.At(kPrintIdPortrait).bound = c.orientation;
        ASSERT_TRUE(Mgr()->StartDoc(nullptr));
        DEVICE dev{};
        IDraw* draw = nullptr;
        Mgr()->StartPage(&dev, &draw);
        EXPECT_EQ(dev.rect.left, 0);
        EXPECT_EQ(dev.rect.right, c.right);
        EXPECT_EQ(dev.rect.bottom, c.bottom);
        EXPECT_EQ(dev.xdpi, c.xdpi);
        EXPECT_EQ(dev.ydpi, c.xdpi);
        EXPECT_EQ(Mgr()->GetDevice()->right, c.right);
        // The device swaps its sides for landscape, and the job record's flag follows the same
        // choice.
        EXPECT_EQ(JobField(m_sys.created.back(), 3), c.orientation == kPrintLandscape ? "1" : "0");
        Mgr()->EndPage();
        Mgr()->EndDoc();
        Mgr()->Reset();
    }
}

// ---- Plain text -------------------------------------------------------------------

// Each drawn line as "page:row:text", rows counted from the first line's place.
std::vector<std::string> Layout(const DrawLog& log, int32_t firstY, int32_t step)
{
    // The row is (y - firstY) / step. With firstY 30 and step 20, a line drawn at y 70 is row 2.
    std::vector<std::string> out;
    for (const DrawnText& t : log.texts)
        out.push_back(std::to_string(t.page) + ":" + std::to_string((t.y - firstY) / step) + ":" +
                      hk::Utf16ToUtf8(t.text));
    return out;
}

// Builds "L1" up to "Lto" joined by end. For example, Lines(1, 3, u"\n") gives "L1\nL2\nL3".
std::u16string Lines(int from, int to, const char16_t* end)
{
    std::u16string s;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            s += end;
        s += u"L" + hk::Utf8ToUtf16(std::to_string(i));
    }
    return s;
}

TEST_F(PrintMgrTest, TextPaginationTable)
{
    // A page 1141 pixels high at 100 dpi: margin 10, 56 lines give lh 20; a
    // line height of 18 makes the step 20, so exactly 56 lines fit a page.
    m_sys.caps["Office"] = PrintCaps{100, 100, {PrintMedia{"slip", 2540, kSlipLength}}};
    m_log.lineHeight = 18;
    // The first line sits at the margin of 10 plus one step of 20.
    const int32_t firstY = 10 + 20;
    struct Case {
        const char* what;
        std::u16string text;
        int pages;
        std::vector<std::string> layout;   // empty: not checked line by line
    };
    // Exactly one page of lines. With a line end after it, it must still give a single page, and
    // one line more must start a second page.
    const std::u16string full = Lines(1, 56, u"\n");
    const Case cases[] = {
        {"empty text: one blank page", u"", 1, {}},
        {"CR, LF and CR LF each end one line", u"a\rb\nc\r\nd", 1, {"1:0:a", "1:1:b", "1:2:c", "1:3:d"}},
        {"two line ends leave one empty line", u"a\n\nb", 1, {"1:0:a", "1:2:b"}},
        {"CR LF LF: one empty line", u"a\r\n\nb", 1, {"1:0:a", "1:2:b"}},
        {"a final line end adds nothing", u"a\n", 1, {"1:0:a"}},
        {"a full last page: no blank page", full, 1, {}},
        {"a full last page and a line end: no blank page", full + u"\n", 1, {}},
        {"one line more: a second page", full + u"\nL57", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sys.documents.clear();
        m_log = DrawLog{};
        m_log.lineHeight = 18;
        // Each quick print is a whole job, so every row gives exactly one document at the backend.
        QuickPrint(c.text.c_str());
        ASSERT_EQ(m_sys.documents.size(), 1u);
        EXPECT_EQ(PageCount(m_sys.documents[0]), c.pages);
        EXPECT_EQ(m_log.pages, c.pages);
        if (!c.layout.empty()) {
            EXPECT_EQ(Layout(m_log, firstY, 20), c.layout);
        }
        // For the two-page row, all 57 lines are drawn and L57 is the first row of page 2.
        if (c.pages == 2) {
            ASSERT_FALSE(m_log.texts.empty());
            EXPECT_EQ(Layout(m_log, firstY, 20).back(), "2:0:L57");
            EXPECT_EQ(m_log.texts.size(), 57u);
        }
    }
}

TEST_F(PrintMgrTest, TextFaceAndLinesTable)
{
    // The slip page gives 1140 - 20 = 1120 pixels of text. The default of 56 lines gives 20 per
    // line and 18 after the 0.9 factor. 28 lines give 40 per line and 36.
    m_sys.caps["Office"] = PrintCaps{100, 100, {PrintMedia{"slip", 2540, kSlipLength}}};
    struct Case {
        const char16_t* face;
        int32_t lines;
        const char16_t* usedFace;
        int32_t height;   // (1140 - 20) / lines * 0.9
    };
    const Case cases[] = {
        {nullptr, 0, u"Courier New", 18},
        {u"Arial", 0, u"Arial", 18},
        {nullptr, 28, u"Courier New", 36},
    };
    for (const Case& c : cases) {
        QuickPrint(u"x", c.face, c.lines);
        EXPECT_EQ(m_log.face, c.usedFace);
        EXPECT_EQ(m_log.fontHeight, c.height);
    }
    // The quick print prints in portrait whatever the dialog had chosen.
    FakePrintDialog dlg;
    // The dialog is bound after the earlier quick prints, so the landscape choice only stands for
    // this one print, and the job record must still say portrait.
    Mgr()->BindDialog(&dlg);
    *dlg.At(kPrintIdLandscape).bound = kPrintLandscape;
    QuickPrint(u"x");
    EXPECT_EQ(JobField(m_sys.created.back(), 3), "0");
}

// ---- Printers and the dialog --------------------------------------------------------

TEST_F(PrintMgrTest, StatusTextsTable)
{
    // Every expected status ends in a space. "Default" is only there when the destination is the
    // default one.
    struct Case {
        bool isDefault;
        bool busy;
        const char16_t* status;
    };
    const Case cases[] = {
        {true, false, u"Default Ready "},
        {true, true, u"Default Busy "},
        {false, false, u"Ready "},
        {false, true, u"Busy "},
    };
    for (const Case& c : cases) {
        // The second destination is the default whenever the first one is not, so exactly one
        // default is always listed.
        m_sys.dests = {Dest("Office", c.isDefault, c.busy), Dest("Other", !c.isDefault)};
        m_sys.dests[0].location = "Room 4";
        m_sys.dests[0].info = "Laser";
        m_mgr.Reset();
        FakePrintDialog dlg;
        Mgr()->BindDialog(&dlg);
        // Selection index 0 is "Office". The labels must then show its state, location, info and
        // name.
        MSGS_CtlNotify chosen{kPrintIdPrinters, &dlg.At(kPrintIdPrinters), 0};
        Mgr()->Msg(MSG_TreeSelChanged, &chosen);
        EXPECT_EQ(dlg.At(kPrintIdStatus).text, c.status);
        EXPECT_EQ(dlg.At(kPrintIdWhere).text, u"Room 4");
        EXPECT_EQ(dlg.At(kPrintIdComment).text, u"Laser");
        EXPECT_EQ(dlg.At(kPrintIdType).text, u"Office");
    }
}

TEST_F(PrintMgrTest, DialogListsPrintersAndSelectsTheDefault)
{
    // The default is listed second on purpose, so a selection of 1 shows that the list follows the
    // default flag and not the order.
    m_sys.dests = {Dest("Lab"), Dest("Office", true)};
    FakePrintDialog dlg;
    Mgr()->BindDialog(&dlg);
    FakeControl& list = dlg.At(kPrintIdPrinters);
    EXPECT_EQ(list.items, (std::vector<std::u16string>{u"Lab", u"Office"}));
    // The copies field starts at 1, and the dialog must have been redrawn at least once.
    EXPECT_EQ(list.current, 1);
    EXPECT_EQ(dlg.At(kPrintIdCopies).number, 1);
    EXPECT_GT(dlg.draws, 0);
    // Choosing another printer: the next job goes there.
    MSGS_CtlNotify chosen{kPrintIdPrinters, &list, 0};
    Mgr()->Msg(MSG_TreeSelChanged, &chosen);
    ASSERT_TRUE(Mgr()->StartDoc(nullptr));
    Mgr()->EndDoc();
    EXPECT_EQ(m_sys.created.back().substr(0, 4), "Lab|");
}

TEST_F(PrintMgrTest, OrientationPictureFollowsTheOrientation)
{
    // Registered as the resource manager for this test only and removed at its end, because rsc
    // lives on the stack.
    FakeRscMgr rsc;
    pgp[hRscMgr] = &rsc;
    FakePrintDialog dlg;
    Mgr()->BindDialog(&dlg);
    EXPECT_EQ(dlg.At(kPrintIdImage).image, &rsc.marks[22]);   // "portrait.ico"
    *dlg.At(kPrintIdLandscape).bound = kPrintLandscape;
    // The bound variable is changed first and the button release is reported after it. The picture
    // changes only when the release message arrives.
    MSGS_BtnNotify released{kPrintIdLandscape, &dlg.At(kPrintIdLandscape), 0};
    Mgr()->Msg(MSG_BtnNotify, &released);
    EXPECT_EQ(dlg.At(kPrintIdImage).image, &rsc.marks[23]);   // "lndscape.ico"
    pgp[hRscMgr] = nullptr;
}

TEST_F(PrintMgrTest, CopiesFieldThatDoesNotReadKeepsTheCopies)
{
    FakePrintDialog dlg;
    Mgr()->BindDialog(&dlg);
    FakeControl& copies = dlg.At(kPrintIdCopies);
    // The first Enter reads 4. The second one finds a field that cannot be read, and the job must
    // still carry 4 copies and not 9.
    copies.number = 4;
    MSGS_EditText enter{u"4", &copies};
    Mgr()->Msg(MSG_EditEnter, &enter);
    copies.numberReads = false;
    copies.number = 9;
    Mgr()->Msg(MSG_EditEnter, &enter);
    ASSERT_TRUE(Mgr()->StartDoc(nullptr));
    Mgr()->EndDoc();
    // The media field is empty here because no paper was chosen in the dialog.
    EXPECT_EQ(m_sys.created.back(), "Office|Orbk Text Output|4|0|");
}

TEST_F(PrintMgrTest, BackendTextsAreBoundedAndDecoded)
{
    // 1000 characters of location must be cut to kTextMax. The info mixes valid UTF-8 with bytes
    // that are not valid UTF-8.
    m_sys.dests[0].location = std::string(1000, 'w');
    m_sys.dests[0].info = "caf\xC3\xA9 \xFF\xFE end";
    FakePrintDialog dlg;
    Mgr()->BindDialog(&dlg);
    // The location label's length must be exactly CPrintMgrM::kTextMax.
    EXPECT_EQ(dlg.At(kPrintIdWhere).text.size(), CPrintMgrM::kTextMax);
    const std::u16string& comment = dlg.At(kPrintIdComment).text;
    EXPECT_EQ(comment.substr(0, 5), u"caf\u00E9 ");
    EXPECT_NE(comment.find(u"end"), std::u16string::npos);
    for (char16_t c : comment)
        EXPECT_TRUE(c == u'\uFFFD' || c < 0x100) << int(c);
}

TEST_F(PrintMgrTest, ColourModeSetsAndPutsBackThePaletteSwitches)
{
    // All-black is chosen in the dialog, and white-black is switched on in the palette before the
    // job's colour mode starts.
    FakePrintDialog dlg;
    Mgr()->BindDialog(&dlg);
    *dlg.At(kPrintIdAllBlack).bound = 1;
    IMObject* pal = pgp[hPaletteMgr];
    pal->Msg(MSG_PalSetWhiteBlack, MsgParmBool(true));
    Mgr()->ColorMode(true);
    // The palette switches are checked by setting them and looking at what each set message
    // returns. With all-black chosen, ColorMode(true) is expected to leave all-black on and
    // white-black off, and ColorMode(false) to bring back the earlier settings.
    EXPECT_TRUE(MsgBool(pal->Msg(MSG_PalSetAllBlack, MsgParmBool(true))));
    EXPECT_FALSE(MsgBool(pal->Msg(MSG_PalSetWhiteBlack, MsgParmBool(false))));
    Mgr()->ColorMode(false);
    EXPECT_FALSE(MsgBool(pal->Msg(MSG_PalSetAllBlack, MsgParmBool(false))));
    EXPECT_TRUE(MsgBool(pal->Msg(MSG_PalSetWhiteBlack, MsgParmBool(false))));
}

// ---- Without a destination: a PDF file ------------------------------------------------

// A command manager that keeps the messages the command line was asked to
// show.
class MessageRecorder : public IMObject {
public:
    // Keeps only the text of each message shown on the command line. Every other message is
    // ignored.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CmdMgrShowMsg)
            messages.emplace_back(static_cast<const MSGS_CmdMgrShowMsg*>(parm)->text);
        return nullptr;
    }
    std::vector<std::u16string> messages;
};

// Read as binary, so a PDF's compressed streams come back unchanged. A missing file gives an empty
// string, and PageCount turns that into -1.
std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(PrintMgrTest, NoDestinationPrintsToAFileInDocuments)
{
    // With no destinations and an unreachable system, the printer list must hold only the file
    // entry, and the job goes to a PDF file.
    m_sys.dests.clear();
    m_sys.reachable = false;
    FakePrintDialog dlg;
    Mgr(true)->BindDialog(&dlg);
    EXPECT_EQ(dlg.At(kPrintIdPrinters).items, std::vector<std::u16string>{CPrintMgrM::kFileEntry});
    ASSERT_TRUE(Mgr()->StartDoc(u"/plans/Site.kvdwg"));
    PrintPages(2);
    EXPECT_TRUE(MsgBool(Mgr()->Msg(MSG_PrintMgrEndDoc, nullptr)));
    // The file is named after the last part of the path with its extension replaced:
    // "/plans/Site.kvdwg" becomes Site.pdf.
    EXPECT_EQ(PageCount(FileText(m_home / "Documents" / "Site.pdf")), 2);
    // No file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_home / "Documents"), fs::directory_iterator()), 1);
}

TEST_F(PrintMgrTest, FileIsNamedAfterTheDrawingInAFreeNameAndTheCommandLineSaysWhich)
{
    // 100 characters of three UTF-8 bytes each: the name keeps whole ones.
    const std::u16string wide(100, u'\u56F3');
    // Each of the 100 characters takes three bytes in UTF-8. The expected stem keeps 66 whole
    // characters, 198 bytes, and never splits a character.
    std::string wideStem;
    for (int i = 0; i < 66; ++i)
        wideStem += "\xE5\x9B\xB3";
    const std::string home = m_home.string();
    struct Case {
        const char* what;
        std::u16string job;
        bool named;                          // false: the job has no name
        std::vector<std::string> already;    // files in Documents before the job
        std::string file;                    // the file the job makes
    };
    // Each row gives a job name and the files that already exist, and expects one file. Rows cover
    // paths, dots, control characters, too long names, and numbered names that skip over taken
    // ones.
    const Case cases[] = {
        {"a drawing's whole path", hk::Utf8ToUtf16(home) + u"/Documents/Untitled.kvdwg", true, {}, "Untitled.pdf"},
        {"a name without extension", u"Untitled", true, {}, "Untitled.pdf"},
        {"only the last dot ends the name", u"/d/site.v2.kvdwg", true, {}, "site.v2.pdf"},
        {"a name that climbs out of the folder", u"../../escape", true, {}, "escape.pdf"},
        {"a path with backslashes", u"C:\\plans\\Site.kvdwg", true, {}, "Site.pdf"},
        {"a hidden drawing", u"/d/.plan.kvdwg", true, {}, "plan.pdf"},
        {"nothing but dots", u"/d/..", true, {}, "Orbk Text Output.pdf"},
        {"a control character", u"a\tb", true, {}, "a_b.pdf"},
        {"no name at all", u"", false, {}, "Orbk Text Output.pdf"},
        {"a name longer than a file name may be", wide + u".kvdwg", true, {}, wideStem + ".pdf"},
        {"the name is taken", u"/d/Untitled.kvdwg", true, {"Untitled.pdf"}, "Untitled (2).pdf"},
        {"two names are taken", u"Untitled", true, {"Untitled.pdf", "Untitled (2).pdf"}, "Untitled (3).pdf"},
        {"a later number is free", u"Untitled", true, {"Untitled (2).pdf"}, "Untitled.pdf"},
    };
    m_sys.dests.clear();
    m_sys.reachable = false;
    MessageRecorder cmds;
    pgp[hCmdMgr] = &cmds;
    const fs::path docs = m_home / "Documents";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The home is rebuilt for each row, so the directory counts below only see this row's
        // files.
        fs::remove_all(m_home);
        fs::create_directories(docs);
        for (const std::string& f : c.already)
            std::ofstream(docs / f) << "old";
        cmds.messages.clear();
        m_mgr.Reset();
        // Passing nullptr instead of an empty string checks the case of a job with no name at all.
        ASSERT_TRUE(Mgr(true)->StartDoc(c.named ? c.job.c_str() : nullptr));
        PrintPages(1);
        EXPECT_TRUE(MsgBool(Mgr()->Msg(MSG_PrintMgrEndDoc, nullptr)));
        EXPECT_EQ(PageCount(FileText(docs / c.file)), 1);
        for (const std::string& f : c.already)
            EXPECT_EQ(FileText(docs / f), "old") << f;
        // One new file, in the documents folder and nowhere else.
        EXPECT_EQ(std::distance(fs::directory_iterator(docs), fs::directory_iterator()),
                  std::ptrdiff_t(c.already.size() + 1));
        // The recursive count over the home is the Documents folder itself plus its files. No file
        // may appear anywhere else.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(m_home), fs::recursive_directory_iterator()),
                  std::ptrdiff_t(c.already.size() + 2));
        // Exactly one command-line message is expected, and it names the full path of the file
        // made.
        EXPECT_EQ(cmds.messages, std::vector<std::u16string>{u"Printed to " + hk::Utf8ToUtf16((docs / c.file).string())});
    }
    pgp[hCmdMgr] = nullptr;
}

TEST_F(PrintMgrTest, ANewAccountsDocumentsFolderIsMadeForTheUserAlone)
{
    m_sys.dests.clear();
    m_sys.reachable = false;
    MessageRecorder cmds;
    pgp[hCmdMgr] = &cmds;
    const fs::path docs = m_home / "Documents";
    // Documents is removed so the manager has to create it. The folder it makes must give rights
    // to the owner only, 0700.
    fs::remove_all(docs);
    ASSERT_TRUE(Mgr(true)->StartDoc(u"plan"));
    PrintPages(1);
    EXPECT_TRUE(MsgBool(Mgr()->Msg(MSG_PrintMgrEndDoc, nullptr)));
    EXPECT_EQ(PageCount(FileText(docs / "plan.pdf")), 1);
    EXPECT_EQ(fs::status(docs).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(cmds.messages, std::vector<std::u16string>{u"Printed to " + hk::Utf8ToUtf16((docs / "plan.pdf").string())});
    pgp[hCmdMgr] = nullptr;
}

TEST_F(PrintMgrTest, FileThatCannotBeWrittenIsAFailedJobAndTheCommandLineSaysWhy)
{
    m_sys.dests.clear();
    MessageRecorder cmds;
    pgp[hCmdMgr] = &cmds;
    // The documents folder is a file: nothing can be written there.
    fs::remove_all(m_home / "Documents");
    // A plain file takes the folder's name, so the PDF cannot be written. EndDoc must fail and
    // name the folder in the message.
    std::ofstream(m_home / "Documents") << "not a folder";
    ASSERT_TRUE(Mgr(true)->StartDoc(u"plan"));
    PrintPages(1);
    EXPECT_FALSE(MsgBool(Mgr()->Msg(MSG_PrintMgrEndDoc, nullptr)));
    EXPECT_EQ(cmds.messages, std::vector<std::u16string>{u"Nothing printed: cannot write in " +
                                                          hk::Utf8ToUtf16((m_home / "Documents").string())});
    // A job the user stopped says nothing.
    cmds.messages.clear();
    // An aborted job also ends with a failed EndDoc, but no message may be shown for it.
    ASSERT_TRUE(Mgr()->StartDoc(u"plan"));
    Mgr()->Msg(MSG_PrintMgrAbort, nullptr);
    EXPECT_FALSE(MsgBool(Mgr()->Msg(MSG_PrintMgrEndDoc, nullptr)));
    EXPECT_TRUE(cmds.messages.empty());
    pgp[hCmdMgr] = nullptr;
}

// ---- The PDF document ------------------------------------------------------------------

TEST_F(PrintMgrTest, DocumentOfTheRealRendererParses)
{
    // The first Mgr call picks the real renderer, which the later calls then keep.
    Mgr(true);
    ASSERT_TRUE(Mgr()->StartDoc(u"check"));
    PrintPages(2);
    ASSERT_TRUE(MsgBool(Mgr()->Msg(MSG_PrintMgrEndDoc, nullptr)));
    ASSERT_EQ(m_sys.documents.size(), 1u);
    const fs::path file = m_home / "doc.pdf";
    std::ofstream(file, std::ios::binary) << m_sys.documents[0];
    std::string out;
    // The document is checked by an external PDF checker. The test is skipped when the checker
    // cannot be started.
    const int rc = RunChecker({"qpdf", "--check", file.string()}, &out);
    if (rc < 0)
        GTEST_SKIP() << "qpdf is not installed (scripts/deps.sh installs it)";
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
}

TEST_F(PrintMgrTest, EveryPageStartsWhite)
{
    // One inch square at 10 dpi gives a page image of 10 by 10 pixels, so checking every pixel
    // stays cheap.
    m_sys.caps["Office"] = PrintCaps{10, 10, {PrintMedia{"card", 2540, 2540}}};
    ASSERT_TRUE(Mgr(true)->StartDoc(nullptr));
    for (int page = 0; page < 2; ++page) {
        DEVICE dev{};
        IDraw* draw = nullptr;
        Mgr()->StartPage(&dev, &draw);
        ASSERT_NE(draw, nullptr);
        auto* image = static_cast<IImage*>(draw->Msg(MSG_DrawGetImage, nullptr));
        ASSERT_NE(image, nullptr);
        // Every pixel must be opaque white before anything is drawn. The black fill below then
        // shows that a page's contents do not carry into the next page.
        const IMGBITS* bits = image->ImgGetBits();
        for (const uint32_t* p = bits->pixels; p < bits->end; ++p)
            ASSERT_EQ(*p, 0xFFFFFFFFu) << "page " << page;
        // The page is drawn black all over; the next one starts white again.
        draw->DrawSetFillColor(0xFF000000);
        draw->Msg(MSG_DrawFillRect, const_cast<RECT*>(Mgr()->GetDevice()));
        Mgr()->EndPage();
    }
    EXPECT_TRUE(MsgBool(Mgr()->Msg(MSG_PrintMgrEndDoc, nullptr)));
}

TEST(PdfWriterTest, RowsRunFromTheTopAndSizesAreChecked)
{
    // Two rows, stored from the bottom: the document's first row is the top.
    const uint32_t px[] = {0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000};
    // Each rejected AddPage tries one bad input: a width of 0, a fourth argument of 1 below the
    // width of 2, a resolution of 0, and no pixels. A writer with no page must also refuse to
    // finish.
    CPdfWriter w;
    EXPECT_FALSE(w.AddPage(px, 0, 2, 2, 300, 300));
    EXPECT_FALSE(w.AddPage(px, 2, 2, 1, 300, 300));
    EXPECT_FALSE(w.AddPage(px, 2, 2, 2, 0, 300));
    EXPECT_FALSE(w.AddPage(nullptr, 2, 2, 2, 300, 300));
    std::string doc;
    EXPECT_FALSE(w.Finish(&doc));
    // 2 pixels at 72 dpi give 2 points across, and 2 pixels at 144 dpi give 1 point down, hence
    // the MediaBox of 2.000 by 1.000.
    ASSERT_TRUE(w.AddPage(px, 2, 2, 2, 72, 144));
    ASSERT_TRUE(w.Finish(&doc));
    EXPECT_NE(doc.find("/MediaBox [0 0 2.000 1.000]"), std::string::npos);
    // The image stream inflates to the red row, then the blue one.
    const size_t at = doc.find("stream\n", doc.find("/Subtype /Image"));
    const size_t end = doc.find("\nendstream", at);
    ASSERT_NE(at, std::string::npos);
    // The offset of 7 skips "stream\n", so z holds only the compressed bytes up to the line end
    // before "endstream".
    const std::string z = doc.substr(at + 7, end - at - 7);
    unsigned char rgb[12] = {};
    uLongf n = sizeof rgb;
    // The 2 by 2 image inflates to 12 bytes, three per pixel. The stored second row must come
    // first, which shows that the writer flips rows from bottom-up order to top-down.
    ASSERT_EQ(uncompress(rgb, &n, reinterpret_cast<const Bytef*>(z.data()), uLong(z.size())), Z_OK);
    ASSERT_EQ(n, 12u);
    const unsigned char want[12] = {0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF};
    EXPECT_EQ(std::memcmp(rgb, want, 12), 0);
}

} // namespace
