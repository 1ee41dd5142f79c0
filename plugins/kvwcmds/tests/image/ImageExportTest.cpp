// WRIMGFILE and WRIMGCLIP as a user drives them through the real command
// manager with its real text and number requests: the size taken from the
// session or typed and kept, the proposed file beside the drawing, sizes
// no picture may have asked for again, the picture written (uncovered
// pixels transparent) or put on the clipboard (uncovered pixels white), and
// a file that cannot be written reported with its reason.
#include <gtest/gtest.h>

#include <KvTestText.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/LineCmdFixture.h"
#include "image/CCmdWriteImg.h"
#include <basekit/services/SvcExpandedPath.h>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kLineKind = 0x60002;

// A picture as its pixels, copied while it exists.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
    size_t Count(uint32_t pixel) const { return size_t(std::count(pixels.begin(), pixels.end(), pixel)); }
};

Picture PictureOf(IImage* image)
{
    Picture p;
    const IMGBITS* bits = image ? image->ImgGetBits() : nullptr;
    if (!bits)
        return p;
    p.width = bits->width;
    p.height = bits->height;
    p.pixels.assign(bits->pixels, bits->end);
    return p;
}

class ImageExport : public LineCmdFixture {
protected:
    void SetUp() override
    {
        LineCmdFixture::SetUp();
        mgr->CmdMgrRegister(u"$REQPICKSS", &StartPickSetDouble);
        pgp[hCurDoc] = drawing;
        // A fresh profile's size.
        session.data.clipbdWidth = 500;
        session.data.clipbdHeight = 400;
        folder = fs::path(std::getenv("HOME")) / ("export-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "drawings");
        // The document manager knows the drawing's folder, shows the save
        // dialog, and the window manager takes the picture for the clipboard.
        docMgr.hook = [this](uint32_t id, void* parm, void** r) {
            if (id == MSG_StrGetDocFolder) {
                *r = MakeStr(KvWide((folder / "drawings").string()).c_str());
                return true;
            }
            if (id == MSG_DMgrFileNameDlg) {
                const auto* ask = static_cast<const MSGS_DMgrFileNameDlg*>(parm);
                dialogs.push_back({ask->initialPath ? ask->initialPath : u"", ask->kind, ask->nameBuffer});
            }
            return false;
        };
        winMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_WinMgrCopyImage)
                clipboard.push_back(PictureOf(static_cast<IImage*>(parm)));
            return false;
        };
        // Two crossing lines, 10 by 10 units.
        for (auto [a, b] : {std::pair{GPOINT2D{0, 0}, GPOINT2D{10, 10}}, std::pair{GPOINT2D{0, 10}, GPOINT2D{10, 0}}}) {
            auto* line = new LineObjectDouble(drawing, kLineKind);
            line->q1 = a;
            line->q2 = b;
            lines.push_back(line);
        }
    }
    void TearDown() override
    {
        LineCmdFixture::TearDown();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    PickRequestDouble* Pick() { return dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]); }
    // The two lines picked.
    void PickLines()
    {
        PickRequestDouble* r = Pick();
        ASSERT_NE(r, nullptr) << "no pick request is waiting";
        ISelSet* set = MakeSelSet(drawing);
        for (IMObject* o : lines)
            set->SSAdd(o);
        r->Give(set);
    }
    bool AtRest() { return pgp[hCurCmd] == pgp[hBaseCmd]; }
    std::u16string LastPrompt() { return prompt.prompts.empty() ? u"" : prompt.prompts.back(); }
    CCmdWriteImg* Command()
    {
        for (IMObject* c = pgp[hCurCmd]; c; c = static_cast<IMObject*>(c->Msg(MSG_CmdGetParent, nullptr)))
            if (auto* w = dynamic_cast<CCmdWriteImg*>(c))
                return w;
        return nullptr;
    }
    static std::u16string U(const fs::path& p) { return KvWide(p.string()); }

    struct Dialog {
        std::u16string initialPath;
        uint32_t kind;
        char16_t* nameBuffer;
    };
    fs::path folder;
    std::vector<IMObject*> lines;
    std::vector<Dialog> dialogs;
    std::vector<Picture> clipboard;
};

// An empty Enter at the width takes the session's size and goes straight
// to the pick; the clipboard's picture is white where nothing is drawn.
TEST_F(ImageExport, ClipboardEmptyEnterUsesTheSessionSize)
{
    Type(u"WRIMGCLIP");
    EXPECT_EQ(LastPrompt(), u"Width in pixels [500w 400h]:");
    Enter();
    ASSERT_NE(Pick(), nullptr) << "the empty Enter goes straight to the pick";
    EXPECT_EQ(LastPrompt(), u"Pick the objects to make the picture of:");
    PickLines();
    EXPECT_TRUE(AtRest());
    ASSERT_EQ(clipboard.size(), 1u);
    const Picture& p = clipboard[0];
    EXPECT_EQ(p.width, 500u);
    EXPECT_EQ(p.height, 400u);
    EXPECT_EQ(p.At(0, 0), 0xFFFFFFFFu) << "uncovered pixels are opaque white";
    EXPECT_LT(p.Count(0xFFFFFFFFu), p.pixels.size()) << "the lines are drawn";
    EXPECT_EQ(p.Count(0u), 0u);
    EXPECT_EQ(session.data.clipbdWidth, 500);
    EXPECT_EQ(session.data.clipbdHeight, 400);
}

// Typed sizes: a side no picture may have is asked for again; the session
// keeps a pair only when both were typed and taken, and the next run's
// width prompt shows it.
TEST_F(ImageExport, TypedSizesAreCheckedAndKept)
{
    const struct Case {
        const char* name;
        std::vector<std::u16string> typed;   // at the width and height prompts
        bool picks;                          // the pick is reached
        int32_t keptWidth, keptHeight;
    } cases[] = {
        {"both typed", {u"800", u"600"}, true, 800, 600},
        {"width 0 asked again", {u"0", u"800", u"600"}, true, 800, 600},
        {"negative width asked again", {u"-5", u"800", u"600"}, true, 800, 600},
        {"width beyond the side limit", {u"16385", u"64", u"32"}, true, 64, 32},
        {"height beyond the pixel limit", {u"16384", u"4097", u"4096"}, true, 16384, 4096},
        {"only the width typed", {u"800"}, false, 500, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.data.clipbdWidth = 500;
        session.data.clipbdHeight = 400;
        Type(u"WRIMGCLIP");
        for (const std::u16string& t : c.typed)
            Type(t);
        EXPECT_EQ(Pick() != nullptr, c.picks);
        EXPECT_EQ(session.data.clipbdWidth, c.keptWidth);
        EXPECT_EQ(session.data.clipbdHeight, c.keptHeight);
        Esc();
        EXPECT_TRUE(AtRest());
        EXPECT_TRUE(clipboard.empty()) << "Esc makes no picture";
        Type(u"WRIMGFILE");
        Type(U(folder / "a.png"));
        EXPECT_EQ(LastPrompt(), u"Width in pixels [" + KvWide(std::to_string(c.keptWidth)) + u"w " +
                                    KvWide(std::to_string(c.keptHeight)) + u"h]:");
        Esc();
    }
}

// The picture written to a file is transparent where nothing is drawn; the
// size typed is the file's.
TEST_F(ImageExport, FileKeepsUncoveredPixelsTransparent)
{
    const fs::path file = folder / "lines.png";
    Type(u"WRIMGFILE");
    EXPECT_EQ(LastPrompt(), u"Save image to file[dialog]:");
    Type(U(file));
    Type(u"120");
    Type(u"80");
    PickLines();
    EXPECT_TRUE(AtRest());
    ObjRef<IImage> read(LoadImgFile(U(file).c_str()));
    ASSERT_TRUE(read);
    const Picture p = PictureOf(read.Get());
    EXPECT_EQ(p.width, 120u);
    EXPECT_EQ(p.height, 80u);
    EXPECT_EQ(p.At(0, 0), 0u) << "uncovered pixels are 0";
    EXPECT_LT(p.Count(0u), p.pixels.size()) << "the lines are drawn";
    EXPECT_TRUE(clipboard.empty());
}

// An empty Enter at the file proposes "screen.png" beside the drawing in the
// save dialog; the name chosen there goes on as if typed, and a cancelled
// dialog leaves the command asking for the file.
TEST_F(ImageExport, EmptyFileNameProposesScreenPngBesideTheDrawing)
{
    Type(u"WRIMGFILE");
    Enter();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].initialPath, U(folder / "drawings" / "screen.png"));
    EXPECT_EQ(dialogs[0].kind, uint32_t(FDLG_SAVEAS));
    ASSERT_NE(Command(), nullptr);
    Command()->Msg(MSG_DlgFileCancel, nullptr);
    ASSERT_NE(Command(), nullptr) << "a cancelled dialog leaves the command waiting";
    EXPECT_EQ(LastPrompt(), u"Save image to file[dialog]:");

    Enter();
    ASSERT_EQ(dialogs.size(), 2u);
    const std::u16string chosen = U(folder / "drawings" / "screen.png");
    MSGS_DlgFileResult answer{FDLG_SAVEAS, dialogs[1].nameBuffer, nullptr};
    Command()->Msg(MSG_DlgFileResult, &answer);
    EXPECT_EQ(LastPrompt(), u"Width in pixels [500w 400h]:");
    Enter();
    PickLines();
    EXPECT_TRUE(fs::exists(folder / "drawings" / "screen.png"));
}

// A name that begins with a path prefix is expanded before the file is
// written: "~" names the home folder.
TEST_F(ImageExport, PrefixedNameIsExpanded)
{
    const std::u16string typed = u"~/export-" + KvWide(std::to_string(::getpid())) + u".bmp";
    const fs::path file = KvNarrow(SvcExpandedPath(typed.c_str()).c_str());
    ASSERT_TRUE(file.is_absolute());
    Type(u"WRIMGFILE");
    Type(typed);
    Type(u"40");
    Type(u"30");
    PickLines();
    ObjRef<IImage> read(LoadImgFile(U(file).c_str()));
    EXPECT_FALSE(fs::exists("~")) << "nothing under a literal ~";
    ASSERT_TRUE(read) << KvNarrow(AlertText().c_str());
    EXPECT_EQ(PictureOf(read.Get()).width, 40u);
    std::error_code ec;
    fs::remove(file, ec);
}

// A file that cannot be written is reported with its name and why; an old
// file under the name keeps its bytes.
TEST_F(ImageExport, UnwritableFileIsReportedAndTheOldOneKept)
{
    fs::create_directories(folder / "taken.png");
    std::ofstream(folder / "old.xyz") << "old bytes";
    const struct Case {
        const char* name;
        fs::path file;
        const char16_t* why;
    } cases[] = {
        {"folder missing", folder / "missing" / "a.png", u"could not be made"},
        {"a folder under the name", folder / "taken.png", u"could not be replaced"},
        {"no picture format", folder / "old.xyz", u"no picture format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAlert();
        Type(u"WRIMGFILE");
        Type(U(c.file));
        Enter();
        PickLines();
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(AlertTitle(), u"Error Saving File");
        EXPECT_NE(AlertText().find(U(c.file)), std::u16string::npos) << KvNarrow(AlertText().c_str());
        EXPECT_NE(AlertText().find(c.why), std::u16string::npos) << KvNarrow(AlertText().c_str());
    }
    std::ifstream old(folder / "old.xyz");
    std::string kept;
    std::getline(old, kept);
    EXPECT_EQ(kept, "old bytes");
    EXPECT_TRUE(fs::is_directory(folder / "taken.png"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// An empty Enter at the height or at the pick ends the command without a
// picture.
TEST_F(ImageExport, EmptyEnterLaterEndsWithoutPicture)
{
    const struct Case {
        const char* name;
        std::vector<std::u16string> typed;
    } cases[] = {
        {"at the height", {u"300", u""}},
        {"at the pick", {u"300", u"200", u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(u"WRIMGCLIP");
        for (const std::u16string& t : c.typed)
            Type(t);
        EXPECT_TRUE(AtRest());
        EXPECT_TRUE(clipboard.empty());
    }
}

}  // namespace
