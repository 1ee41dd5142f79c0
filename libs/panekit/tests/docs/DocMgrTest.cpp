// The document manager with a test document type: the load road, closing
// the last document, the active window's canvas, switching, restoring from
// the backup, fitting placements onto monitors and document sets written and
// read back; and the filter lists of the file dialogs.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/core/GPShared.h"
#include <KvCoreFixture.h>
#include "docs/DocFilters.h"
#include "panekit/dialogs/ColorDlgs.h"
#include "panekit/dialogs/FileDialogs.h"
#include "panekit/dialogs/StdBoxes.h"
#include "panekit/docs/IDocMgr.h"

namespace {

// Widens byte by byte, which keeps the text only for ASCII paths.
std::u16string U16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// Falls back to /tmp when HOME is unset.
std::string Home()
{
    const char* h = std::getenv("HOME");
    return h ? h : "/tmp";
}

// A file of the test's home, made so that it exists.
std::u16string MakeFile(const std::string& name)
{
    const std::string path = Home() + "/" + name;
    // Writes one byte, so the file is not empty; empty files are refused with an alert.
    std::ofstream(path) << "x";
    return U16(path);
}

// Names a file in the home folder without making it.
std::u16string HomePath(const std::string& name)
{
    return U16(Home() + "/" + name);
}

// A document of the test type: a node of the "Documents" list that keeps
// what the manager asks of it.
class FakeDoc : public CDbObject {
public:
    // Becomes a node of the list in hDocList; opened records whether the handler made it for a
    // type-open request.
    FakeDoc(const char16_t* name, bool opened) : CDbObject(pgp[hDocList], 0), name(name), opened(opened) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(kDocKind);
        case MSG_DocIsDoc: return MsgParm(1);
        case MSG_DocGetName: return const_cast<char16_t*>(name.c_str());
        case MSG_DocSetName: name = static_cast<const char16_t*>(parm); ++renames; return nullptr;
        case MSG_DocSaveAs: savedAs = static_cast<const char16_t*>(parm); return nullptr;
        case MSG_DocShowView: {
            const auto* v = static_cast<const MSGS_DocShowView*>(parm);
            // Records the placement given, or a zeroed one when none was.
            shown.push_back(v->placement ? *v->placement : WINPLACE{});
            shownKinds.push_back(uint32_t(v->kind));
            return nullptr;
        }
        case MSG_DocQueryClose: ++queries; return nullptr;
        case MSG_DocSaveIfModified: ++saves; return nullptr;
        case MSG_DocGetViewCount: return MsgParm(views);
        // Appends one "VIEW 1" line per document and reports 1; the document set tests look for
        // this line.
        case MSG_DocSaveViews: static_cast<IStr*>(parm)->StrAppend(u"VIEW 1\n"); return MsgParm(1);
        // Counts and steps past each line that starts with the VIEW keyword, then answers with
        // acceptViews, which lets a test make set reading fail.
        case MSG_DocRestoreView: {
            auto* s = static_cast<IStr*>(parm);
            while (s->StrScanKeyword(u"VIEW\0")) {
                s->StrNextLine();
                ++viewLinesRead;
            }
            return MsgParm(acceptViews ? 1 : 0);
        }
        // Releases itself; tests send this to drop documents the manager never closed.
        case MSG_DocRelease: Release(); return nullptr;
        }
        return CDbObject::Msg(id, parm);
    }
    static constexpr uint32_t kDocKind = 0x40001;
    std::u16string name;
    std::u16string savedAs;
    std::vector<WINPLACE> shown;
    std::vector<uint32_t> shownKinds;
    bool opened;
    // One view for ordinary documents; data and hidden documents are set to 0 when made.
    uint32_t views = 1;
    bool acceptViews = true;
    int renames = 0;
    int queries = 0;
    int saves = 0;
    int viewLinesRead = 0;
};

// The test type's handler: makes the documents and keeps every request.
class FakeHandler : public IMObject {
public:
    struct Call {
        uint32_t id;
        std::u16string path;
        bool suppressed;   // the manager would make no window without a placement
        bool newCommand;   // the type-open request's flag
    };
    // Takes the path out of each request's own structure, records the call, then makes a FakeDoc
    // unless fail is set; other messages are ignored.
    void* Msg(uint32_t id, void* parm) override
    {
        const char16_t* path = nullptr;
        bool newCommand = false;
        switch (id) {
        case MSG_DMgrTypeNew: path = static_cast<MSGS_DMgrTypeNew*>(parm)->path; break;
        case MSG_DMgrTypeOpen:
            path = static_cast<MSGS_DMgrTypeOpen*>(parm)->path;
            newCommand = static_cast<MSGS_DMgrTypeOpen*>(parm)->newCommand != 0;
            break;
        case MSG_DocNewFromTemplate: path = static_cast<MSGS_DocNewFromTemplate*>(parm)->name; break;
        case MSG_DMgrLoadDataDoc:
        case MSG_DMgrMakeHiddenDoc: path = static_cast<const char16_t*>(parm); break;
        default: return nullptr;
        }
        WINPLACE probe{};
        // The default-placement query is read as a flag: the document set test expects it to be
        // true while a set loads, and the fitting test expects nullptr otherwise.
        const bool suppressed = MsgBool(pgp[hDocMgr]->Msg(MSG_DMgrDefaultWinRect, &probe));
        calls.push_back(Call{id, path, suppressed, newCommand});
        // The call is still recorded, so a test can see the handler was asked even though the load
        // fails.
        if (fail)
            return nullptr;
        auto* doc = new FakeDoc(path, id == MSG_DMgrTypeOpen);
        // These kinds report no views, matching the test that counts only viewed documents.
        if (id == MSG_DMgrLoadDataDoc || id == MSG_DMgrMakeHiddenDoc)
            doc->views = 0;
        doc->acceptViews = !rejectViews;
        made.push_back(doc);
        return static_cast<IMObject*>(doc);
    }
    std::vector<Call> calls;
    std::vector<FakeDoc*> made;
    bool fail = false;
    bool rejectViews = false;
};

// The system object, with the quit request and the shutdown state taken
// over while it is installed.
class QuitSpy : public ISystem {
public:
    // Takes the hSystem slot while alive and puts the previous object back on destruction;
    // unhandled messages go to that object.
    QuitSpy() : m_real(pgp[hSystem]) { pgp[hSystem] = this; }
    ~QuitSpy() override { pgp[hSystem] = m_real; }
    void* Msg(uint32_t id, void* parm) override
    {
        // Quit requests are counted and not passed on, so the test process keeps running.
        if (id == MSG_SysQuit) {
            ++quits;
            return nullptr;
        }
        if (id == MSG_SysIsShuttingDown)
            return MsgParmBool(shuttingDown);
        return m_real->Msg(id, parm);
    }
    int quits = 0;
    bool shuttingDown = false;

private:
    IMObject* m_real;
};

// The window manager, with the monitors and the mouse position of the
// test while it is installed.
class ScreenSpy : public IWinMgr {
public:
    // The timer thread's clock posts read the slot to wake the window
    // manager: it is swapped as the program swaps it, and the spy waits
    // before it goes for a wake-up that read the slot while it was in it.
    ScreenSpy() : m_real(GPAcquire(hWinMgr)) { GPPublish(hWinMgr, this); }
    // Puts the real manager back first, then cancels queued messages for this spy so none reach it
    // after it is gone.
    ~ScreenSpy() override
    {
        GPPublish(hWinMgr, m_real);
        if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
            mq->MQCancel(this, 0);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_WinMgrGetMonitorRect) {
            *static_cast<RECT**>(parm) = monitors.data();
            return MsgParm(monitors.size());
        }
        if (id == MSG_WinMgrGetMousePos) {
            *static_cast<MSGS_WinMgrMousePos*>(parm)->out = mouse;
            return nullptr;
        }
        return m_real->Msg(id, parm);
    }
    // Two monitors side by side, 0 to 1919 and 1920 to 3839 across; the fitting cases' numbers are
    // measured against these edges.
    std::vector<RECT> monitors{{0, 0, 1919, 1079}, {1920, 0, 3839, 1079}};
    // The middle of the first monitor; the default placement is centred here.
    tagPOINT mouse{960, 540};

private:
    IMObject* m_real;
};

// A control that is a canvas, as the manager finds canvases.
class CanvasProbe : public CControl {
public:
    // A child of the given window with id 0 that reports itself as a canvas; all else is left to
    // CControl.
    explicit CanvasProbe(IMObject* parent) : CControl(parent, 0) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DbOType)
            return MsgParm(DBOTYPE_CANVAS);
        return CControl::Msg(id, parm);
    }
};

// A view of a document, shown by a canvas.
class FakeView : public IMObject {
public:
    // Answers the document and canvas it was made with and counts zoom requests; every other
    // message gives nullptr.
    FakeView(IMObject* doc, IMObject* canvas) : m_doc(doc), m_canvas(canvas) {}
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_ViewGetDoc: return m_doc;
        case MSG_ViewGetCanvas: return m_canvas;
        case MSG_ViewZoom: ++zooms; return nullptr;
        }
        return nullptr;
    }
    int zooms = 0;

private:
    IMObject* m_doc;
    IMObject* m_canvas;
};

// The system object, refusing to open the files named for reading as a
// file without read permission (or one another program writes) refuses.
class ReadRefuser : public ISystem {
public:
    // Takes the hSystem slot like QuitSpy. Opening a refused path for reading returns
    // kSysInvalidHandle, as a failed open does; everything else is forwarded.
    ReadRefuser() : m_real(pgp[hSystem]) { pgp[hSystem] = this; }
    ~ReadRefuser() override { pgp[hSystem] = m_real; }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysOpenRead && parm && refused.count(static_cast<const char16_t*>(parm)))
            return reinterpret_cast<void*>(kSysInvalidHandle);
        return m_real->Msg(id, parm);
    }
    std::set<std::u16string> refused;

private:
    IMObject* m_real;
};

constexpr char16_t kExtDwg[] = u".kvdwg";
constexpr char16_t kExtTpl[] = u".kvtpl";
// Registered in lower case; the load test expects the file t.KT7 to match, so the comparison
// ignores case.
constexpr char16_t kExtKt7[] = u".kt7";

} // namespace

class DocMgr : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        docs = pgp[hDocMgr];
        ASSERT_NE(docs, nullptr);
        // The one handler takes all three extensions.
        for (const char16_t* ext : {kExtDwg, kExtTpl, kExtKt7})
            Register(&handler, ext);
    }
    void TearDown() override
    {
        // Runs what is still queued before the base teardown, while the fixture's objects still
        // stand.
        Dispatch();
        WinFixture::TearDown();
    }
    void Register(IMObject* h, const char16_t* ext)
    {
        MSGS_DMgrRegisterDocType t{h, ext, u"drawings", u"Korvane", ext, DTF_NEWOK};
        docs->Msg(MSG_DMgrRegisterDocType, &t);
    }
    IMObject* Load(const std::u16string& path, bool open)
    {
        // The second member is left null and open is passed as 0 or 1.
        MSGS_DMgrLoadDoc m{path.c_str(), nullptr, uint8_t(open ? 1 : 0)};
        return static_cast<IMObject*>(docs->Msg(MSG_DMgrLoadDoc, &m));
    }
    void Closed(IMObject* doc)
    {
        docs->Msg(MSG_DMgrDocClosed, doc);
        // Runs what the manager posted on the close, so quit requests and cleared slots can be
        // checked right after.
        Dispatch();
    }
    void Dispatch()
    {
        if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
            mq->MQDispatch();
    }

    IMObject* docs = nullptr;
    FakeHandler handler;
};

TEST_F(DocMgr, TheLoadRoadReadsAFileOnlyWhenAskedToOpenItOrWhenItIsATemplate)
{
    MakeFile("a.kvdwg");
    MakeFile("t.kvtpl");
    MakeFile("t.KT7");
    const struct {
        const char* name;
        bool open;
        // Cases: a missing file is made new even when asked to open; an existing drawing is read
        // only when asked to open; templates are read either way, a missing template is made new,
        // and names without a registered extension reach no handler.
        uint32_t expect;   // the handler's request, 0 for none
    } cases[] = {
        {"missing.kvdwg", true, MSG_DMgrTypeNew},
        {"a.kvdwg", false, MSG_DMgrTypeNew},
        {"a.kvdwg", true, MSG_DMgrTypeOpen},
        {"t.kvtpl", false, MSG_DMgrTypeOpen},
        {"t.KT7", false, MSG_DMgrTypeOpen},
        {"missing.kvtpl", false, MSG_DMgrTypeNew},
        {"noextension", true, 0},
        {"a.unknown", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        handler.calls.clear();
        IMObject* doc = Load(HomePath(c.name), c.open);
        // With no request expected the load gives nullptr and the handler is untouched.
        if (!c.expect) {
            EXPECT_EQ(doc, nullptr);
            EXPECT_TRUE(handler.calls.empty());
            continue;
        }
        ASSERT_EQ(handler.calls.size(), 1u);
        EXPECT_EQ(handler.calls[0].id, c.expect);
        EXPECT_EQ(handler.calls[0].path, HomePath(c.name));
        EXPECT_EQ(doc, handler.made.back());
        // Every successful load becomes the last loaded document.
        EXPECT_EQ(docs->Msg(MSG_DMgrGetLastLoaded, nullptr), doc);
    }
    // An empty path and a null path both give nullptr.
    EXPECT_EQ(Load(u"", true), nullptr);
    MSGS_DMgrLoadDoc none{nullptr, nullptr, 1};
    EXPECT_EQ(docs->Msg(MSG_DMgrLoadDoc, &none), nullptr);
}

// What cannot be opened is said, with the file's name and the reason, and
// nothing is asked of the type's reader; a name that names no file yet gives
// the new drawing the load road makes for it, without an alert.
TEST_F(DocMgr, AFileThatCannotBeOpenedIsNamedInAnAlertAndAMissingNameGivesANewDocument)
{
    MakeFile("a.kvdwg");
    // Closing at once leaves a file of zero bytes.
    std::ofstream(Home() + "/empty.kvdwg").close();
    // A folder whose name carries the drawing extension.
    std::filesystem::create_directories(Home() + "/folder.kvdwg");
    MakeFile("locked.kvdwg");
    ReadRefuser refuser;
    // Files in refused fail to open for reading while refuser lives, though they exist.
    refuser.refused.insert(HomePath("locked.kvdwg"));
    constexpr char16_t kFolder[] = u"This is a folder, not a drawing file:\n";
    constexpr char16_t kEmpty[] = u"The file is empty:\n";
    constexpr char16_t kUnreadable[] =
        u"The file cannot be read (you may not read it, or another program is writing it):\n";
    const struct {
        const char* name;
        bool open;
        uint32_t expect;        // the handler's request, 0 for none
        const char16_t* alert;  // the reason the alert gives, or none
    } cases[] = {
        {"folder.kvdwg", true, 0, kFolder},
        {"empty.kvdwg", true, 0, kEmpty},
        {"locked.kvdwg", true, 0, kUnreadable},
        {"mistyped.kvdwg", true, MSG_DMgrTypeNew, nullptr},
        {"a.kvdwg", true, MSG_DMgrTypeOpen, nullptr},
        // Nothing is read: a new drawing takes the name, without a word.
        {"empty.kvdwg", false, MSG_DMgrTypeNew, nullptr},
        {"mistyped.kvdwg", false, MSG_DMgrTypeNew, nullptr},
        // A template is read even when not asked to be opened.
        {"empty.kvtpl", false, 0, kEmpty},
    };
    // Made here, before the loop, for the last case.
    std::ofstream(Home() + "/empty.kvtpl").close();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.open ? " opened" : " new"));
        handler.calls.clear();
        // Kept to show that a refused load leaves the last loaded document as it was.
        IMObject* before = static_cast<IMObject*>(docs->Msg(MSG_DMgrGetLastLoaded, nullptr));
        IMObject* doc = Load(HomePath(c.name), c.open);
        if (c.expect) {
            ASSERT_EQ(handler.calls.size(), 1u);
            EXPECT_EQ(handler.calls[0].id, c.expect);
            EXPECT_EQ(doc, handler.made.back());
        } else {
            EXPECT_EQ(doc, nullptr);
            EXPECT_TRUE(handler.calls.empty());
            EXPECT_EQ(docs->Msg(MSG_DMgrGetLastLoaded, nullptr), before);
        }
        auto* alert = static_cast<IDialog*>(pgp[hCurAlert]);
        if (c.alert) {
            ASSERT_NE(alert, nullptr);
            // The alert text is the reason followed by the full path.
            EXPECT_EQ(std::u16string(GPObj<IRscMgr>(hRscMgr)->RscText(kRscStdBlock2)), c.alert + HomePath(c.name));
            // Ended so the next case starts with an empty alert slot.
            alert->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
        } else {
            EXPECT_EQ(alert, nullptr);
        }
    }
}

TEST_F(DocMgr, PathMacrosAreExpandedBeforeTheHandlerSeesThem)
{
    // %UserAppData is expected expanded into an absolute path ending in the file name.
    IMObject* doc = Load(u"%UserAppData/m.kvdwg", false);
    ASSERT_NE(doc, nullptr);
    const std::u16string& path = handler.calls.back().path;
    EXPECT_EQ(path.find(u'%'), std::u16string::npos);
    EXPECT_EQ(path.front(), u'/');
    EXPECT_TRUE(path.ends_with(u"/m.kvdwg"));
}

TEST_F(DocMgr, TheFirstRegistrationOfAnExtensionLoadsAndBothAreListed)
{
    QuitSpy spy;
    FakeHandler second;
    // A second handler registers the same extension in upper case; the load still goes only to the
    // first.
    MSGS_DMgrRegisterDocType t{&second, u".KVDWG", u"drawings", u"Other", u"Other drawings", 0};
    docs->Msg(MSG_DMgrRegisterDocType, &t);
    ASSERT_NE(Load(HomePath("b.kvdwg"), false), nullptr);
    EXPECT_EQ(handler.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
    // Closing here goes to the spy's quit count, not to a real quit.
    Closed(handler.made.back());
}

TEST_F(DocMgr, ClosingTheLastDocumentEndsTheProgramUnlessItIsShuttingDown)
{
    for (bool shuttingDown : {false, true}) {
        SCOPED_TRACE(shuttingDown);
        QuitSpy spy;
        spy.shuttingDown = shuttingDown;
        handler.fail = true;
        EXPECT_EQ(Load(HomePath("fails.kvdwg"), false), nullptr);   // the count comes back down
        handler.fail = false;
        IMObject* a = Load(HomePath("a.kvdwg"), false);
        IMObject* b = Load(HomePath("b.kvdwg"), false);
        ASSERT_TRUE(a && b);
        // The document closed first is the current one; its close clears hCurDoc and the last
        // loaded becomes b.
        docs->Msg(MSG_DMgrSetCurDoc, a);
        Closed(a);
        EXPECT_EQ(spy.quits, 0);
        EXPECT_EQ(pgp[hCurDoc], nullptr);
        EXPECT_EQ(docs->Msg(MSG_DMgrGetLastLoaded, nullptr), b);
        Closed(b);
        // Only the close of the last counted document asks to quit, and not while shutting down.
        EXPECT_EQ(spy.quits, shuttingDown ? 0 : 1);
        EXPECT_EQ(docs->Msg(MSG_DMgrGetLastLoaded, nullptr), nullptr);
    }
}

TEST_F(DocMgr, DataAndHiddenDocumentsAreNotCountedAndHaveNoViews)
{
    QuitSpy spy;
    // Data documents get their macros expanded; hidden documents keep the name as given.
    auto* data = static_cast<IMObject*>(docs->Msg(MSG_DMgrLoadDataDoc, const_cast<char16_t*>(u"%UserAppData/d.kvdwg")));
    auto* hidden = static_cast<IMObject*>(docs->Msg(MSG_DMgrMakeHiddenDoc, const_cast<char16_t*>(u"h.kvdwg")));
    ASSERT_TRUE(data && hidden);
    EXPECT_EQ(handler.calls[0].id, uint32_t(MSG_DMgrLoadDataDoc));
    EXPECT_EQ(handler.calls[0].path.find(u'%'), std::u16string::npos);
    EXPECT_EQ(handler.calls[1].path, u"h.kvdwg");
    IMObject* counted = Load(HomePath("c.kvdwg"), false);
    // Only c counts, so closing it asks to quit though data and hidden stay open.
    EXPECT_EQ(MsgI32(docs->Msg(MSG_DMgrCountViewedDocs, nullptr)), 1);
    Closed(counted);
    EXPECT_EQ(spy.quits, 1);
}

TEST_F(DocMgr, FindDocComparesExpandedPathsExactly)
{
    IMObject* doc = Load(HomePath("Plan.kvdwg"), false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(docs->Msg(MSG_DMgrFindDoc, const_cast<char16_t*>(HomePath("Plan.kvdwg").c_str())), doc);
    // The name differs only in case and is not found.
    EXPECT_EQ(docs->Msg(MSG_DMgrFindDoc, const_cast<char16_t*>(HomePath("plan.kvdwg").c_str())), nullptr);
}

TEST_F(DocMgr, WindowActiveMakesTheWindowsCanvasCurrentOnlyWhenTheWindowChanges)
{
    auto* canvas = new CanvasProbe(m_win);
    auto* other = new CanvasProbe(m_win);
    // Activating the window through other makes the window's first canvas current, not the one
    // passed.
    docs->Msg(MSG_DMgrWindowActive, other);
    EXPECT_EQ(pgp[hCurCanvas], canvas);   // the first canvas of the window
    docs->Msg(MSG_DMgrSetCurCanvas, other);
    // The same window again leaves the chosen canvas current.
    docs->Msg(MSG_DMgrWindowActive, canvas);
    EXPECT_EQ(pgp[hCurCanvas], other);    // the same window: nothing changes

    IWindow* second = MakeWindow(WT_DOCUMENT, nullptr, 10, 10, 200, 150, false, false);
    ASSERT_NE(second, nullptr);
    auto* secondCanvas = new CanvasProbe(second);
    // A different window makes its canvas current.
    docs->Msg(MSG_DMgrWindowActive, secondCanvas);
    EXPECT_EQ(pgp[hCurCanvas], secondCanvas);
    // FindCanvas makes the given canvas current directly.
    docs->Msg(MSG_DMgrFindCanvas, canvas);
    EXPECT_EQ(pgp[hCurCanvas], canvas);
    docs->Msg(MSG_DMgrSetCurCanvas, nullptr);
}

TEST_F(DocMgr, SwitchingGoesBackThroughAShortHistory)
{
    QuitSpy spy;
    MSGS_DMgrSwitchTo back{nullptr, nullptr};
    // With no history, going back gives nullptr and asks nothing of the handler.
    EXPECT_EQ(docs->Msg(MSG_DMgrSwitchTo, &back), nullptr);   // no history
    EXPECT_TRUE(handler.calls.empty());

    IMObject* first = Load(HomePath("one.kvdwg"), false);
    docs->Msg(MSG_DMgrSetCurDoc, first);
    // Two names that differ only in case are two documents.
    const std::u16string upper = HomePath("Two.kvdwg");
    const std::u16string lower = HomePath("two.kvdwg");
    // Each name is switched to in turn and becomes current; the second replaces the first.
    for (const std::u16string* p : {&upper, &lower}) {
        MSGS_DMgrSwitchTo to{nullptr, p->c_str()};
        auto* doc = static_cast<IMObject*>(docs->Msg(MSG_DMgrSwitchTo, &to));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(pgp[hCurDoc], doc);
    }
    // made[0] is the first document, saved and asked to close once when upper replaced it.
    EXPECT_EQ(handler.made[0]->saves, 1);     // the old document saved before it was replaced
    EXPECT_EQ(handler.made[0]->queries, 1);   // and asked to close
    handler.calls.clear();
    // Going back loads upper again through the handler, as one new request.
    auto* doc = static_cast<IMObject*>(docs->Msg(MSG_DMgrSwitchTo, &back));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].path, upper);   // the document reached before the current one
    // Going back again reaches the first document.
    docs->Msg(MSG_DMgrSwitchTo, &back);
    EXPECT_EQ(handler.calls.back().path, HomePath("one.kvdwg"));
    // No close was reported for these, so the test drops them itself and clears the current slot.
    for (FakeDoc* d : handler.made)
        d->Msg(MSG_DocRelease, nullptr);
    docs->Msg(MSG_DMgrSetCurDoc, nullptr);
}

TEST_F(DocMgr, RestoreOpensThePriorBackupUnderTheDocumentsName)
{
    QuitSpy spy;
    MakeFile("plan.kvdwg");
    MakeFile("plan.prior.kvdwg");
    MakeFile("solo.kvdwg");
    const struct {
        const char* name;
        const char* opened;
    } cases[] = {
        {"plan.kvdwg", "plan.prior.kvdwg"},
        {"plan.prior.kvdwg", "plan.prior.kvdwg"},
        {"solo.kvdwg", "solo.kvdwg"},   // no backup: the file itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IMObject* doc = Load(HomePath(c.name), true);
        ASSERT_NE(doc, nullptr);
        docs->Msg(MSG_DMgrSetCurDoc, doc);
        handler.calls.clear();
        docs->Msg(MSG_DMgrRestore, nullptr);
        ASSERT_EQ(handler.calls.size(), 1u);
        EXPECT_EQ(handler.calls[0].id, uint32_t(MSG_DMgrTypeOpen));
        EXPECT_EQ(handler.calls[0].path, HomePath(c.opened));
        FakeDoc* restored = handler.made.back();
        EXPECT_EQ(pgp[hCurDoc], restored);
        // The restored document takes the name of the one it replaces and becomes current; the old
        // one is asked to close once.
        EXPECT_EQ(restored->name, HomePath(c.name));
        EXPECT_EQ(static_cast<FakeDoc*>(doc)->queries, 1);
    }
    for (FakeDoc* d : handler.made)
        d->Msg(MSG_DocRelease, nullptr);
    docs->Msg(MSG_DMgrSetCurDoc, nullptr);
}

TEST_F(DocMgr, TheNewCommandFlagReachesTemplateReadsAndASecondSwitchDialogIsIgnored)
{
    MakeFile("t.kvtpl");
    const struct {
        const char* what;
        uint32_t command;   // sent before the load
        bool newCommand;
    } steps[] = {
        {"new", MSG_DMgrNew, true},
        {"open", MSG_DMgrOpen, false},
        {"new again", MSG_DMgrNew, true},
        {"switch", MSG_DMgrSwitchDoc, false},
        {"new while the switch dialog is open", MSG_DMgrNew, true},
        {"a second switch is ignored", MSG_DMgrSwitchDoc, true},
        {"the dialog is cancelled", MSG_DlgFileCancel, true},
        {"now a switch counts", MSG_DMgrSwitchDoc, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        docs->Msg(s.command, nullptr);
        handler.calls.clear();
        ASSERT_NE(Load(HomePath("t.kvtpl"), false), nullptr);
        ASSERT_EQ(handler.calls.size(), 1u);
        EXPECT_EQ(handler.calls[0].newCommand, s.newCommand);
    }
    for (FakeDoc* d : handler.made)
        d->Msg(MSG_DocRelease, nullptr);
}

TEST_F(DocMgr, DialogResultsLoadSaveRenameOrSwitch)
{
    QuitSpy spy;
    MakeFile("r.kvdwg");
    const std::u16string chosen = HomePath("r.kvdwg");
    const struct {
        const char* what;
        uint32_t kind;
        uint32_t load;   // the handler's request, 0 for none
        bool savedAs;
        bool renamed;
    } cases[] = {
        {"open", FDLG_OPEN, MSG_DMgrTypeOpen, false, false},
        {"new", FDLG_NEW, MSG_DMgrTypeNew, false, false},
        {"save as", FDLG_SAVEAS, 0, true, false},
        {"rename", FDLG_RENAME, 0, false, true},
        {"switch", FDLG_SWITCH, MSG_DMgrTypeOpen, false, false},
        {"unknown kind", 99, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document not made by the handler each pass, released at the end of the pass.
        auto* doc = new FakeDoc(u"/old.kvdwg", false);
        handler.calls.clear();
        std::u16string path = chosen;
        // The result needs a writable pointer, so the path is copied into a string of its own.
        MSGS_DlgFileResult r{c.kind, path.data(), doc};
        docs->Msg(MSG_DlgFileResult, &r);
        if (c.load) {
            ASSERT_EQ(handler.calls.size(), 1u);
            EXPECT_EQ(handler.calls[0].id, c.load);
            EXPECT_EQ(handler.calls[0].path, chosen);
        } else {
            EXPECT_TRUE(handler.calls.empty());
        }
        // Only save as sets savedAs and only rename changes the name; kind 99 does nothing at all.
        EXPECT_EQ(doc->savedAs, c.savedAs ? chosen : u"");
        EXPECT_EQ(doc->name, c.renamed ? chosen : u"/old.kvdwg");
        doc->Release();
        docs->Msg(MSG_DMgrSetCurDoc, nullptr);
    }
    for (FakeDoc* d : handler.made)
        d->Msg(MSG_DocRelease, nullptr);
    docs->Msg(MSG_DMgrSetCurDoc, nullptr);
}

TEST_F(DocMgr, TheAutoSaveTickBacksUpEveryDocumentUnlessACommandManagerHoldsItBack)
{
    IMObject* a = Load(HomePath("a.kvdwg"), false);
    IMObject* b = Load(HomePath("b.kvdwg"), false);
    ASSERT_TRUE(a && b);
    // The tick reports 1 and saves each loaded document once.
    EXPECT_EQ(docs->Msg(MSG_DMgrAutoSaveTick, nullptr), reinterpret_cast<void*>(1));
    EXPECT_EQ(handler.made[0]->saves, 1);
    EXPECT_EQ(handler.made[1]->saves, 1);
    Recorder* cmds = Install(hCmdMgr, new Recorder());
    docs->Msg(MSG_DMgrAutoSaveTick, nullptr);
    // With a command manager installed the tick goes to it instead, and no document is saved.
    EXPECT_EQ(cmds->Count(MSG_DMgrAutoSaveTick), 1u);
    EXPECT_EQ(handler.made[0]->saves, 1);
}

TEST_F(DocMgr, FittingMovesAPlacementOntoAMonitor)
{
    ScreenSpy screen;
    const struct {
        const char* what;
        WINPLACE in;
        WINPLACE out;
    } cases[] = {
        {"inside", {0, 10, 20, 800, 600, 0}, {0, 10, 20, 800, 600, 0}},
        {"over the right edge", {0, 1500, 20, 800, 600, 0}, {0, 1119, 20, 800, 600, 0}},
        {"on the second monitor", {0, 2000, 100, 800, 600, 0}, {0, 2000, 100, 800, 600, 0}},
        {"wider than the monitor", {0, 0, 0, 3000, 600, 0}, {0, 0, 0, 1919, 600, 0}},
        {"corner off, centre on", {0, -100, 10, 400, 300, 0}, {0, 0, 10, 400, 300, 0}},
        {"left of every monitor", {0, -5000, 50, 800, 600, 0}, {0, 100, 100, 800, 600, 0}},
        {"below every monitor", {0, 10, 9000, 800, 600, 0}, {0, 100, 100, 800, 600, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WINPLACE p = c.in;
        docs->Msg(MSG_DMgrFitWinRect, &p);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
        EXPECT_EQ(p.width, c.out.width);
        EXPECT_EQ(p.height, c.out.height);
    }
    WINPLACE def{};
    EXPECT_EQ(docs->Msg(MSG_DMgrDefaultWinRect, &def), nullptr);
    // The default 1060 x 844 is centred on the mouse: 960 - 530 = 430 and 540 - 422 = 118.
    EXPECT_EQ(def.x, 960 - 530);
    EXPECT_EQ(def.y, 540 - 422);
    EXPECT_EQ(def.width, 1060);
    EXPECT_EQ(def.height, 844);
}

TEST_F(DocMgr, StandardViewsOpenRightOfBelowAndDiagonallyFromTheViewsWindow)
{
    auto* canvas = new CanvasProbe(m_win);
    auto* doc = new FakeDoc(u"/v.kvdwg", false);
    FakeView view(doc, canvas);
    WINPLACE base{};
    MSGS_DMgrGetWinRect get{canvas, &base};
    docs->Msg(MSG_DMgrGetWinRect, &get);
    ASSERT_GT(base.width, 0);
    ASSERT_GT(base.height, 0);

    docs->Msg(MSG_DMgrStdViews, &view);
    // The views open one window width plus 4 to the right, one height plus 4 below, and both, all
    // at the base size.
    const int32_t dx = base.width + 4;
    const int32_t dy = base.height + 4;
    ASSERT_EQ(doc->shown.size(), 3u);
    EXPECT_EQ(doc->shownKinds, (std::vector<uint32_t>{7, 5, 4}));
    const int32_t offsets[3][2] = {{dx, 0}, {0, dy}, {dx, dy}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(doc->shown[i].x, base.x + offsets[i][0]);
        EXPECT_EQ(doc->shown[i].y, base.y + offsets[i][1]);
        EXPECT_EQ(doc->shown[i].width, base.width);
        EXPECT_EQ(doc->shown[i].height, base.height);
    }
    // The view is zoomed once after the three are shown.
    EXPECT_EQ(view.zooms, 1);
    doc->Release();
}

TEST_F(DocMgr, ADocumentSetWrittenReadsBack)
{
    QuitSpy spy;
    MakeFile("a.kvdwg");
    MakeFile("b.kvdwg");
    IMObject* a = Load(HomePath("a.kvdwg"), true);
    IMObject* b = Load(HomePath("b.kvdwg"), true);
    ASSERT_TRUE(a && b);
    ObjRef<IStr> set(MakeStr(u""));
    docs->Msg(MSG_DMgrWriteDocSet, set.Get());
    const std::u16string text(set->StrText());
    // The set starts with a LOADDOC line, and each document's view line comes before the next
    // LOADDOC.
    EXPECT_EQ(text.rfind(u"LOADDOC \"", 0), 0u);
    EXPECT_NE(text.find(u"\"\nVIEW 1\nLOADDOC \""), std::u16string::npos);
    Closed(a);
    Closed(b);
    handler.calls.clear();

    EXPECT_TRUE(MsgBool(docs->Msg(MSG_DMgrIniLoadDoc, set.Get())));
    ASSERT_EQ(handler.calls.size(), 2u);
    EXPECT_EQ(handler.calls[0].path, HomePath("a.kvdwg"));
    EXPECT_EQ(handler.calls[1].path, HomePath("b.kvdwg"));
    for (const auto& call : handler.calls) {
        EXPECT_EQ(call.id, uint32_t(MSG_DMgrTypeOpen));
        // Existing comment already states it; reading back uses TypeOpen for each path in order.
        EXPECT_TRUE(call.suppressed);   // no windows without a placement while a set loads
    }
    // made[2] and made[3] are the documents read back, each consuming the one view line written
    // for it.
    EXPECT_EQ(handler.made[2]->viewLinesRead, 1);
    EXPECT_EQ(handler.made[3]->viewLinesRead, 1);
    WINPLACE probe{};
    // After the set has loaded, the default placement is no longer suppressed.
    EXPECT_EQ(docs->Msg(MSG_DMgrDefaultWinRect, &probe), nullptr);
}

TEST_F(DocMgr, ADocumentSetStopsAtWhatItCannotRead)
{
    MakeFile("a.kvdwg");
    const std::u16string a = u"LOADDOC \"" + HomePath("a.kvdwg") + u"\"\n";
    const struct {
        const char* what;
        std::u16string text;
        bool rejectViews;
        bool result;
        size_t loads;
    } cases[] = {
        {"empty", u"", false, true, 0},
        {"no keyword", u"nothing to load\n", false, true, 0},
        {"no path", u"LOADDOC\n", false, false, 0},
        {"a type nobody registered, then a document", u"LOADDOC \"x.nope\"\n" + a, false, true, 1},
        {"a failed load leaves its view lines", u"LOADDOC \"x.nope\"\nVIEW 1\n" + a, false, true, 0},
        {"rejected view lines", a + u"VIEW 1\n" + a, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        handler.calls.clear();
        handler.rejectViews = c.rejectViews;
        ObjRef<IStr> set(MakeStr(c.text.c_str()));
        EXPECT_EQ(MsgBool(docs->Msg(MSG_DMgrIniLoadDoc, set.Get())), c.result);
        EXPECT_EQ(handler.calls.size(), c.loads);
    }
}

// ---- Filter lists ---------------------------------------------------------------

namespace {

using Lines = std::vector<std::u16string>;

// Only compared with the handler argument of Build; no message is ever sent to them.
IMObject* const kDrawingHandler = reinterpret_cast<IMObject*>(uintptr_t(0x1000));
IMObject* const kImageHandler = reinterpret_cast<IMObject*>(uintptr_t(0x2000));

// The v7 type cannot be saved as and the template type cannot be opened, which decides where each
// appears in the lists.
const std::vector<MSGS_DMgrRegisterDocType> kTypes = {
    {kDrawingHandler, u".kvdwg", u"drawings", u"Korvane", u"Korvane v8 drawings (.kvdwg)", DTF_NEWOK},
    {kDrawingHandler, u".kv7", u"drawings", u"Korvane", u"Korvane v7 drawings (.kv7)", DTF_NOSAVEAS},
    {kDrawingHandler, u".kvtpl", u"drawings", u"Korvane", u"Korvane templates (.kvtpl)", DTF_NEWOK | DTF_NOOPEN},
    {kImageHandler, u".png", u"images", u"Picture", u"PNG images (.png)", 0},
};

} // namespace

class DocFilterList : public KvCoreFixture {};

// Each entry is a label line and its pattern. The leading digit is the depth: 0 for categories and
// lone types, 1 for an application, 2 for types under it. Types come in order of their names, and
// each header's pattern joins its types' patterns in the same order.
TEST_F(DocFilterList, TypesAreGroupedUnderHeadersExceptInTheNewList)
{
    const struct {
        const char* what;
        std::vector<MSGS_DMgrRegisterDocType> types;
        uint32_t kind;
        IMObject* handler;
        Lines lines;
    } cases[] = {
        {"open: one category of two types, one category of one", kTypes, FDLG_OPEN, nullptr,
         {u"0-All Files", u"*.*",
          u"0+All drawings", u"*.kv7;*.kvdwg",
          u"1+All Korvane drawings", u"*.kv7;*.kvdwg",
          u"2+Korvane v7 drawings (.kv7)", u"*.kv7",
          u"2+Korvane v8 drawings (.kvdwg)", u"*.kvdwg",
          u"0+PNG images (.png)", u"*.png"}},
        {"new: only the types offered, never a header", kTypes, FDLG_NEW, nullptr,
         {u"0-All Files", u"*.*",
          u"0+Korvane templates (.kvtpl)", u"*.kvtpl",
          u"0+Korvane v8 drawings (.kvdwg)", u"*.kvdwg"}},
        {"save as: the handler's own types, no all-files pair", kTypes, FDLG_SAVEAS, kDrawingHandler,
         {u"0+All drawings", u"*.kvtpl;*.kvdwg",
          u"1+All Korvane drawings", u"*.kvtpl;*.kvdwg",
          u"2+Korvane templates (.kvtpl)", u"*.kvtpl",
          u"2+Korvane v8 drawings (.kvdwg)", u"*.kvdwg"}},
        {"rename: every type", {kTypes[0], kTypes[3]}, FDLG_RENAME, nullptr,
         {u"0-All Files", u"*.*",
          u"0+Korvane v8 drawings (.kvdwg)", u"*.kvdwg",
          u"0+PNG images (.png)", u"*.png"}},
        {"one application in two categories",
         {{kImageHandler, u".a", u"pictures", u"Tool", u"A", 0},
          {kImageHandler, u".b", u"pictures", u"Tool", u"B", 0},
          {kImageHandler, u".c", u"sheets", u"Tool", u"C", 0},
          {kImageHandler, u".d", u"sheets", u"Tool", u"D", 0}},
         FDLG_SWITCH, nullptr,
         {u"0-All Files", u"*.*",
          u"0+All pictures", u"*.a;*.b", u"1+All Tool pictures", u"*.a;*.b", u"2+A", u"*.a", u"2+B", u"*.b",
          // the application group closes with its category and opens again
          // only where the application changes
          u"0+All sheets", u"*.c;*.d", u"1+C", u"*.c", u"1+D", u"*.d"}},
        {"no category and no application", {{kImageHandler, u".x", nullptr, nullptr, u"X", 0},
                                            {kImageHandler, u".y", nullptr, nullptr, u"Y", 0}},
         FDLG_OPEN, nullptr, {u"0-All Files", u"*.*", u"0+X", u"*.x", u"0+Y", u"*.y"}},
        {"nothing registered", {}, FDLG_OPEN, nullptr, {u"0-All Files", u"*.*"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the label of the all-files line, which save as leaves out.
        EXPECT_EQ(DocFilters::Build(c.types, c.kind, c.handler, u"0-All Files"), c.lines);
    }
}
