// The framework's file dialog over a temporary folder tree on the headless
// display: how typed and chosen names become the one outcome posted to the
// asker, the file types, the folder controls' notices, and the system
// dialog's calling convention around it.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"
#include "panekit/dialogs/FileDialogs.h"

namespace {

// Checks the framework's file dialog over a temporary tree holding sub/, a.png, b.kvdwg and c.txt.
// The fixture registers keyword makers so each layout builds a ComboDouble as type list and a real
// folder list that is recorded, which lets NewestOwner reach a dialog the test did not make
// directly. Helpers send the dialog the notices its controls would: Enter in the name field,
// button presses, a type change, a chosen file or folder. Outcomes are posted, so checks follow
// Deliver; FileDlgAsker keeps each result and cancel with the dialog type. The ids below are the
// layout's control ids.
constexpr uint32_t kEditId = 1210;
constexpr uint32_t kTypeComboId = 1220;
constexpr uint32_t kFilePathId = 1230;
constexpr uint32_t kFileListId = 1240;
constexpr uint32_t kDoThisId = 1298;
constexpr uint32_t kFileCancelId = 1299;

// Two types: every file, and drawings.
const char16_t kFileFilters[] = u"0-All Files\0*.*\0" u"0+Drawings\0*.kvdwg\0" u"1+Pictures\0*.png;*.jpg\0";

// Keeps every outcome posted to it.
class FileDlgAsker : public IMObject {
public:
    struct Outcome {
        uint32_t msg;
        uint32_t type;
        std::u16string path;
        IMObject* document;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgFileResult) {
            auto* r = static_cast<MSGS_DlgFileResult*>(parm);
            // A result keeps the dialog type, the path as its own string, and the document it
            // names.
            outcomes.push_back(Outcome{id, r->type, r->path, r->document});
        } else if (id == MSG_DlgFileCancel) {
            // A cancel carries the dialog type as its parameter.
            outcomes.push_back(Outcome{id, MsgU32(parm), u"", nullptr});
        }
        return nullptr;
    }
    std::vector<Outcome> outcomes;
};

// Answers the extension a document gives typed names.
class FileDlgDocDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        // Every other message gets null.
        return id == MSG_DocGetDefaultExt ? const_cast<char16_t*>(u".kvdwg") : nullptr;
    }
};

// Stands in for the combo box of the layout: it keeps its items and the
// current one.
class ComboDouble : public CControl {
public:
    ComboDouble(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CControl(parent, id) { m_loc = loc; }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // Clearing forgets the items and sets current to -1, meaning no item is selected.
        case MSG_TreeClear: items.clear(); current = -1; return nullptr;
        // texts holds each item's text as its own string for the tests to compare.
        case MSG_TreeAddItem: items.push_back(*static_cast<MSGS_TreeItem*>(parm)); texts.emplace_back(items.back().text); return nullptr;
        case MSG_TreeSetCurSel: current = MsgI32(parm); return nullptr;
        case MSG_TreeGetCurSel: return MsgResult(current);
        case MSG_TreeGetItemData: {
            const uint32_t i = MsgU32(parm);
            // Item data by index, null past the end.
            return i < items.size() ? MsgParm(items[i].data) : nullptr;
        }
        }
        return CControl::Msg(id, parm);
    }
    std::vector<MSGS_TreeItem> items;
    std::vector<std::u16string> texts;
    int32_t current = -1;
};

IMObject* MakeComboDouble(const char16_t** cursor, IMObject** parentTop)
{
    const char16_t* c = *cursor;
    int32_t id = 0, height = 0;
    CTRLLOC loc{};
    // Reads id, location and height in that order; the cursor moves only when all three parse, and
    // a missing parent or bad template gives null.
    if (!parentTop || !*parentTop || !TplInt(&c, &id) || !TplLoc(&c, &loc) || !TplInt(&c, &height))
        return nullptr;
    *cursor = c;
    return new ComboDouble(*parentTop, uint32_t(id), loc);
}

// The folder list the newest layout made, through the list's own keyword
// maker: its parent is the newest dialog, whose notify target is the owner.
IMObject*& NewestList()
{
    // One pointer shared by every test; SetUp resets it.
    static IMObject* list = nullptr;
    return list;
}

IMObject* MakeRecordedDirList(const char16_t** cursor, IMObject** parentTop)
{
    // The real maker builds the list, so the dialog gets a working folder list; only the pointer
    // is kept.
    IMObject* list = MakeDirListCtl(cursor, parentTop);
    NewestList() = list;
    return list;
}

// The owner of the newest dialog with a folder list, or null.
IDialog* NewestOwner()
{
    auto* list = static_cast<IDbObject*>(NewestList());
    IDbObject* dlg = list ? list->DbParent() : nullptr;
    // The list's parent dialog has the IDialog owner as its notify target; null when no list was
    // recorded.
    return dlg ? static_cast<IDialog*>(static_cast<IMObject*>(dlg->Msg(MSG_CtlGetNotify, nullptr))) : nullptr;
}

std::u16string FileU16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

} // namespace

class FileDialog : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(CTLTYPE_COMBOBOX, u"COMBOBOX", MakeComboDouble);
        GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(CTLTYPE_DIRLIST, u"DIRLIST", MakeRecordedDirList);
        // Reset so NewestOwner cannot reach a dialog from an earlier test.
        NewestList() = nullptr;
        std::string tmpl = (std::filesystem::temp_directory_path() / "kvfiledlg.XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the template in place, so it needs the string's writable
        // buffer.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        std::filesystem::create_directories(root + "/sub");
        for (const char* f : {"a.png", "b.kvdwg", "c.txt"})
            std::ofstream(root + "/" + f) << "x";
        // Set before any dialog opens, so results carry this document.
        pgp[hCurDoc] = &currentDoc;
    }
    void TearDown() override
    {
        // Cleared before the base teardown, which may still end open dialogs.
        pgp[hCurDoc] = nullptr;
        WinFixture::TearDown();
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing during teardown.
        std::filesystem::remove_all(root, ec);
    }
    // The trailing slash matches how the dialog shows folders.
    std::u16string Root() const { return FileU16(root) + u"/"; }
    void Deliver() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    IDialog* Open(FDLGTYPE type, IMObject* doc = nullptr, int32_t* index = nullptr)
    {
        const std::u16string start = Root() + u"c.txt";
        // size + 1 copies the terminator as well.
        std::char_traits<char16_t>::copy(path, start.c_str(), start.size() + 1);
        // The dialog writes the chosen name back into path, which holds kFileDlgPathMax
        // characters.
        IDialog* dlg = MakeDlgFileName(&asker, kFileFilters, path, nullptr, type, index, doc);
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    IMObject* Control(IDialog* dlg, uint32_t id)
    {
        IMObject* d = dlg->DlgGetCtl();
        return d ? static_cast<IMObject*>(d->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
    }
    void Type(IDialog* dlg, const char16_t* text)
    {
        MSGS_EditText m{text, Control(dlg, kEditId)};
        // MSG_EditEnter names the edit control, as the field does when Enter is pressed.
        dlg->Msg(MSG_EditEnter, &m);
    }
    void Button(IDialog* dlg, uint32_t id)
    {
        MSGS_BtnNotify n{id, Control(dlg, id), 0};
        // The notice names the button by id and by its control, as a real press does.
        dlg->Msg(MSG_BtnNotify, &n);
    }
    // The owner of the newest dialog, as the system form opens it.
    IDialog* NewestDialog() { return NewestOwner(); }
    const char16_t* ListFolder(IDialog* dlg)
    {
        return static_cast<const char16_t*>(Control(dlg, kFileListId)->Msg(MSG_DirListGetPath, nullptr));
    }

    std::string root;
    char16_t path[kFileDlgPathMax] = {};
    FileDlgAsker asker;
    FileDlgDocDouble currentDoc;
};

TEST_F(FileDialog, StartsFromThePathWithTheTypesCaptionAndTitle)
{
    int32_t index = 1;
    IDialog* dlg = Open(FDLG_SAVEAS, nullptr, &index);
    const auto* edit = static_cast<const char16_t*>(Control(dlg, kEditId)->Msg(MSG_EditGetText, nullptr));
    EXPECT_EQ(std::u16string(edit), u"c.txt");
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(Control(dlg, kFilePathId)->Msg(MSG_DirGetPath, nullptr))), Root());
    EXPECT_EQ(std::u16string(ListFolder(dlg)), Root());
    auto* combo = static_cast<ComboDouble*>(Control(dlg, kTypeComboId));
    ASSERT_EQ(combo->items.size(), 3u);
    EXPECT_EQ(combo->texts, (std::vector<std::u16string>{u"All Files", u"Drawings", u"Pictures"}));
    // Each filter's leading digit is its level and the sign its state: "0-" gives expanded 1, "0+"
    // expanded 0, "1+Pictures" level 1.
    EXPECT_EQ(combo->items[0].expanded, 1);
    EXPECT_EQ(combo->items[1].expanded, 0);
    EXPECT_EQ(combo->items[2].level, 1u);
    // The caller's index 1 preselects Drawings, and opening leaves the index as it was.
    EXPECT_EQ(combo->current, 1);
    EXPECT_EQ(index, 1);
    Button(dlg, kFileCancelId);
    Deliver();
    ASSERT_EQ(asker.outcomes.size(), 1u);
    EXPECT_EQ(asker.outcomes[0].msg, MSG_DlgFileCancel);
    // A cancel reports the dialog type it was opened with.
    EXPECT_EQ(asker.outcomes[0].type, uint32_t(FDLG_SAVEAS));
}

TEST_F(FileDialog, TypedNamesChooseFilterOrOpenFolders)
{
    FileDlgDocDouble doc;
    struct Case {
        const char16_t* typed;
        bool withDoc;
        int32_t type;               // the file type chosen first
        const char16_t* chosen;     // relative to the tree; null: nothing posted
        const char16_t* folder;     // the folder listed after, relative to the tree
    };
    // Worked: "plan" under "*.*" with a document takes the document's ".kvdwg"; without one,
    // Pictures takes its first pattern, ".png"; "*.*" alone adds nothing; a typed ending is kept;
    // the backslash becomes a slash.
    const Case cases[] = {
        {u"plan", true, 0, u"plan.kvdwg", u""},
        {u"plan", false, 2, u"plan.png", u""},
        {u"plan", false, 0, u"plan", u""},   // "*.*" adds no ending
        {u"plan.txt", true, 1, u"plan.txt", u""},
        {u"sub", false, 0, nullptr, u"sub/"},
        {u"sub\\new", false, 1, u"sub/new.kvdwg", u"sub/"},
        {u"", false, 0, nullptr, u""},
        {u"*.png", false, 0, nullptr, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        asker.outcomes.clear();
        int32_t index = c.type;
        // Each case opens a fresh dialog; a posted result ends it, otherwise Cancel ends it.
        IDialog* dlg = Open(FDLG_SAVEAS, c.withDoc ? &doc : nullptr, &index);
        Type(dlg, c.typed);
        Deliver();
        if (c.chosen) {
            ASSERT_EQ(asker.outcomes.size(), 1u);
            EXPECT_EQ(asker.outcomes[0].msg, MSG_DlgFileResult);
            EXPECT_EQ(asker.outcomes[0].type, uint32_t(FDLG_SAVEAS));
            EXPECT_EQ(asker.outcomes[0].path, Root() + c.chosen);
            // The outcome names the current document set in SetUp, not the one passed to Open.
            EXPECT_EQ(asker.outcomes[0].document, &currentDoc);
            // The chosen path is also written into the caller's buffer.
            EXPECT_EQ(std::u16string(path), Root() + c.chosen);
            continue;   // the dialog ended
        }
        EXPECT_TRUE(asker.outcomes.empty());
        // "sub" opens sub/; empty text and a wildcard leave the listed folder as it was.
        EXPECT_EQ(std::u16string(ListFolder(dlg)), Root() + c.folder);
        Button(dlg, kFileCancelId);
        Deliver();
        ASSERT_EQ(asker.outcomes.size(), 1u);
        EXPECT_EQ(asker.outcomes[0].msg, MSG_DlgFileCancel);
    }
}

TEST_F(FileDialog, AWildcardNameBecomesThePatternForTheNextName)
{
    IDialog* dlg = Open(FDLG_NEW);
    // The wildcard posts nothing but becomes the pattern, so the next name gets ".png" even with
    // no index.
    Type(dlg, u"*.png");
    Type(dlg, u"shot");
    Deliver();
    ASSERT_EQ(asker.outcomes.size(), 1u);
    EXPECT_EQ(asker.outcomes[0].path, Root() + u"shot.png");
}

TEST_F(FileDialog, ChoosingATypeSetsTheIndexAndTheEnding)
{
    int32_t index = 0;
    IDialog* dlg = Open(FDLG_SAVEAS, nullptr, &index);
    auto* combo = static_cast<ComboDouble*>(Control(dlg, kTypeComboId));
    // Set before the notice, since the dialog reads the choice from the combo's current item.
    combo->current = 2;
    MSGS_CtlNotify n{kTypeComboId, combo, 2};
    dlg->Msg(MSG_TreeSelChanged, &n);
    // The index is written through the caller's pointer, and the next name gets Pictures' first
    // ending.
    EXPECT_EQ(index, 2);
    Type(dlg, u"photo");
    Deliver();
    ASSERT_EQ(asker.outcomes.size(), 1u);
    EXPECT_EQ(asker.outcomes[0].path, Root() + u"photo.png");
}

TEST_F(FileDialog, AFileChosenInTheListIsTheResultAndOnlyOneOutcomeIsPosted)
{
    IDialog* dlg = Open(FDLG_OPEN);
    MSGS_DirListFileChosen chosen{u"b.kvdwg", 0, 0};
    // Choosing a file in the list gives the result and starts the end before anything is
    // delivered.
    dlg->Msg(MSG_DirListFileChosen, &chosen);
    // A second name before the end is delivered changes nothing.
    Type(dlg, u"c.txt");
    Deliver();
    ASSERT_EQ(asker.outcomes.size(), 1u);
    EXPECT_EQ(asker.outcomes[0].msg, MSG_DlgFileResult);
    EXPECT_EQ(asker.outcomes[0].type, uint32_t(FDLG_OPEN));
    EXPECT_EQ(asker.outcomes[0].path, Root() + u"b.kvdwg");
}

TEST_F(FileDialog, ClosingTheDialogPostsOneCancelUnlessTheAskerWasCleared)
{
    IDialog* dlg = Open(FDLG_RENAME);
    dlg->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);   // as the close box ends it
    Deliver();
    ASSERT_EQ(asker.outcomes.size(), 1u);
    EXPECT_EQ(asker.outcomes[0].msg, MSG_DlgFileCancel);
    EXPECT_EQ(asker.outcomes[0].type, uint32_t(FDLG_RENAME));

    asker.outcomes.clear();
    dlg = Open(FDLG_RENAME);
    // MSG_DlgSetAsker with null hands back the previous asker and clears it; afterwards even an
    // existing file posts nothing.
    EXPECT_EQ(dlg->Msg(MSG_DlgSetAsker, nullptr), &asker);
    Type(dlg, u"c.txt");
    Deliver();
    EXPECT_TRUE(asker.outcomes.empty());
}

TEST_F(FileDialog, ACallerThatLetGoKeepsItsBufferUntouched)
{
    // The caller lets go of the dialog and of its buffer (a command that
    // ends while its dialog is open): the name chosen afterwards is written
    // nowhere the caller owned.
    auto buffer = std::make_unique<char16_t[]>(kFileDlgPathMax);
    const std::u16string start = Root() + u"c.txt";
    std::char_traits<char16_t>::copy(buffer.get(), start.c_str(), start.size() + 1);
    IDialog* dlg = MakeDlgFileName(&asker, kFileFilters, buffer.get(), nullptr, FDLG_OPEN, nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    dlg->Msg(MSG_DlgSetAsker, nullptr);
    // Filled after the caller lets go, so any write by the dialog would replace the leading "###".
    std::fill_n(buffer.get(), kFileDlgPathMax, u'#');
    Type(dlg, u"b.kvdwg");
    Deliver();
    EXPECT_TRUE(asker.outcomes.empty());
    EXPECT_EQ(std::u16string(buffer.get(), 3), u"###");
}

TEST_F(FileDialog, APathLongerThanTheCallersBufferIsRefusedAndTheDialogStaysOpen)
{
    IDialog* dlg = Open(FDLG_SAVEAS);
    const std::u16string before(path);
    // kFileDlgPathMax characters plus ".txt" and the folder cannot fit the caller's buffer.
    const std::u16string longName(kFileDlgPathMax, u'n');
    Type(dlg, (longName + u".txt").c_str());
    Deliver();
    EXPECT_TRUE(asker.outcomes.empty());
    EXPECT_EQ(std::u16string(path), before);
    // The dialog keeps its control, so it is still open for another name.
    ASSERT_NE(dlg->DlgGetCtl(), nullptr);
    Type(dlg, u"short.txt");
    Deliver();
    ASSERT_EQ(asker.outcomes.size(), 1u);
    EXPECT_EQ(asker.outcomes[0].path, Root() + u"short.txt");
}

TEST_F(FileDialog, TheUpLevelNoticeListsThatFolderAndAnEmptyOneForgetsThePath)
{
    IDialog* dlg = Open(FDLG_OPEN);
    // The root's parent folder with a trailing slash.
    const std::u16string up = FileU16(std::filesystem::path(root).parent_path().string()) + u"/";
    dlg->Msg(MSG_DirSetPath, const_cast<char16_t*>(up.c_str()));
    EXPECT_EQ(std::u16string(ListFolder(dlg)), up);
    dlg->Msg(MSG_DirSetPath, const_cast<char16_t*>(u""));
    EXPECT_EQ(std::u16string(ListFolder(dlg)), u"");
    // An empty folder also empties the caller's buffer.
    EXPECT_EQ(path[0], 0);
    Button(dlg, kFileCancelId);
    Deliver();
    EXPECT_EQ(asker.outcomes.size(), 1u);
}

TEST_F(FileDialog, TheSystemFormPreselectsByExtensionAndPostsTheSameOutcomes)
{
    struct Case {
        FDLGTYPE type;
        const char16_t* defaultName;
        bool opens;
        int32_t preselected;
    };
    // a.KVDWG matches Drawings regardless of case, giving 1; x.jpg gives 0 because "*.png;*.jpg"
    // starts with png; noext gives 0; type 7 does not open.
    const Case cases[] = {
        {FDLG_OPEN, u"a.KVDWG", true, 1},
        {FDLG_SAVEAS, u"x.jpg", true, 0},   // the pattern must start with the extension
        {FDLG_OPEN, u"noext", true, 0},
        {FDLGTYPE(7), u"a.kvdwg", false, 0},
    };
    for (const Case& c : cases) {
        asker.outcomes.clear();
        int32_t index = 5;
        // 5 and 'q' show that the call overwrites both.
        path[0] = u'q';
        const std::u16string def = Root() + c.defaultName;
        // Returns whether a dialog opened; even type 7, which does not open, posts a cancel with
        // that type.
        EXPECT_EQ(MakeDlgFileNameSys(&asker, kFileFilters, path, def.c_str(), c.type, &index, nullptr), c.opens);
        if (c.opens) {
            EXPECT_EQ(index, c.preselected);
            EXPECT_EQ(path[0], 0);   // emptied; the default path only starts the dialog
            IDialog* dlg = NewestDialog();
            ASSERT_NE(dlg, nullptr);
            // The dialog answers MSG_DlgGetCtl with the same control DlgGetCtl gives.
            EXPECT_EQ(dlg->Msg(MSG_DlgGetCtl, nullptr), dlg->DlgGetCtl());
            Button(dlg, kFileCancelId);
        }
        Deliver();
        ASSERT_EQ(asker.outcomes.size(), 1u);
        EXPECT_EQ(asker.outcomes[0].msg, MSG_DlgFileCancel);
        EXPECT_EQ(asker.outcomes[0].type, uint32_t(c.type));
    }
}

TEST_F(FileDialog, TheSystemFormChoosesThroughTheSameDialog)
{
    int32_t index = 0;
    const std::u16string def = Root() + u"draft.kvdwg";
    ASSERT_TRUE(MakeDlgFileNameSys(&asker, kFileFilters, path, def.c_str(), FDLG_SAVEAS, &index, nullptr));
    // draft.kvdwg preselects Drawings, so the typed "plan" gets ".kvdwg" and the path is written
    // back.
    EXPECT_EQ(index, 1);
    IDialog* dlg = NewestDialog();
    ASSERT_NE(dlg, nullptr);
    Type(dlg, u"plan");
    Deliver();
    ASSERT_EQ(asker.outcomes.size(), 1u);
    EXPECT_EQ(asker.outcomes[0].msg, MSG_DlgFileResult);
    EXPECT_EQ(asker.outcomes[0].path, Root() + u"plan.kvdwg");
    EXPECT_EQ(std::u16string(path), Root() + u"plan.kvdwg");
}

// The document manager hands the system form one buffer as the caller's
// path and the default path: Save As must still start on the drawing's
// folder with its name, so that choosing at once saves where it was.
TEST_F(FileDialog, TheSystemFormStartsOnTheDefaultPathInTheCallersOwnBuffer)
{
    const std::u16string def = Root() + u"sub/draft.kvdwg";
    std::char_traits<char16_t>::copy(path, def.c_str(), def.size() + 1);
    int32_t index = 0;
    // The same buffer is passed as the caller's path and as the default path.
    ASSERT_TRUE(MakeDlgFileNameSys(&asker, kFileFilters, path, path, FDLG_SAVEAS, &index, nullptr));
    EXPECT_EQ(index, 1);
    IDialog* dlg = NewestDialog();
    ASSERT_NE(dlg, nullptr);
    const auto* edit = static_cast<const char16_t*>(Control(dlg, kEditId)->Msg(MSG_EditGetText, nullptr));
    EXPECT_EQ(std::u16string(edit), u"draft.kvdwg");
    EXPECT_EQ(std::u16string(ListFolder(dlg)), Root() + u"sub/");
    // Do-this with the shown name untouched gives the default path as the result.
    Button(dlg, kDoThisId);
    Deliver();
    ASSERT_EQ(asker.outcomes.size(), 1u);
    EXPECT_EQ(asker.outcomes[0].msg, MSG_DlgFileResult);
    EXPECT_EQ(asker.outcomes[0].path, def);
}

// ---- The folder picker -------------------------------------------------------------

namespace {

// Acts on the newest dialog when the loop delivers it: shows a folder,
// opens a folder inside it, then presses a button.
class PickerHand : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        // Every other message is ignored.
        if (id != kAct)
            return nullptr;
        IMObject* owner = NewestOwner();
        // Returns without acting when no dialog exists yet, and reached stays false.
        if (!owner)
            return nullptr;
        reached = true;
        if (!folder.empty())
            owner->Msg(MSG_DirSetPath, const_cast<char16_t*>(folder.c_str()));
        if (!inside.empty()) {
            MSGS_DirListFileChosen m{inside.c_str(), 1, 0};
            owner->Msg(MSG_DirListFileChosen, &m);
        }
        // The press names the button by id only, with no control.
        MSGS_BtnNotify n{button, nullptr, 0};
        owner->Msg(MSG_BtnNotify, &n);
        return nullptr;
    }
    // The message id is posted only to this object, so no control sees it.
    static constexpr uint32_t kAct = 0x7F01;
    std::u16string folder, inside;
    uint32_t button = kFileCancelId;
    bool reached = false;
};

} // namespace

TEST_F(FileDialog, TheFolderPickerAnswersTheChosenFolderOrFalse)
{
    struct Case {
        uint32_t button;
        const char16_t* inside;
        bool chosen;
    };
    const Case cases[] = {
        {kDoThisId, u"sub", true},
        {kDoThisId, nullptr, true},
        {kFileCancelId, u"sub", false},
    };
    for (const Case& c : cases) {
        PickerHand hand;
        hand.folder = Root();
        hand.inside = c.inside ? c.inside : u"";
        hand.button = c.button;
        // Posted before the call; the call returns only after the hand has acted, as reached
        // shows.
        GPObj<IMsgQueue>(hMsgQueue)->MQPost(&hand, PickerHand::kAct);
        // The buffer starts with 'x', so a cancelled pick must empty it.
        char16_t result[kFileDlgPathMax] = {u'x'};
        EXPECT_EQ(MakeDlgFolderPathSys(u"Pick", result), c.chosen);
        EXPECT_TRUE(hand.reached);
        // Worked: Do-this after opening "sub" gives Root() + "sub/", Do-this alone gives Root(),
        // Cancel gives an empty string.
        const std::u16string expect = c.chosen ? Root() + (c.inside ? std::u16string(c.inside) + u"/" : u"") : u"";
        EXPECT_EQ(std::u16string(result), expect);
    }
}
