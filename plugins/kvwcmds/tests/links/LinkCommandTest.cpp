// The link and folder commands typed into the command manager and answered
// as a user would, over the drawing plug-in's real document: the file
// chosen for XLINK, the folder path and name of MAKEDIRXLINK and
// MAKEDIRFOLDER, the folders they make on disk, the objects the drawing
// then holds and what each command remembers for the next run.
#include <gtest/gtest.h>

#include <KvOwnProcess.h>
#include <KvTestText.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/SheetDocFixture.h"
#include "entities/diagram/CKvwGShape.h"
#include "entities/xlink/CKvwXLink.h"

namespace fs = std::filesystem;

namespace {

// The document manager: the file dialog it is asked for is kept, so the
// test can answer it as the user would; everything else is the canvas's.
class FileDlgDocMgr : public IMObject {
public:
    explicit FileDlgDocMgr(IMObject* canvas) : m_canvas(canvas) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DMgrFileNameDlg) {
            asked = *static_cast<const MSGS_DMgrFileNameDlg*>(parm);
            ++dialogs;
            return this;
        }
        // The dialog told whom to answer: nobody, once its command ended.
        if (id == MSG_DlgSetAsker) {
            answersNobody = parm == nullptr;
            return nullptr;
        }
        return m_canvas->Msg(id, parm);
    }
    MSGS_DMgrFileNameDlg asked{};
    int dialogs = 0;
    bool answersNobody = false;

private:
    IMObject* m_canvas;
};

std::u16string U16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

std::u16string TextOf(IStr* s)
{
    return s ? std::u16string(s->StrText()) : u"";
}

class LinkCommands : public SheetDocFixture {
protected:
    void SetUp() override
    {
        SheetDocFixture::SetUp();
        if (!pgp[hMetadata])
            Install(hMetadata, MakeMetadata());
        GPObj<ICmdMgr>(hCmdMgr)->CmdMgrRegister(u"$REQPT2", &StartPoint2RequestDouble);
        docMgr = new FileDlgDocMgr(canvas);
        pgp[hDocMgr] = docMgr;
        char dir[] = "/tmp/kvlinkcmdsXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root = dir;
    }
    void TearDown() override
    {
        if (auto* mgr = GPObj<ICmdMgr>(hCmdMgr))
            mgr->CmdMgrAbortAll();
        pgp[hDocMgr] = canvas;
        delete docMgr;
        docMgr = nullptr;
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, ec);
        for (const auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
        SheetDocFixture::TearDown();
    }

    PointRequestDouble* PointRequest() { return dynamic_cast<PointRequestDouble*>(pgp[hCurCmd]); }
    void Click(double x, double y)
    {
        PointRequestDouble* r = PointRequest();
        ASSERT_NE(r, nullptr) << "no point request is waiting";
        r->Give({x, y, 0});
    }
    // The cursor moved to (x, y) while the command waits.
    void Hover(double x, double y)
    {
        GPOINT3D at{x, y, 0};
        MSGS_CmdDrawCsr m{nullptr, nullptr, &at};
        MsgTo(pgp[hCurCmd], MSG_CmdDrawCsr, &m);
    }
    void Esc() { GPObj<ICmdMgr>(hCmdMgr)->CmdMgrKey(27); }
    // The file dialog answered with a path, as it posts its outcome.
    void ChooseFile(const std::string& path)
    {
        ASSERT_EQ(docMgr->dialogs, 1);
        ASSERT_NE(docMgr->asked.nameBuffer, nullptr);
        const std::u16string p = U16(path);
        ASSERT_LT(p.size(), size_t(kFileDlgPathMax));
        std::copy(p.begin(), p.end(), docMgr->asked.nameBuffer);
        docMgr->asked.nameBuffer[p.size()] = 0;
        MSGS_DlgFileResult r{FDLG_OPEN, docMgr->asked.nameBuffer, nullptr};
        docMgr->asked.owner->Msg(MSG_DlgFileResult, &r);
    }
    template <class T>
    std::vector<T*> Made()
    {
        std::vector<T*> out;
        for (IMObject* list : {Entities(), Current()})
            for (IMObject* o : Children(list))
                if (auto* t = dynamic_cast<T*>(o))
                    out.push_back(t);
        return out;
    }
    // The double-click events' scripts and actions, and the tooltip's text.
    static std::vector<std::pair<std::u16string, uint32_t>> Opens(IMObject* o)
    {
        std::vector<std::pair<std::u16string, uint32_t>> out;
        auto* e = static_cast<IEntity*>(static_cast<CDbEntity*>(dynamic_cast<CDbEntity*>(o)));
        IAttribute* after = nullptr;
        while (IAttribute* a = e->DbFindEvent(EVT_DBLCLICK, after)) {
            const auto* data = static_cast<const MSGS_AtrEventData*>(a->AtrGetData());
            out.push_back({a->AtrGetText() ? a->AtrGetText() : u"", data ? data->action : 0});
            after = a;
        }
        return out;
    }
    std::u16string Prompt() { return LastPrompt(); }
    // Runs a folder command up to its size prompt: path (empty: Enter),
    // name and centre.
    void UpToSize(const char16_t* command, const std::u16string& path, const std::u16string& name, GPOINT2D centre)
    {
        Type(command);
        if (path.empty())
            Enter();
        else
            Type(path);
        Type(name);
        Click(centre.x, centre.y);
    }

    FileDlgDocMgr* docMgr = nullptr;
    std::string root;
};

}  // namespace

// The remembered paths are the process's and start empty in a new one: this
// case runs in a process of its own (the one after it starts it). An empty
// Enter then names no folder (the name would land at the top of the file
// system): the path is asked for again.
TEST_F(LinkCommands, DISABLED_EmptyPathWithoutAPriorOneIsAskedAgain)
{
    for (const char16_t* command : {u"MAKEDIRXLINK", u"MAKEDIRFOLDER"}) {
        Type(command);
        const std::u16string first = Prompt();
        EXPECT_EQ(first, u"Directory Path [prior path]:");
        Enter();
        EXPECT_FALSE(AtRest());
        EXPECT_EQ(Prompt(), first) << "the path is asked for again";
        Type(U16(root));
        EXPECT_EQ(Prompt(), u"New Directory Name:");
        Esc();
        EXPECT_TRUE(AtRest());
    }
    EXPECT_TRUE(fs::is_empty(root));
}

TEST(LinkCommandsStart, EmptyPathWithoutAPriorOneIsAskedAgain)
{
    EXPECT_TRUE(RunCaseInOwnProcess("LinkCommands.DISABLED_EmptyPathWithoutAPriorOneIsAskedAgain"));
}

// What the two commands make from a path, a name, a centre and a size click.
TEST_F(LinkCommands, FolderCommandsMakeTheFolderAndAnObjectThatOpensIt)
{
    Type(u"MAKEDIRXLINK");
    Type(U16(root));
    Type(u"Plans");
    Click(10, 10);
    Hover(30, 30);
    Click(12, 11);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(fs::is_directory(root + "/Plans"));
    auto links = Made<CKvwXLink>();
    ASSERT_EQ(links.size(), 1u);
    CKvwXLink* link = links[0];
    EXPECT_EQ(TextOf(link->Text()), u"Plans");
    EXPECT_EQ(link->Mode(), kXLinkBoxed);
    EXPECT_DOUBLE_EQ(link->TextHeight(), 0.12);
    EXPECT_DOUBLE_EQ(link->Origin().x, 8);
    EXPECT_DOUBLE_EQ(link->Origin().y, 11);
    EXPECT_DOUBLE_EQ(link->Size().cx, 4);
    EXPECT_DOUBLE_EQ(link->Size().cy, 2);
    const std::u16string full = U16(root + "/Plans");
    EXPECT_EQ(Opens(link), (std::vector<std::pair<std::u16string, uint32_t>>{{full, uint32_t(ACT_OPENDOC)}}));
    EXPECT_NE(MsgU32(link->Msg(MSG_DbId, nullptr)), 0u);

    Type(u"MAKEDIRFOLDER");
    Type(U16(root + "/Plans"));
    Type(u"Old");
    Click(-5, 0);
    Click(-4, 2);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(fs::is_directory(root + "/Plans/Old"));
    auto shapes = Made<CKvwGShape>();
    ASSERT_EQ(shapes.size(), 1u);
    CKvwGShape* shape = shapes[0];
    EXPECT_EQ(shape->Kind(), uint32_t(KVW_GS_FOLDER));
    EXPECT_EQ(TextOf(shape->Label()), u"Old");
    EXPECT_DOUBLE_EQ(shape->Centre().x, -5);
    EXPECT_DOUBLE_EQ(shape->Size().cx, 2);
    EXPECT_DOUBLE_EQ(shape->Size().cy, 4);
    EXPECT_EQ(Opens(shape),
              (std::vector<std::pair<std::u16string, uint32_t>>{{full + u"/Old", uint32_t(ACT_OPENDOC)}}));
}

// The path typed is remembered even when the command is given up later,
// and each command remembers its own.
TEST_F(LinkCommands, EachCommandKeepsItsOwnPriorPathAfterAnAbort)
{
    fs::create_directories(root + "/links");
    fs::create_directories(root + "/shapes");
    Type(u"MAKEDIRXLINK");
    Type(U16(root + "/links"));
    Esc();
    Type(u"MAKEDIRFOLDER");
    Type(U16(root + "/shapes"));
    Type(u"First");
    Esc();
    EXPECT_TRUE(AtRest());

    UpToSize(u"MAKEDIRXLINK", u"", u"A", {0, 0});
    Enter();
    UpToSize(u"MAKEDIRFOLDER", u"", u"B", {0, 0});
    Enter();
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(fs::is_directory(root + "/links/A"));
    EXPECT_TRUE(fs::is_directory(root + "/shapes/B"));
    EXPECT_FALSE(fs::exists(root + "/shapes/First")) << "Esc before the centre makes no folder";
}

// Only a clicked size becomes the next run's size: the cursor's moves and
// an empty Enter keep it, and the other command's size is its own.
TEST_F(LinkCommands, OnlyAClickedSizeIsRemembered)
{
    UpToSize(u"MAKEDIRFOLDER", U16(root), u"zero", {0, 0});
    Click(3, 1);   // 6 x 2
    UpToSize(u"MAKEDIRXLINK", U16(root), u"one", {0, 0});
    Click(2, 1);   // 4 x 2
    UpToSize(u"MAKEDIRXLINK", U16(root), u"two", {10, 10});
    Hover(20, 20);
    Enter();
    UpToSize(u"MAKEDIRFOLDER", U16(root), u"three", {0, 0});
    Enter();
    auto links = Made<CKvwXLink>();
    ASSERT_EQ(links.size(), 2u);
    for (CKvwXLink* link : links) {
        EXPECT_DOUBLE_EQ(link->Size().cx, 4);
        EXPECT_DOUBLE_EQ(link->Size().cy, 2);
    }
    EXPECT_DOUBLE_EQ(links[1]->Origin().x, 8);
    EXPECT_DOUBLE_EQ(links[1]->Origin().y, 11);
    auto shapes = Made<CKvwGShape>();
    ASSERT_EQ(shapes.size(), 2u);
    for (CKvwGShape* shape : shapes) {
        EXPECT_DOUBLE_EQ(shape->Size().cx, 6);
        EXPECT_DOUBLE_EQ(shape->Size().cy, 2);
    }
}

// The new name is one folder inside the path: anything else is asked for
// again and makes nothing; a folder that exists already is fine.
TEST_F(LinkCommands, TheNameIsOneFolderInsideThePath)
{
    fs::create_directories(root + "/inside/Kept");
    const char16_t* refused[] = {u"a/b", u"..", u".", u"../escape", u"/etc"};
    Type(u"MAKEDIRFOLDER");
    Type(U16(root + "/inside"));
    for (const char16_t* name : refused) {
        Type(name);
        EXPECT_EQ(Prompt(), u"New Directory Name:") << KvNarrow(name);
        EXPECT_EQ(PointRequest(), nullptr) << KvNarrow(name);
    }
    Type(u"Kept");
    Click(0, 0);
    Enter();
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(Made<CKvwGShape>().size(), 1u) << "an existing folder is fine";
    EXPECT_FALSE(fs::exists(root + "/escape"));
    EXPECT_FALSE(fs::exists(root + "/inside/a"));
}

// A folder that cannot be made is reported with its reason, and nothing
// is placed.
TEST_F(LinkCommands, AFolderThatCannotBeMadeIsReportedAndNothingIsPlaced)
{
    std::ofstream(root + "/plain.txt") << "not a folder";
    fs::create_directories(root + "/locked");
    const bool privileged = geteuid() == 0;
    if (!privileged)
        fs::permissions(root + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        const char* what;
        std::string parent;
    } cases[] = {
        {"the parent is a file", root + "/plain.txt"},
        {"the parent is missing", root + "/missing"},
        {"the parent is not writable", root + "/locked"},
    };
    for (const auto& c : cases) {
        if (privileged && c.parent == root + "/locked")
            continue;   // the superuser writes anywhere
        for (const char16_t* command : {u"MAKEDIRXLINK", u"MAKEDIRFOLDER"}) {
            ClearAlert();
            Type(command);
            Type(U16(c.parent));
            Type(u"New");
            Click(1, 1);
            EXPECT_TRUE(AtRest()) << c.what;
            const std::u16string alert = AlertText();
            EXPECT_EQ(alert.rfind(U16(c.parent + "/New: "), 0), 0u) << c.what << ": " << KvNarrow(alert.c_str());
            EXPECT_GT(alert.size(), c.parent.size() + 7) << c.what << ": the reason is given";
        }
    }
    EXPECT_TRUE(Made<CKvwXLink>().empty());
    EXPECT_TRUE(Made<CKvwGShape>().empty());
}

// XLINK places a link to the file the dialog gave, labelled with its name;
// a cancelled dialog or a folder makes nothing.
TEST_F(LinkCommands, XLinkTakesAChosenFileOnly)
{
    const std::string file = root + "/plan.kvdwg";
    std::ofstream(file) << "x";
    const struct {
        const char* what;
        std::string chosen;     // empty: the dialog is cancelled; "esc": Esc while it is open
        GPOINT2D first, second;
        bool made;
    } cases[] = {
        {"a file", file, {1, 5}, {4, 3}, true},
        {"corners right to left", file, {4, 3}, {1, 5}, true},
        {"a folder", root, {1, 5}, {4, 3}, false},
        {"cancelled", "", {1, 5}, {4, 3}, false},
        {"Esc while the dialog is open", "esc", {1, 5}, {4, 3}, false},
    };
    for (const auto& c : cases) {
        docMgr->dialogs = 0;
        Type(u"XLINK");
        ASSERT_EQ(docMgr->dialogs, 1) << c.what;
        EXPECT_EQ(docMgr->asked.kind, uint32_t(FDLG_OPEN));
        EXPECT_EQ(std::u16string(docMgr->asked.nameBuffer), u"%Documents/work.kvdwg");
        docMgr->answersNobody = false;
        if (c.chosen == "esc") {
            Esc();
            EXPECT_TRUE(docMgr->answersNobody) << "the dialog outlives the command and answers nobody";
        } else if (c.chosen.empty())
            docMgr->asked.owner->Msg(MSG_DlgFileCancel, nullptr);
        else
            ChooseFile(c.chosen);
        if (!c.made) {
            EXPECT_TRUE(AtRest()) << c.what;
            continue;
        }
        EXPECT_EQ(Prompt(), u"First corner:");
        Click(c.first.x, c.first.y);
        EXPECT_EQ(Prompt(), u"Opposite corner:");
        Click(c.second.x, c.second.y);
        EXPECT_TRUE(AtRest()) << c.what;
        Deliver();   // the label's editor starts, as the loop would start it
        auto links = Made<CKvwXLink>();
        ASSERT_FALSE(links.empty());
        CKvwXLink* link = links.back();
        EXPECT_EQ(TextOf(link->Text()), u"plan.kvdwg") << c.what;
        EXPECT_DOUBLE_EQ(link->Origin().x, 1) << c.what;
        EXPECT_DOUBLE_EQ(link->Origin().y, 5) << c.what;
        EXPECT_DOUBLE_EQ(link->Size().cx, 3) << c.what;
        EXPECT_DOUBLE_EQ(link->Size().cy, 2) << c.what;
        EXPECT_EQ(Opens(link), (std::vector<std::pair<std::u16string, uint32_t>>{{U16(file), uint32_t(ACT_OPENDOC)}}))
            << c.what;
        link->Msg(MSG_DbErase, MsgParm(1));
    }
    size_t standing = 0;
    for (CKvwXLink* l : Made<CKvwXLink>())
        standing += MsgBool(l->Msg(MSG_DbIsErased, nullptr)) ? 0 : 1;
    EXPECT_EQ(standing, 0u);
}
