// The drawing document's files: new drawings, opening files and templates,
// saving (plain, under a new name, quiet), and the question on closing the
// last view of a changed drawing, against a file reader and writer double.
#include "../support/KvwDocWorkFixture.h"

#include <drawkit/cmd/ExitQuery.h>

#include <KvCutShortSave.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// An empty subclass: every test below runs on KvwDocWorkFixture's document, view list,
// document-manager recorder and file doubles, under a suite name of its own.
class KvwDocFiles : public KvwDocWorkFixture {};

// Turns each UTF-16 unit into one char, so the ASCII names used here come out unchanged; it only
// labels SCOPED_TRACE output.
std::string NarrowName(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

} // namespace

// The extension sets the new drawing's file version: .kvdwg gives 49, .kv7 gives 25 and .kvw gives
// 24.
TEST_F(KvwDocFiles, ANewDrawingHasItsTablesCommonSheetAndOneViewAndIsNotModified)
{
    const struct {
        const char16_t* name;
        uint32_t version;
    } cases[] = {{u"/d/plan.kvdwg", 49}, {u"/d/plan.kv7", 25}, {u"/d/plan.kvw", 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowName(c.name));
        // A fresh fixture for each case, so the call counters, opened views and plugin recorder
        // hold only this case's traffic; gtest's own SetUp and TearDown still bracket the whole
        // test.
        TearDown();
        SetUp();
        // The drawing is marked modified before InitNew, so the later EXPECT_FALSE shows that
        // InitNew clears the flag rather than just leaving it unset.
        doc->Msg(MSG_DocSetModified, nullptr);
        MSGS_DMgrTypeNew req{c.name, nullptr};
        doc->Msg(MSG_DocInitNew, &req);
        EXPECT_EQ(Name(), c.name);
        EXPECT_EQ(FileVersion(), c.version);
        EXPECT_FALSE(Modified());
        // The file double counts how often default tables are made; a new drawing makes them once.
        EXPECT_EQ(KvwCalls().defaultTables, 1);
        ASSERT_NE(doc->CommonSheet(), nullptr);
        EXPECT_NE(MsgU32(doc->CommonSheet()->Msg(MSG_DbId, nullptr)), 0u);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].kind, 1u);
        // The one view opens with kind 1, with both the menu-bar and pass-kind options, on this
        // document.
        EXPECT_EQ(opened[0].options, uint32_t{DOVW_MENUBAR | DOVW_PASSKIND});
        EXPECT_EQ(opened[0].document, doc);
        EXPECT_EQ(ViewCount(), 1u);
        // The plugin recorder sees MSG_DbSendAll exactly once for the new drawing.
        EXPECT_EQ(plugins.Count(MSG_DbSendAll), 1);
    }
}

TEST_F(KvwDocFiles, AHiddenNewDrawingOpensNoView)
{
    // This message takes the name itself as its parameter, not a request struct; the const_cast
    // only fits the void* of Msg.
    doc->Msg(MSG_DocInitNewHidden, const_cast<char16_t*>(u"/d/h.kvdwg"));
    EXPECT_EQ(Name(), u"/d/h.kvdwg");
    EXPECT_NE(doc->CommonSheet(), nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ViewCount(), 0u);
}

TEST_F(KvwDocFiles, AFileThatIsReadOpensOneViewAndOneThatIsNotOpensNone)
{
    // A last field of 0 marks an ordinary Open, not one from Create New; a successful Open answers
    // 1 and opens a view of kind 9.
    MSGS_DMgrTypeOpen open{u"/d/plan.kvdwg", nullptr, 0};
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocOpen, &open)), 1u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, 9u);
    EXPECT_EQ(ViewCount(), 1u);
    EXPECT_EQ(Name(), u"/d/plan.kvdwg");

    TearDown();
    // The fixture is fresh again and the reader double now answers false, so the second Open
    // starts with no views.
    SetUp();
    KvwCalls().readAnswer = false;
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocOpen, &open)), 0u);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ViewCount(), 0u);
}

// A save that was killed left its temporary file beside the drawing:
// opening the drawing takes it away, and nothing else (a save still
// writing, another drawing's, a name that is no temporary one). A drawing
// that cannot be read leaves everything.
TEST_F(KvwDocFiles, OpeningADrawingRemovesTheTemporaryFilesOfItsSavesThatWereKilled)
{
    namespace fs = std::filesystem;
    // The same directory layout is tried with a read that succeeds and with one that fails; each
    // pass builds and removes its own directory.
    for (bool read : {true, false}) {
        SCOPED_TRACE(read ? "read" : "not read");
        TearDown();
        SetUp();
        KvwCalls().readAnswer = read;
        // mkdtemp replaces the trailing Xs in place, so the string's writable buffer holds the
        // real directory name afterwards and its length does not change.
        std::string dir = (fs::temp_directory_path() / "kvleftoversXXXXXX").string();
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
        std::ofstream(dir + "/plan.kvdwg") << "drawing";
        std::ofstream(dir + "/other.$$$ab12CD") << "another drawing's";
        std::ofstream(dir + "/plan.$$$notes") << "no temporary name";
        int killedReady = 0;
        // StartCutShortSave returns a process id and sets the ready flag once that save holds its
        // temporary file; ending this one before the Open leaves its file behind as a killed
        // save's.
        const pid_t killed = StartCutShortSave(dir + "/plan.$$$Kill3d", &killedReady);
        ASSERT_GT(killed, 0);
        ASSERT_TRUE(killedReady);
        EndCutShortSave(killed);
        int liveReady = 0;
        // This save is ended only after the Open, so its file belongs to a save that is still
        // writing while the drawing opens, and it must survive.
        const pid_t live = StartCutShortSave(dir + "/plan.$$$Live42", &liveReady);
        ASSERT_GT(live, 0);
        ASSERT_TRUE(liveReady);

        const std::string path = dir + "/plan.kvdwg";
        const std::u16string name(path.begin(), path.end());
        MSGS_DMgrTypeOpen open{name.c_str(), nullptr, 0};
        EXPECT_EQ(MsgU32(doc->Msg(MSG_DocOpen, &open)), read ? 1u : 0u);
        EndCutShortSave(live);

        std::set<std::string> left;
        for (const auto& e : fs::directory_iterator(dir))
            left.insert(e.path().filename().string());
        // Only the killed save's file may go: the drawing itself, another stem's temporary file,
        // the $$$notes name and the live save's file all stay.
        std::set<std::string> expected{"plan.kvdwg", "other.$$$ab12CD", "plan.$$$notes", "plan.$$$Live42"};
        // An Open that fails to read also leaves the killed save's file.
        if (!read)
            expected.insert("plan.$$$Kill3d");
        EXPECT_EQ(left, expected);
        // Removes the directory with whatever is left in it, so the next pass starts clean.
        fs::remove_all(dir);
    }
}

TEST_F(KvwDocFiles, ATemplateFromCreateNewIsNamedAsADrawingAndFromOpenOffersSaveAs)
{
    // A template opened from Create New takes its kind's drawing extension, ignoring case (.KT7
    // becomes .kv7). Opened with Open, it keeps its name and the drawing name is offered through
    // Save As. A plain drawing is never renamed.
    const struct {
        const char16_t* name;
        uint8_t fromNew;
        const char16_t* finalName;
        const char16_t* offered;   // the Save As proposal, or null
    } cases[] = {
        {u"/d/a.kvtpl", 1, u"/d/a.kvdwg", nullptr},
        {u"/d/a.kvtpl", 0, u"/d/a.kvtpl", u"/d/a.kvdwg"},
        {u"/d/a.KT7", 1, u"/d/a.kv7", nullptr},
        {u"/d/a.kt7", 0, u"/d/a.kt7", u"/d/a.kv7"},
        {u"/d/a.kvdwg", 1, u"/d/a.kvdwg", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowName(c.name) + (c.fromNew ? " from Create New" : " from Open"));
        TearDown();
        SetUp();
        std::u16string offered;
        // The hook catches the Save As proposal the document sends its manager; offered stays
        // empty when none comes, which the empty-string comparison below relies on.
        docMgr.hook = [&offered](uint32_t id, void* parm, void**) {
            if (id == MSG_DMgrSaveAs)
                offered = static_cast<const char16_t*>(parm);
            return false;
        };
        MSGS_DMgrTypeOpen open{c.name, nullptr, c.fromNew};
        EXPECT_EQ(MsgU32(doc->Msg(MSG_DocOpen, &open)), 1u);
        EXPECT_EQ(Name(), c.finalName);
        EXPECT_EQ(offered, c.offered ? c.offered : u"");
        EXPECT_EQ(docMgr.Count(MSG_DMgrSaveAs), c.offered ? 1 : 0);
    }
}

TEST_F(KvwDocFiles, ATemplateThatCannotBeReadMakesNoDrawingAndSavesNothing)
{
    // With the reader refusing, the template message answers 0 and neither writes nor opens a
    // view.
    KvwCalls().readAnswer = false;
    MSGS_DocNewFromTemplate req{u"/d/t.kvtpl", u"/d/n.kvdwg", nullptr};
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocNewFromTemplate, &req)), 0u);
    EXPECT_TRUE(KvwCalls().writes.empty());
    EXPECT_TRUE(opened.empty());

    KvwCalls().readAnswer = true;
    // Once the template reads, the new drawing is written once under the requested name, takes
    // that name and gets one view.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocNewFromTemplate, &req)), 1u);
    ASSERT_EQ(KvwCalls().writes.size(), 1u);
    EXPECT_EQ(KvwCalls().writes[0].name, u"/d/n.kvdwg");
    EXPECT_EQ(Name(), u"/d/n.kvdwg");
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(KvwDocFiles, SaveWritesAtTheVersionOfTheNameAndANewDrawingAsksForItsNameFirst)
{
    MSGS_DMgrTypeNew req{u"/d/Untitled.kvdwg", nullptr};
    doc->Msg(MSG_DocInitNew, &req);
    doc->Msg(MSG_DocSetModified, nullptr);
    doc->Msg(MSG_DocSave, nullptr);
    // A new drawing has no file yet, so Save asks the document manager for a name once and writes
    // nothing; the drawing stays modified.
    EXPECT_TRUE(KvwCalls().writes.empty());
    EXPECT_EQ(docMgr.Count(MSG_DMgrSaveAs), 1);
    EXPECT_TRUE(Modified());

    const struct {
        const char16_t* name;
        uint32_t version;
    } cases[] = {{u"/d/plan.kvdwg", 49}, {u"/d/plan.ksc", 25}, {u"/d/plan.kv7", 25}, {u"/d/plan.bak", 24}};
    // Each Save As writes at the target extension's version (.kvdwg 49, .ksc and .kv7 25, .bak
    // 24), is not quiet, renames the drawing and clears the modified flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowName(c.name));
        // The writes are cleared for each case so writes[0] is this case's write; the drawing is
        // not marked modified between cases and is written anyway.
        KvwCalls().writes.clear();
        doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(c.name));
        ASSERT_EQ(KvwCalls().writes.size(), 1u);
        EXPECT_EQ(KvwCalls().writes[0].name, c.name);
        EXPECT_EQ(KvwCalls().writes[0].version, c.version);
        EXPECT_FALSE(KvwCalls().writes[0].quiet);
        EXPECT_EQ(Name(), c.name);
        EXPECT_FALSE(Modified());
    }
    // Once written, Save writes under the drawing's own name.
    KvwCalls().writes.clear();
    // The last case left the name /d/plan.bak, so a plain Save now writes there rather than asking
    // for a name.
    doc->Msg(MSG_DocSave, nullptr);
    ASSERT_EQ(KvwCalls().writes.size(), 1u);
    EXPECT_EQ(KvwCalls().writes[0].name, u"/d/plan.bak");
}

TEST_F(KvwDocFiles, AFailedWriteKeepsTheNameTheModifiedFlagAndTheBackupState)
{
    Opened(u"/d/plan.kvdwg");
    // The prior-copy flag starts false, so any later true comes from a save under a new name.
    doc->SetPriorCopyPending(false);
    doc->Msg(MSG_DocSetModified, nullptr);
    KvwCalls().writeAnswer = false;
    // A refused Save As leaves the name, the modified flag and the prior-copy flag as they were.
    doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(u"/d/other.kvdwg"));
    EXPECT_EQ(Name(), u"/d/plan.kvdwg");
    EXPECT_TRUE(Modified());
    EXPECT_FALSE(doc->PriorCopyPending());
    doc->Msg(MSG_DocSave, nullptr);
    EXPECT_TRUE(Modified());

    // A write under a new name that succeeds keeps a prior copy at the next
    // save of that name; saving again under the same name does not.
    KvwCalls().writeAnswer = true;
    // A successful Save under the drawing's own name leaves the prior-copy flag false.
    doc->Msg(MSG_DocSave, nullptr);
    EXPECT_FALSE(doc->PriorCopyPending());
    // A successful Save As to another name sets the flag for the next save of that name.
    doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(u"/d/other.kvdwg"));
    EXPECT_EQ(Name(), u"/d/other.kvdwg");
    EXPECT_TRUE(doc->PriorCopyPending());
}

TEST_F(KvwDocFiles, SaveAnswersWhetherTheFileNowHoldsTheDrawing)
{
    MSGS_DMgrTypeNew req{u"/d/Untitled.kvdwg", nullptr};
    doc->Msg(MSG_DocInitNew, &req);
    EXPECT_FALSE(MsgBool(doc->Msg(MSG_DocSave, nullptr))) << "a new drawing only asks for its name";

    Opened(u"/d/plan.kvdwg");
    // Save answers false both when it only asks for a name and when the write is refused; it
    // answers true only after a write that succeeds.
    KvwCalls().writeAnswer = false;
    EXPECT_FALSE(MsgBool(doc->Msg(MSG_DocSave, nullptr)));
    KvwCalls().writeAnswer = true;
    EXPECT_TRUE(MsgBool(doc->Msg(MSG_DocSave, nullptr)));
}

TEST_F(KvwDocFiles, TheQuietSaveSkipsBackupCopiesAndUnchangedDrawingsAndLeavesTheFlagSet)
{
    // A .prior part before the extension, in any case, marks a backup copy that is never written;
    // a stem that is only prior is written like any other name; an unchanged drawing is not
    // written.
    const struct {
        const char16_t* name;
        bool modified;
        int writes;
        uint32_t version;
    } cases[] = {
        {u"/d/plan.kvdwg", true, 1, 49},        {u"/d/plan.kvdwg", false, 0, 0},
        {u"/d/plan.prior.kvdwg", true, 0, 0},   {u"/d/plan.PRIOR.kv7", true, 0, 0},
        {u"/d/plan.kv7", true, 1, 25},          {u"/d/plan.kvw", true, 1, 24},
        {u"/d/prior.kvdwg", true, 1, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowName(c.name));
        TearDown();
        SetUp();
        Opened(c.name);
        if (c.modified)
            doc->Msg(MSG_DocSetModified, nullptr);
        doc->Msg(MSG_DocSaveIfModified, nullptr);
        ASSERT_EQ(int(KvwCalls().writes.size()), c.writes);
        // Any quiet write carries the quiet flag and the extension's version.
        if (c.writes) {
            EXPECT_EQ(KvwCalls().writes[0].version, c.version);
            EXPECT_TRUE(KvwCalls().writes[0].quiet);
        }
        // The quiet flag is down again once the message returns, whether or not anything was
        // written.
        EXPECT_FALSE(doc->QuietSave());
        // The modified flag is unchanged: a quiet write leaves it set, and an unchanged drawing
        // stays unchanged.
        EXPECT_EQ(Modified(), c.modified);
    }
}

TEST_F(KvwDocFiles, OnlyTheLastViewOfAChangedDrawingAsks)
{
    Opened(u"/d/plan.kvdwg");
    // An unchanged drawing answers 0 and asks nothing; once it is changed, its only view asks (1).
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocQueryClose, nullptr)), 0u);
    doc->Msg(MSG_DocSetModified, nullptr);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocQueryClose, nullptr)), 1u);
    MSGS_DocShowView second{nullptr, 9, nullptr};
    doc->Msg(MSG_DocShowView, &second);
    EXPECT_EQ(ViewCount(), 2u);
    // A second view of kind 9 means this close is not the last one, so no question is asked.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocQueryClose, nullptr)), 0u);
}

TEST_F(KvwDocFiles, TheAnswerToTheQuestionSavesDiscardsOrKeepsTheDrawingOpen)
{
    // Save, labelled BUTTON130 here, on the last drawing writes and runs EXIT; and Discard runs
    // QUIT;. With other drawings open, the document closes through the manager instead. A failed
    // save, a closed question or Enter leaves the drawing open and changed.
    const struct {
        const char* what;
        uint32_t code;
        bool writeWorks;
        int32_t viewed;
        int writes;
        bool modifiedAfter;
        const char16_t* script;   // null: none runs
        int closes;
    } cases[] = {
        {"Save, last drawing", DLGASK_BUTTON130, true, 1, 1, false, u"EXIT;", 0},
        {"Save that fails", DLGASK_BUTTON130, false, 1, 1, true, nullptr, 0},
        {"Save, other drawings open", DLGASK_BUTTON130, true, 2, 1, false, nullptr, 1},
        {"Discard, last drawing", DLGASK_BUTTON120, true, 1, 0, false, u"QUIT;", 0},
        {"Discard, other drawings open", DLGASK_BUTTON120, true, 3, 0, false, nullptr, 1},
        {"question closed", DLGASK_CLOSED, true, 1, 0, true, nullptr, 0},
        {"Enter", DLGASK_ENTER, true, 1, 0, true, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Opened(u"/d/plan.kvdwg");
        doc->Msg(MSG_DocSetModified, nullptr);
        KvwCalls().writeAnswer = c.writeWorks;
        // The fixture's count of drawings with views; 1 makes this the last one open.
        viewedDocs = c.viewed;
        MSGS_DlgAskResult answer{c.code, nullptr, nullptr};
        doc->Msg(MSG_DlgAskResult, &answer);
        EXPECT_EQ(int(KvwCalls().writes.size()), c.writes);
        EXPECT_EQ(Modified(), c.modifiedAfter);
        ASSERT_EQ(ran.size(), c.script ? 1u : 0u);
        if (c.script) {
            EXPECT_EQ(ran[0], c.script);
        }
        // A close request goes to the document manager only when other drawings stay open.
        EXPECT_EQ(docMgr.Count(MSG_DMgrClose), c.closes);
    }
}

// A drawing read from a file the user may not write: Save in the question
// offers another name instead of a write that must fail, and the drawing
// stays open and changed until it is saved there; the question's close box
// keeps it open and changed; under its own name it is still refused.
TEST_F(KvwDocFiles, SaveInTheQuestionOffersAnotherNameForAFileThatMayNotBeWritten)
{
    // mkdtemp fills in the Xs of the array; the file inside is then made readable by all and
    // writable by none.
    char folderTemplate[] = "/tmp/kvwroXXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder(folderTemplate);
    const std::string file = folder + "/plan.kvdwg";
    std::ofstream(file) << "x";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const std::u16string path(file.begin(), file.end());
    // "/plan.kvdwg" is 11 units long, so cutting 11 units from the end leaves the folder, and
    // other becomes folder/copy.kvdwg beside the file.
    const std::u16string other = path.substr(0, path.size() - 11) + u"/copy.kvdwg";
    const struct {
        const char* what;
        uint32_t code;
        int offers;   // Save As dialogs started
    } cases[] = {
        {"Save", DLGASK_BUTTON130, 1},
        {"the close box", DLGASK_CLOSED, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Set before Opened so the drawing from the unwritable file comes up read-only, as the
        // ASSERT requires.
        KvwCalls().refuseReadOnly = true;
        Opened(path.c_str());
        ASSERT_TRUE(doc->ReadOnly());
        doc->Msg(MSG_DocSetModified, nullptr);
        MSGS_DlgAskResult answer{c.code, nullptr, nullptr};
        // Neither answer writes, runs a script or closes; only Save offers another name, and only
        // once.
        doc->Msg(MSG_DlgAskResult, &answer);
        EXPECT_TRUE(KvwCalls().writes.empty());
        EXPECT_EQ(docMgr.Count(MSG_DMgrSaveAs), c.offers);
        EXPECT_TRUE(Modified());
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(docMgr.Count(MSG_DMgrClose), 0);
    }

    // Under its own name the writer refuses it; under another it is written
    // and is an ordinary drawing from then on.
    doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(path.c_str()));
    // Save As under its own path still reaches the writer once, flagged read-only, and leaves the
    // drawing read-only and changed.
    ASSERT_EQ(KvwCalls().writes.size(), 1u);
    EXPECT_TRUE(KvwCalls().writes[0].readOnly);
    EXPECT_TRUE(doc->ReadOnly());
    EXPECT_TRUE(Modified());
    // A refused write to the other name is the second write, and it changes nothing.
    KvwCalls().writeAnswer = false;
    doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(other.c_str()));
    EXPECT_TRUE(doc->ReadOnly()) << "a failed write elsewhere leaves it as it was";
    KvwCalls().writeAnswer = true;
    doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(other.c_str()));
    // There are three writes by now: the own name, the refused other name and this successful one,
    // which is not flagged read-only and leaves the drawing ordinary and saved.
    ASSERT_EQ(KvwCalls().writes.size(), 3u);
    EXPECT_FALSE(KvwCalls().writes[2].readOnly);
    EXPECT_EQ(Name(), other);
    EXPECT_FALSE(doc->ReadOnly());
    EXPECT_FALSE(Modified());

    // A drawing made read-only on purpose stays so under any name.
    doc->Msg(MSG_DocSetReadOnly, MsgParmBool(true));
    // After MSG_DocSetReadOnly, a Save As to a third name is still written flagged read-only, and
    // the name stays the other one.
    doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(u"/d/third.kvdwg"));
    EXPECT_TRUE(KvwCalls().writes.back().readOnly);
    EXPECT_EQ(Name(), other);
    // The folder goes with its read-only file; removing an entry needs write permission on the
    // folder, not on the file.
    std::filesystem::remove_all(folder);
}

// When the program ends, the quiet save has run before the question: a
// drawing still changed could not be saved quietly and asks whatever its
// views; an answer that settles it runs EXIT again, whatever else is open.
TEST_F(KvwDocFiles, AtExitAChangedDrawingAsksWhateverItsViewsAndItsAnswerRunsExitAgain)
{
    // An unchanged drawing does not ask at exit; a changed one asks even with two views. Save and
    // Discard both run EXIT; again, while a failed save or a closed question runs nothing and
    // stays changed.
    const struct {
        const char* what;
        bool modified;
        bool secondView;
        uint32_t code;             // the answer, when asked
        bool writeWorks;
        bool asks;
        const char16_t* script;    // null: none runs
        bool modifiedAfter;
    } cases[] = {
        {"unchanged", false, false, 0, true, false, nullptr, false},
        {"changed, one view, Save", true, false, DLGASK_BUTTON130, true, true, u"EXIT;", false},
        {"changed, two views, Save", true, true, DLGASK_BUTTON130, true, true, u"EXIT;", false},
        {"changed, Save that fails", true, false, DLGASK_BUTTON130, false, true, nullptr, true},
        {"changed, two views, Discard", true, true, DLGASK_BUTTON120, true, true, u"EXIT;", false},
        {"changed, question closed", true, false, DLGASK_CLOSED, true, true, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Opened(u"/d/plan.kvdwg");
        if (c.secondView) {
            MSGS_DocShowView second{nullptr, 9, nullptr};
            doc->Msg(MSG_DocShowView, &second);
        }
        if (c.modified)
            doc->Msg(MSG_DocSetModified, nullptr);
        viewedDocs = 2;   // other drawings open: the window rule would close this one
        KvwCalls().writeAnswer = c.writeWorks;
        // Passing DOCQUERY_EXIT selects the exit rule instead of the window rule.
        EXPECT_EQ(MsgU32(doc->Msg(MSG_DocQueryClose, MsgParm(DOCQUERY_EXIT))), c.asks ? 1u : 0u);
        if (!c.asks)
            continue;
        MSGS_DlgAskResult answer{c.code, nullptr, nullptr};
        doc->Msg(MSG_DlgAskResult, &answer);
        EXPECT_EQ(Modified(), c.modifiedAfter);
        ASSERT_EQ(ran.size(), c.script ? 1u : 0u);
        if (c.script) {
            EXPECT_EQ(ran[0], c.script);
        }
        // Even with viewedDocs at 2, no answer at exit closes the drawing through the manager.
        EXPECT_EQ(docMgr.Count(MSG_DMgrClose), 0);
        // The next window close asks by the window rule again.
        if (!c.secondView && c.modifiedAfter) {
            ran.clear();
            // With one view and still changed, a plain close asks again; Discard then takes the
            // window rule's path and, with other drawings open, closes once through the manager.
            EXPECT_EQ(MsgU32(doc->Msg(MSG_DocQueryClose, nullptr)), 1u);
            MSGS_DlgAskResult discard{DLGASK_BUTTON120, nullptr, nullptr};
            doc->Msg(MSG_DlgAskResult, &discard);
            EXPECT_EQ(docMgr.Count(MSG_DMgrClose), 1);
        }
    }
}

TEST_F(KvwDocFiles, TheWorkPathReplacesTheFileNameAndKeepsTheExtension)
{
    // The file part of the name becomes work and the extension stays; a bare name with no folder
    // or extension becomes plain work.
    const struct {
        const char16_t* name;
        const char16_t* work;
    } cases[] = {{u"/a/plan.kvdwg", u"/a/work.kvdwg"}, {u"/a/b/plan.kv7", u"/a/b/work.kv7"}, {u"plan", u"work"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowName(c.name));
        doc->DocSetName(c.name);
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(doc->Msg(MSG_DocGetWorkPath, nullptr))), c.work);
    }
}

// File > Desktop Shortcut: a drawing with a file gets its shortcut and the
// command line names it; one never saved gets none, and the command line
// says to save it first.
TEST_F(KvwDocFiles, ADesktopShortcutIsMadeOnlyForADrawingWithAFileAndTheUserIsTold)
{
    // Recorders stand in for the window and command managers; the loop has only EXPECT checks, so
    // the originals are always put back at the end.
    KvwRecorder winMgr, cmdMgr;
    IMObject* savedWinMgr = pgp[hWinMgr];
    IMObject* savedCmdMgr = pgp[hCmdMgr];
    pgp[hWinMgr] = &winMgr;
    pgp[hCmdMgr] = &cmdMgr;
    // A real file, so the saved case names one that exists; the never-saved name points into a
    // folder that is never created.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kv_shortcut_plan.kvdwg";
    std::ofstream(file) << "drawing";
    const std::string path = file.string();
    const struct {
        const char* what;
        std::u16string name;
        int shortcuts;
    } cases[] = {
        {"saved", std::u16string(path.begin(), path.end()), 1},
        {"never saved", u"/nowhere/Untitled.kvdwg", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        winMgr.got.clear();
        cmdMgr.got.clear();
        doc->DocSetName(c.name.c_str());
        doc->Msg(MSG_DocDesktopShortcut, nullptr);
        // A shortcut request reaches the window manager only for the saved name; the command line
        // gets exactly one message either way.
        EXPECT_EQ(winMgr.Count(MSG_WinMgrDesktopShortcut), c.shortcuts);
        EXPECT_EQ(cmdMgr.Count(MSG_CmdMgrShowMsg), 1) << "the user is not told";
    }
    std::filesystem::remove(file);
    pgp[hWinMgr] = savedWinMgr;
    pgp[hCmdMgr] = savedCmdMgr;
}
