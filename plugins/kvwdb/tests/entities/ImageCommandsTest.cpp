// Image objects at work in a drawing among a document manager and a window
// manager that record what they are asked: the double click that opens the
// picture's file only once the user allowed the drawing to reach outside,
// the picture in a window of its own, reloading it from its file, the name
// the extract dialog proposes and the file it writes, and the tooltips of
// pictures and palette items.
#include "../support/KvwDocWorkFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EntityUiDoubles.h"
#include "entities/factory/CKvwFactory.h"
#include "entities/image/CKvwImageObj.h"
#include "entities/KvwEntityRecord.h"

namespace {

// A picture of w by h pixels, every pixel `color`.
IImage* PlainPicture(uint32_t w, uint32_t h, uint32_t color)
{
    IImage* image = MakeImage(w, h);
    if (IMGBITS* bits = image ? image->ImgGetBits() : nullptr)
        for (uint32_t* p = bits->pixels; p != bits->end; ++p)
            *p = color;
    return image;
}

std::vector<uint32_t> PixelsOf(IImage* image)
{
    IMGBITS* bits = image ? image->ImgGetBits() : nullptr;
    return bits ? std::vector<uint32_t>(bits->pixels, bits->end) : std::vector<uint32_t>{};
}

std::u16string Wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// A control that stands for the current canvas.
class CanvasStandIn : public IControl {
public:
    CanvasStandIn() : IControl(nullptr, 0) {}
};

class ImagesAndFactoriesAtWork : public KvwDocWorkFixture {
protected:
    void SetUp() override
    {
        KvwDocWorkFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        pgp[hImageMgr] = MakeImageMgr();
        pgp[hWinMgr] = &winMgr;
        winMgr.got.clear();
        winMgr.answers.clear();
        loads.clear();
        shellOpens.clear();
        placements.clear();
        proposed.clear();
        EntityUi() = EntityUiLog{};
        // The document manager of the fixture, which also loads documents
        // as the test says, names the drawing's folder, gives a default
        // window placement and proposes the extract dialog's name.
        auto counts = docMgr.hook;
        docMgr.hook = [this, counts](uint32_t id, void* parm, void** r) {
            switch (id) {
            case MSG_DMgrLoadDoc:
                loads.push_back(static_cast<MSGS_DMgrLoadDoc*>(parm)->path);
                *r = MsgParm(loadsOpen ? 1 : 0);
                return true;
            case MSG_StrGetDocFolder: *r = MakeStr(u"/d/plans"); return true;
            case MSG_DMgrDefaultWinRect: *static_cast<WINPLACE*>(parm) = WINPLACE{0, 40, 50, 640, 480, 0}; return true;
            case MSG_DMgrFileNameDlg: proposed = static_cast<MSGS_DMgrFileNameDlg*>(parm)->nameBuffer; return true;
            case MSG_DMgrGetCurCanvas: *r = static_cast<IMObject*>(canvas); return true;
            }
            return counts && counts(id, parm, r);
        };
        winMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_WinMgrShellOpen)
                shellOpens.push_back(static_cast<const char16_t*>(parm));
            return false;
        };
        // The view windows the drawing opens: where and how large.
        auto views = db.hook;
        db.hook = [this, views](uint32_t id, void* parm, void** r) {
            if (id == MSG_DocOpenViewWindow && static_cast<MSGS_DocOpenViewWindow*>(parm)->placement)
                placements.push_back(*static_cast<MSGS_DocOpenViewWindow*>(parm)->placement);
            return views && views(id, parm, r);
        };
    }
    void TearDown() override
    {
        if (canvas)
            canvas->Release();
        canvas = nullptr;
        EntityUi() = EntityUiLog{};
        pgp[hWinMgr] = nullptr;
        // A picture the image manager still holds is let go by it; the
        // objects let go of their own references with the drawing.
        for (size_t slot : {size_t(hImageMgr), size_t(hMetadata)}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        KvwDocWorkFixture::TearDown();
    }
    CKvwImageObj* Named(const std::u16string& name, IImage* copy = nullptr)
    {
        ObjRef<IStr> s(MakeStr(name.c_str()));
        GPOINT3D at{0, 0, 0};
        if (copy)
            return dynamic_cast<CKvwImageObj*>(MakeImageObjFromFile(doc, &at, copy, s.Get(), nullptr));
        auto* o = static_cast<CKvwImageObj*>(MakeKvwImageObj(doc, Entities()));
        IStr* p = s.Get();
        EXPECT_TRUE(KvwSetByKey(o, u"filename", &p, MDT_STR2, nullptr, 0));
        return o;
    }
    static bool Run(IMObject* o, const char16_t* command)
    {
        return o->Msg(MSG_ScriptRunText, const_cast<char16_t*>(command)) != nullptr;
    }
    // A folder of the test's own, removed with its files at the end.
    std::string Folder()
    {
        if (folder.empty()) {
            char name[] = "/tmp/kvimgcmdXXXXXX";
            if (mkdtemp(name))
                folder = name;
        }
        return folder;
    }
    void RemoveFolder(const std::vector<std::string>& files)
    {
        for (const std::string& f : files)
            unlink((folder + "/" + f).c_str());
        rmdir(folder.c_str());
        folder.clear();
    }

    KvwRecorder winMgr;
    bool loadsOpen = true;
    CanvasStandIn* canvas = nullptr;
    std::vector<std::u16string> loads;
    std::vector<std::u16string> shellOpens;
    std::vector<WINPLACE> placements;
    std::u16string proposed;
    std::string folder;
};

} // namespace

// Opening the picture's file reaches outside the drawing: a drawing whose
// events are not allowed asks first, naming the file it resolved; a yes
// allows the drawing's events and opens it. The document manager opens the
// types registered with it; anything else goes to the shell's open rule.
TEST_F(ImagesAndFactoriesAtWork, ADoubleClickOpensThePictureFileOnlyOnceAllowed)
{
    const std::u16string resolved = u"/d/plans/pics/photo.png";
    const struct {
        const char* what;
        const char16_t* name;
        bool allowed;
        bool registered;          // the document manager opens the file
        uint32_t answer;          // to the question, asked when not allowed
        bool opens;
        const char16_t* target;
    } cases[] = {
        {"allowed, a registered type", u"$pics\\photo.png", true, true, 0, true, resolved.c_str()},
        {"allowed, any other type", u"$pics/photo.png", true, false, 0, true, resolved.c_str()},
        {"allowed, a web address", u"https://example.org/a.png", true, false, 0, true, u"https://example.org/a.png"},
        {"received, yes", u"$pics\\photo.png", false, true, DLGASK_BUTTON130, true, resolved.c_str()},
        {"received, yes, any other type", u"$pics\\photo.png", false, false, DLGASK_BUTTON130, true, resolved.c_str()},
        {"received, no", u"$pics\\photo.png", false, true, DLGASK_BUTTON120, false, nullptr},
        {"received, the box closed", u"$pics\\photo.png", false, true, DLGASK_CLOSED, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        EntityUi().askBoxes = true;
        loadsOpen = c.registered;
        doc->Msg(MSG_DocAllowEvents, MsgParm(c.allowed ? 1 : 0));
        CKvwImageObj* o = Named(c.name);
        MOUSEPKT pkt{};
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntDblClick, &pkt)), 1u);
        if (!c.allowed) {
            ASSERT_EQ(EntityUi().asks.size(), 1u);
            EXPECT_NE(EntityUi().asks[0].question.find(c.target ? c.target : resolved.c_str()), std::u16string::npos);
            EXPECT_TRUE(loads.empty()) << "opened before the user answered";
            MSGS_DlgAskResult answer{c.answer, nullptr, nullptr};
            EntityUi().asks[0].asker->Msg(MSG_DlgAskResult, &answer);
        } else {
            EXPECT_TRUE(EntityUi().asks.empty());
        }
        EXPECT_EQ(MsgBool(doc->Msg(MSG_DocEventsAllowed, nullptr)), c.allowed || c.answer == uint32_t(DLGASK_BUTTON130));
        if (!c.opens) {
            EXPECT_TRUE(loads.empty());
            EXPECT_TRUE(shellOpens.empty());
            continue;
        }
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0], c.target);
        if (c.registered) {
            EXPECT_TRUE(shellOpens.empty());
        } else {
            ASSERT_EQ(shellOpens.size(), 1u);
            EXPECT_EQ(shellOpens[0], c.target);
        }
    }
}

// A palette item leaves its double click to the palette; a picture without
// a file name takes it and opens nothing.
TEST_F(ImagesAndFactoriesAtWork, ADoubleClickOnAPaletteItemOrAnUnnamedPictureOpensNothing)
{
    doc->Msg(MSG_DocAllowEvents, MsgParm(1));
    const struct {
        const char* what;
        const char16_t* name;
        uint8_t factory;
        uint32_t answer;
    } cases[] = {{"palette item", u"/d/plans/photo.png", 1, 0}, {"no file name", u"", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKvwImageObj* o = Named(c.name);
        uint8_t factory = c.factory;
        ASSERT_TRUE(KvwSetByKey(o, u"factory", &factory, MDT_BOOL, nullptr, 0));
        MOUSEPKT pkt{};
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntDblClick, &pkt)), c.answer);
        EXPECT_TRUE(loads.empty());
        EXPECT_TRUE(shellOpens.empty());
    }
}

// The picture alone in a window of its own, sized to its pixels at the
// document manager's default place; without a picture no window opens.
TEST_F(ImagesAndFactoriesAtWork, APictureOpensAloneInAWindowOfItsSize)
{
    CKvwImageObj* shown = Named(u"", PlainPicture(30, 20, 0xFF336699));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Run(shown, u"zobjwin;"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].object, static_cast<IMObject*>(shown));
    EXPECT_EQ(opened[0].kind, 1u);
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].x, 40);
    EXPECT_EQ(placements[0].y, 50);
    EXPECT_EQ(placements[0].width, 30);
    EXPECT_EQ(placements[0].height, 20);

    CKvwImageObj* missing = Named(u"/no/such/picture.png");
    ASSERT_TRUE(missing->Missing());
    EXPECT_TRUE(Run(missing, u"ZOBJWIN;"));
    EXPECT_EQ(opened.size(), 1u);
}

// Reloading takes the picture from its file in place of the drawing's copy
// when the file gives one, and keeps the copy when it does not; a picture
// loaded by name is left as it is.
TEST_F(ImagesAndFactoriesAtWork, ReloadTakesThePictureFromItsFile)
{
    const std::string dir = Folder();
    ASSERT_FALSE(dir.empty());
    const struct {
        const char* what;
        bool localCopy;
        bool fileThere;
        uint32_t want;   // the colour of the picture after the reload
    } cases[] = {
        {"a copy, the file there", true, true, 0xFF00AA00},
        {"a copy, no file", true, false, 0xFFAA0000},
        {"loaded by name", false, true, 0xFF0000AA},
    };
    // Each case's file a name of its own: the image manager keeps what it
    // loaded by name.
    std::vector<std::string> files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files.push_back("photo" + std::to_string(files.size()) + ".png");
        const std::string file = dir + "/" + files.back();
        CKvwImageObj* o = nullptr;
        if (c.localCopy) {
            o = Named(Wide(file), PlainPicture(3, 2, 0xFFAA0000));
        } else {
            ObjRef<IImage> first(PlainPicture(3, 2, 0xFF0000AA));
            ASSERT_TRUE(first->ImgSaveFile(Wide(file).c_str()));
            o = Named(Wide(file));
        }
        ASSERT_NE(o, nullptr);
        ASSERT_FALSE(o->Missing());
        if (c.fileThere) {
            ObjRef<IImage> onDisk(PlainPicture(3, 2, 0xFF00AA00));
            ASSERT_TRUE(onDisk->ImgSaveFile(Wide(file).c_str()));
        }
        EXPECT_TRUE(Run(o, u"IMGRELOAD;"));
        EXPECT_EQ(PixelsOf(o->Image()), std::vector<uint32_t>(6, c.want));
        EXPECT_FALSE(o->Missing());
        EXPECT_EQ(o->LocalCopy(), c.localCopy);
    }
    RemoveFolder(files);
}

// The extract dialog proposes the stored name, or for a web address or a
// name too long for the dialog "screen.png" in the drawing's folder; the
// path chosen receives the picture.
TEST_F(ImagesAndFactoriesAtWork, ExtractProposesANameAndWritesThePictureWhereChosen)
{
    const std::u16string longName = u"/d/" + std::u16string(300, u'n') + u".png";
    const struct {
        const char16_t* name;
        const char16_t* proposes;
    } cases[] = {
        {u"/d/kept/photo.png", u"/d/kept/photo.png"},
        {u"https://example.org/a.png", u"/d/plans/screen.png"},
        {u"Http://example.org/b.png", u"/d/plans/screen.png"},
        {longName.c_str(), u"/d/plans/screen.png"},
        {u"", u"/d/plans/screen.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.proposes, c.proposes + 12));
        CKvwImageObj* o = Named(c.name, PlainPicture(2, 3, 0xFF123456));
        ASSERT_NE(o, nullptr);
        proposed.clear();
        EXPECT_TRUE(Run(o, u"IMGEXTRACT;"));
        EXPECT_EQ(proposed, c.proposes);
    }
    const std::string dir = Folder();
    ASSERT_FALSE(dir.empty());
    const std::u16string chosen = Wide(dir + "/out.png");
    CKvwImageObj* o = Named(u"", PlainPicture(2, 3, 0xFF123456));
    MSGS_DlgFileResult result{};
    result.path = const_cast<char16_t*>(chosen.c_str());
    o->Msg(MSG_DlgFileResult, &result);
    ObjRef<IImage> written(LoadImgFile(chosen.c_str()));
    EXPECT_EQ(PixelsOf(written.Get()), PixelsOf(o->Image()));
    RemoveFolder({"out.png"});
}

// A picture shows its file name, a palette item its own text, below right
// of the pointer over the current canvas; nothing to show, no tooltip.
TEST_F(ImagesAndFactoriesAtWork, TooltipsShowTheFileNameOrThePaletteItemsText)
{
    canvas = new CanvasStandIn();
    auto* item = static_cast<CKvwFactory*>(MakeKvwFactory(doc, Entities()));
    const struct {
        const char* what;
        bool factory;
        const char16_t* text;
    } cases[] = {
        {"a named picture", false, u"/d/plans/photo.png"},
        {"an unnamed picture", false, u""},
        {"a palette item", true, u"Drag me"},
        {"a palette item without text", true, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EntityUi().tips.clear();
        IMObject* o = static_cast<IMObject*>(item);
        if (c.factory) {
            ObjRef<IStr> s(MakeStr(c.text));
            IStr* p = s.Get();
            ASSERT_TRUE(KvwSetByKey(item, u"tooltip", &p, MDT_STR, nullptr, 0));
        } else {
            o = Named(c.text);
        }
        MSGS_CtlTooltip at{0, 100, 60};
        o->Msg(MSG_CtlTooltip, &at);
        if (!*c.text) {
            EXPECT_TRUE(EntityUi().tips.empty());
            continue;
        }
        ASSERT_EQ(EntityUi().tips.size(), 1u);
        EXPECT_EQ(EntityUi().tips[0].owner, canvas);
        EXPECT_EQ(EntityUi().tips[0].x, 112);
        EXPECT_EQ(EntityUi().tips[0].y, 83);
        EXPECT_EQ(EntityUi().tips[0].text, c.text);
    }
}

// A picture's references are counted in 16 bits: once the picture of a
// file is held as often as the count allows (by some 32,000 pictures of a
// large drawing, or of one made to overflow it and free the picture under
// the others), further pictures of the file share a copy of it instead.
TEST_F(ImagesAndFactoriesAtWork, PicturesOfOneFileShareACopyOnceTheCountIsFull)
{
    const std::string dir = Folder();
    ASSERT_FALSE(dir.empty());
    const std::u16string file = Wide(dir + "/shared.png");
    {
        ObjRef<IImage> onDisk(PlainPicture(3, 2, 0xFF4080C0));
        ASSERT_TRUE(onDisk->ImgSaveFile(file.c_str()));
    }
    CKvwImageObj* first = Named(file);
    IImage* cached = first->Image();
    ASSERT_NE(cached, nullptr);
    // As many holders as the count nearly allows.
    const int held = INT16_MAX - 100 - cached->RefCount();
    for (int i = 0; i < held; ++i)
        cached->AddRef();
    const int full = cached->RefCount();
    CKvwImageObj* a = Named(file);
    CKvwImageObj* b = Named(file);
    EXPECT_NE(a->Image(), cached);
    EXPECT_EQ(b->Image(), a->Image());
    EXPECT_EQ(PixelsOf(a->Image()), PixelsOf(cached));
    EXPECT_EQ(cached->RefCount(), full);
    for (int i = 0; i < held; ++i)
        cached->Release();
    // With room again the cached picture is shared once more.
    EXPECT_EQ(Named(file)->Image(), cached);
    RemoveFolder({"shared.png"});
}

// A dropped file's picture comes from the image manager's cache, the very
// picture the file name would load: the object made from both holds one
// reference to it, no more.
TEST_F(ImagesAndFactoriesAtWork, APictureDroppedWithItsFileNameIsHeldOnce)
{
    const std::string dir = Folder();
    ASSERT_FALSE(dir.empty());
    const std::u16string file = Wide(dir + "/dropped.png");
    {
        ObjRef<IImage> onDisk(PlainPicture(4, 2, 0xFF30A050));
        ASSERT_TRUE(onDisk->ImgSaveFile(file.c_str()));
    }
    auto* dropped = static_cast<IImage*>(pgp[hImageMgr]->Msg(MSG_ImgMgrGet, const_cast<char16_t*>(file.c_str())));
    ASSERT_NE(dropped, nullptr);
    const int cacheAndDrop = dropped->RefCount();
    CKvwImageObj* o = Named(file, dropped);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Image(), dropped);
    EXPECT_TRUE(o->LocalCopy());
    EXPECT_EQ(dropped->RefCount(), cacheAndDrop);
    RemoveFolder({"dropped.png"});
}
