// The layout-font manager: choosing, opening and substituting faces by file
// name, and where font file bytes are found.
#include "TypefaceFixture.h"

#include "../../../../tools/kvpack/PackWriter.h"

#include <filesystem>

namespace {

std::vector<uint8_t> FileBytes(const std::string& path)
{
    const std::string s = KvReadBytes(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

class FontMgrTest : public TypefaceFixture {
protected:
    // Adds a pack holding the files; it stays in memory for the test.
    void AddPack(const std::vector<kvpack::PackFile>& files)
    {
        m_pack = kvpack::BuildPack(files);
        ASSERT_TRUE(GPObj<IPackMgr>(hPackMgr)->PackAddMem(m_pack.data(), uint32_t(m_pack.size())));
    }

    FONTDATA Load(const char16_t* name, const char16_t* folder, bool* found)
    {
        ObjRef<IStr> n(MakeStr(name));
        ObjRef<IStr> f(folder ? MakeStr(folder) : nullptr);
        FONTDATA out{reinterpret_cast<void*>(1), 7, 9};
        *found = m_mgr->FontMgrLoadFile(n.Get(), f.Get(), &out);
        return out;
    }

    std::vector<uint8_t> m_pack;
};

// Collects the names a list request offers.
class ListTarget : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_FontMgrListItem)
            names.push_back(KvNarrow(static_cast<const char16_t*>(parm)));
        return nullptr;
    }
    std::vector<std::string> names;
};

TEST_F(FontMgrTest, AShortNameFindsTheFaceItsCompletedNameOpened)
{
    uint32_t first = 0, second = 0, third = 0, other = 0;
    EXPECT_TRUE(m_mgr->FontMgrGetFont(u"DejaVuSans", &first));
    EXPECT_TRUE(m_mgr->FontMgrGetFont(u"DejaVuSans.ttf", &second));
    EXPECT_TRUE(m_mgr->FontMgrGetFont(u"dejavusans", &third));
    EXPECT_TRUE(m_mgr->FontMgrGetFont(u"DejaVuSerif.ttf", &other));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
    EXPECT_EQ(other, 2u);
    IFontFace2* face = m_mgr->FontMgrFindFace(u"DEJAVUSANS.TTF");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(KvNarrow(face->FaceGetFileName()), "DejaVuSans.ttf");
    EXPECT_EQ(m_mgr->FontMgrFaceById(first), face);
    EXPECT_EQ(m_mgr->FontMgrFaceById(3), nullptr);
    EXPECT_EQ(m_mgr->FontMgrFindFace(u"DejaVuSans"), nullptr);
}

TEST_F(FontMgrTest, UnknownExtensionsAndMissingFilesGetTheSubstitute)
{
    IFontFace2* substitute = Face(u"arial.ttf");
    ASSERT_NE(substitute, nullptr);
    const uint32_t arialId = substitute->FaceGetId();
    // An extension without a type manager: the substitute, result 0, no
    // alias, and no second face for it.
    uint32_t id = 77;
    EXPECT_FALSE(m_mgr->FontMgrGetFont(u"foo.xyz", &id));
    EXPECT_EQ(id, arialId);
    EXPECT_EQ(substitute->FaceGetName(), nullptr);
    EXPECT_EQ(m_mgr->FontMgrFaceById(arialId + 1), nullptr);

    // A file nowhere to be found: the substitute with the name as alias, and
    // the out id left alone.
    struct Case { const char16_t* name; const char* alias; } cases[] = {
        {u"missing.ttf", "missing.ttf"},
        {u"missing", "missing"},
        // Names from outside data are bare file names only.
        {u"../DejaVuSans.ttf", "../DejaVuSans.ttf"},
        {u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {u"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans.ttf"},
        {u"DejaVu*.ttf", "DejaVu*.ttf"},
        {u"DejaVuSans.tt?", "DejaVuSans.tt?"},
        {u"", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.alias);
        id = 77;
        EXPECT_FALSE(m_mgr->FontMgrGetFont(t.name, &id));
        EXPECT_EQ(id, 77u);
        ASSERT_NE(substitute->FaceGetName(), nullptr);
        EXPECT_EQ(KvNarrow(substitute->FaceGetName()), t.alias);
    }
    EXPECT_FALSE(m_mgr->FontMgrGetFont(nullptr, &id));
    // None of them opened a face of its own.
    EXPECT_EQ(m_mgr->FontMgrFaceById(arialId + 1), nullptr);
}

TEST_F(FontMgrTest, TheSubstituteIsServedByItsStandIn)
{
    IFontFace2* face = Face(u"arial.ttf");
    ASSERT_NE(face, nullptr);
    EngineFace engine(kLiberationFolder + "LiberationSans-Regular.ttf");
    ASSERT_TRUE(engine.Ok());
    const GLYPHKEY key = Key(face, u'W', 20);
    GLYPHMETRICS* m = face->FaceMeasureGlyph(&key);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->advanceX, engine.Load(u'W', 20, 0, false)->advance.x);
}

TEST_F(FontMgrTest, PacksComeBeforeTheFontsFolder)
{
    // DejaVuSerif.ttf is also installed in the fonts folder; the pack's copy
    // (here the bytes of another face, to tell them apart) wins.
    const auto mono = FileBytes(kDejaVuFolder + "DejaVuSansMono.ttf");
    ASSERT_FALSE(mono.empty());
    ASSERT_TRUE(std::filesystem::exists(kDejaVuFolder + "DejaVuSerif.ttf"));
    AddPack({{"DejaVuSerif.ttf", mono, 0}});
    uint32_t packed = 0;
    const void* inPack = GPObj<IPackMgr>(hPackMgr)->PackFindAll(nullptr, u"DejaVuSerif.ttf", &packed);
    ASSERT_NE(inPack, nullptr);

    bool found = false;
    const FONTDATA data = Load(u"DejaVuSerif.ttf", u"/usr/share/fonts/", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(data.data, inPack);
    EXPECT_EQ(data.size, packed);
    EXPECT_EQ(data.shared, 1);

    IFontFace2* face = Face(u"DejaVuSerif.ttf");
    ASSERT_NE(face, nullptr);
    EngineFace engine(kDejaVuFolder + "DejaVuSansMono.ttf");
    const GLYPHKEY key = Key(face, u'i', 20);
    EXPECT_EQ(face->FaceMeasureGlyph(&key)->advanceX, engine.Load(u'i', 20, 0, false)->advance.x);
}

TEST_F(FontMgrTest, FilesAreReadFromTheFolderThenTheProgramsFonts)
{
    const std::string appFonts = AppDataPath("rsc/");
    const auto serif = FileBytes(kDejaVuFolder + "DejaVuSerif.ttf");
    KvWriteBytes(appFonts + "Own.ttf", std::string(serif.begin(), serif.end()));
    // Installed, not in the packs, and a different file in the program's fonts.
    KvWriteBytes(appFonts + "DejaVuSerif-Bold.ttf", "not the installed one");
    const size_t installed = FileBytes(kDejaVuFolder + "DejaVuSerif-Bold.ttf").size();

    struct Case { const char16_t* name; const char16_t* folder; bool found; size_t size; } cases[] = {
        // Below the folder, in its family's folder.
        {u"DejaVuSerif-Bold.ttf", u"/usr/share/fonts/", true, installed},
        // The exact case is not required.
        {u"dejavuserif-bold.TTF", u"/usr/share/fonts/", true, installed},
        // Without a folder the program's own fonts are the only place.
        {u"DejaVuSerif-Bold.ttf", nullptr, true, std::string("not the installed one").size()},
        {u"Own.ttf", u"/usr/share/fonts/", true, serif.size()},
        {u"Nowhere.ttf", u"/usr/share/fonts/", false, 0},
        {u"../rsc/Own.ttf", u"/usr/share/fonts/", false, 0},
        {u"*.ttf", u"/usr/share/fonts/", false, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(KvNarrow(t.name));
        bool found = false;
        const FONTDATA data = Load(t.name, t.folder, &found);
        EXPECT_EQ(found, t.found);
        EXPECT_EQ(data.size, t.size);
        EXPECT_EQ(data.shared, 0);
        EXPECT_EQ(data.data != nullptr, t.found);
        if (data.data && !data.shared)
            SysFree(data.data);
    }
    bool found = true;
    const FONTDATA none = Load(nullptr, nullptr, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(none.data, nullptr);
}

TEST_F(FontMgrTest, DamagedFontFilesAreRefused)
{
    const std::string appFonts = AppDataPath("rsc/");
    const std::string sans = KvReadBytes(kDejaVuFolder + "DejaVuSans.ttf");
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"Junk.ttf", std::string(4096, '\x5a')},
        {"Empty.ttf", std::string()},
        {"Header.ttf", sans.substr(0, 12)},
        {"Truncated.ttf", sans.substr(0, sans.size() / 3)},
        {"Scrambled.ttf", sans.substr(0, 256) + std::string(sans.size() - 256, '\xff')},
    };
    IFontFace2* substitute = Face(u"arial.ttf");
    ASSERT_NE(substitute, nullptr);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        KvWriteBytes(appFonts + t.name, t.bytes);
        const std::u16string name = KvWide(t.name);
        uint32_t id = 0;
        // Either the engine refuses the file and the substitute stands in, or
        // it takes the damaged file and its glyphs fail one by one: never a
        // crash.
        if (m_mgr->FontMgrGetFont(name.c_str(), &id)) {
            IFontFace2* face = m_mgr->FontMgrFaceById(id);
            ASSERT_NE(face, nullptr);
            for (char16_t ch : {u'A', u'g', u'%'}) {
                const GLYPHKEY key = Key(face, ch, 24);
                if (GLYPHMETRICS* m = face->FaceMeasureGlyph(&key))
                    face->FaceReleaseBitmap(face->FaceRenderGlyph(m));
            }
        } else {
            EXPECT_EQ(KvNarrow(substitute->FaceGetName()), t.name);
        }
    }
    // The plainly broken ones are refused outright.
    for (const char16_t* name : {u"Junk.ttf", u"Empty.ttf", u"Header.ttf"})
        EXPECT_FALSE(m_mgr->FontMgrGetFont(name, nullptr)) << KvNarrow(name);
}

TEST_F(FontMgrTest, TheListOffersTwoFaces)
{
    ListTarget target;
    m_mgr->FontMgrFillList(&target);
    EXPECT_EQ(target.names, (std::vector<std::string>{"unicode.ttf", "verdana.ttf"}));
}

TEST_F(FontMgrTest, LayoutObjectsAreMadeOnTheChosenFace)
{
    uint32_t first = 0;
    ObjRef<IFont2> byName(static_cast<IFont2*>(m_mgr->FontMgrMakeText(u"DejaVuSansMono", &first)));
    ASSERT_TRUE(byName);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(KvNarrow(byName->TextFaceName()), "DejaVuSansMono.ttf");
    IFontFace2* serif = Face(u"DejaVuSerif.ttf");
    ASSERT_NE(serif, nullptr);

    struct Case { uint32_t id; const char* face; } cases[] = {
        {serif->FaceGetId(), "DejaVuSerif.ttf"},
        {first, "DejaVuSansMono.ttf"},
        {999, "DejaVuSansMono.ttf"},   // no such face: face 1
        {0, "DejaVuSansMono.ttf"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.id);
        ObjRef<IFont2> text(static_cast<IFont2*>(m_mgr->FontMgrMakeTextById(t.id)));
        ASSERT_TRUE(text);
        EXPECT_EQ(KvNarrow(text->TextFaceName()), t.face);
    }
}

// A type manager for another extension that records the names it is asked
// to open and opens none.
class RecordingTypeMgr : public IFontTypeMgr2 {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_FontTypeOpenFace)
            return nullptr;
        ObjRef<IStr> name(static_cast<IStr*>(static_cast<IMObject*>(parm)));   // ours to release
        asked.push_back(KvNarrow(name->StrText()));
        return nullptr;
    }
    std::vector<std::string> asked;
};

TEST_F(FontMgrTest, EachExtensionGoesToTheTypeManagerRegisteredForIt)
{
    ObjRef<RecordingTypeMgr> other(new RecordingTypeMgr);
    m_mgr->FontMgrAddType(other.Get(), u".otf");
    // The manager keeps its own reference.
    EXPECT_EQ(other->RefCount(), 2);
    IFontFace2* substitute = Face(u"arial.ttf");
    ASSERT_NE(substitute, nullptr);
    EXPECT_FALSE(m_mgr->FontMgrGetFont(u"Shapes.otf", nullptr));
    EXPECT_FALSE(m_mgr->FontMgrGetFont(u"SHAPES.OTF", nullptr));
    EXPECT_EQ(other->asked, (std::vector<std::string>{"Shapes.otf", "SHAPES.OTF"}));
    EXPECT_EQ(KvNarrow(substitute->FaceGetName()), "SHAPES.OTF");
    // ".ttf" still reaches the TrueType manager.
    EXPECT_TRUE(m_mgr->FontMgrGetFont(u"DejaVuSans.ttf", nullptr));
    EXPECT_EQ(other->asked.size(), 2u);
}

// A stand-in face for filling the registry.
class NoFace : public IFontFace2 {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

TEST_F(FontMgrTest, FaceIdsStopWhereGlyphKeysCanNoLongerHoldThem)
{
    for (uint32_t id = 1; id <= 0xFFFF; ++id) {
        ObjRef<NoFace> face(new NoFace);
        ASSERT_EQ(MsgU32(m_mgr->Msg(MSG_FontMgrAddFace, face.Get())), id);
    }
    ObjRef<NoFace> late(new NoFace);
    EXPECT_EQ(m_mgr->Msg(MSG_FontMgrAddFace, late.Get()), nullptr);
    EXPECT_EQ(late->RefCount(), 1);
    // A real face can no longer register: the request falls back to nothing.
    EXPECT_FALSE(m_mgr->FontMgrGetFont(u"DejaVuSans.ttf", nullptr));
}

// Without packs and with an empty fonts folder not even the substitute can
// be had: the request fails without looping and no face is made.
class FontMgrNoFontsTest : public TypefaceFixture {
protected:
    void SetUp() override
    {
        // The user's fonts folder, when it exists, is the fonts folder.
        std::filesystem::create_directories(std::string(std::getenv("XDG_DATA_HOME")) + "/fonts");
        TypefaceFixture::SetUp();
    }
    bool WithPacks() const override { return false; }
};

TEST_F(FontMgrNoFontsTest, NothingToSubstituteGivesNoFace)
{
    uint32_t id = 55;
    EXPECT_FALSE(m_mgr->FontMgrGetFont(u"arial.ttf", &id));
    EXPECT_FALSE(m_mgr->FontMgrGetFont(u"missing.ttf", &id));
    EXPECT_FALSE(m_mgr->FontMgrGetFont(u"foo.xyz", &id));
    EXPECT_EQ(id, 55u);
    EXPECT_EQ(m_mgr->FontMgrFaceById(1), nullptr);
    EXPECT_EQ(m_mgr->FontMgrMakeText(u"missing.ttf", nullptr), nullptr);
    EXPECT_EQ(m_mgr->FontMgrMakeTextById(1), nullptr);
}

}  // namespace
