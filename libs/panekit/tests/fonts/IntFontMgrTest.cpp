#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>

#include <panekit/fonts/IIntFontMgr.h>

#include "FontFixture.h"

namespace {

std::string FileBytes(const std::filesystem::path& p) { return KvReadBytes(p); }

// The manager made before the pack reaches the pack manager, as at start.
class IntFontStart : public FontFixture {
protected:
    bool WithPackAtStart() override { return false; }
};

TEST_F(IntFontStart, StartLoadsFromTheFoldersAndEndsOnArial)
{
    // Every start face is served from the system folder through its alias;
    // the last one loaded is the default.
    EXPECT_EQ(m_session->m_syncs, 1);
    ObjRef<IMObject> missing = Load(u"nosuch.ttf");
    ASSERT_TRUE(missing);
    EXPECT_EQ(FaceName(missing.Get()), "arial.ttf");
    for (const char16_t* name : {u"unicode.ttf", u"verdana.ttf", u"DejaVuSansMono.ttf", u"arial.ttf"})
        EXPECT_NE(Mgr()->Msg(MSG_IntFontGet, const_cast<char16_t*>(name)), nullptr) << KvNarrow(name);
    // The default exists, so the reload leaves it.
    Mgr()->Msg(MSG_WinMgrReloadResources, nullptr);
    EXPECT_EQ(FaceName(ObjRef<IMObject>(Load(u"nosuch.ttf")).Get()), "arial.ttf");
}

using IntFontMgr = FontFixture;

TEST_F(IntFontMgr, ListHoldsTheProgramsFonts)
{
    auto* list = static_cast<IStrList*>(Mgr()->Msg(MSG_IntFontGetList, nullptr));
    ASSERT_NE(list, nullptr);
    const char* expected[] = {"unicode.ttf", "verdana.ttf", "arial.ttf", "trebuc.ttf", "DejaVuSans.ttf",
                              "DejaVuSansMono.ttf"};
    ASSERT_EQ(list->StrListCount(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(KvNarrow(list->StrListAt(i)), expected[i]);
}

TEST_F(IntFontMgr, LoadFindsCompletesAndFallsBack)
{
    struct Case {
        const char16_t* request;
        std::string face;   // the name of the face answered
    };
    const Case cases[] = {
        {u"ARIAL.TTF", "arial.ttf"},               // the loaded face, whatever the case
        {u"DejaVuSansMono", "DejaVuSansMono.ttf"},  // ".ttf" added
        {u"trebuc.ttf", "trebuc.ttf"},              // through its alias, from the pack
        {u"monos.ttf", "monos.ttf"},                // through its alias, from the pack
        {u"nosuch.ttf", "arial.ttf"},               // nowhere: the default face
        {nullptr, "DejaVuSans.ttf"},                // the session's default font
        {u"", "DejaVuSans.ttf"},
        // Names that would leave the fonts folders or act as patterns.
        {u"../../etc/passwd", "arial.ttf"},
        {u"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "arial.ttf"},
        {u"truetype/dejavu/DejaVuSerif.ttf", "arial.ttf"},
        {u"DejaVuSerif*.ttf", "arial.ttf"},
        {u"DejaVuSer?f.ttf", "arial.ttf"},
    };
    for (const Case& c : cases) {
        ObjRef<IMObject> face = Load(c.request);
        ASSERT_TRUE(face) << KvNarrow(c.request);
        EXPECT_EQ(FaceName(face.Get()), c.face) << KvNarrow(c.request);
    }
    // A face already loaded is the same object, one more reference.
    ObjRef<IMObject> a = Load(u"arial.ttf");
    ObjRef<IMObject> b = Load(u"Arial.TTF");
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a.Get(), Mgr()->Msg(MSG_IntFontGet, const_cast<char16_t*>(u"aRiAl.ttf")));
    EXPECT_EQ(Mgr()->Msg(MSG_IntFontGet, const_cast<char16_t*>(u"nosuch.ttf")), nullptr);
}

TEST_F(IntFontMgr, FindReadsPacksBeforeFoldersAndAliasesLast)
{
    struct Case {
        const char16_t* name;
        const char* file;   // the system file whose bytes are expected; null: not found
        uint8_t shared;
    };
    const Case cases[] = {
        {u"DejaVuSans.ttf", "DejaVuSans.ttf", 1},
        {u"arial.ttf", "LiberationSans-Regular.ttf", 1},
        {u"DejaVuSerif.ttf", "DejaVuSerif.ttf", 0},   // not in the pack: the system folder
        {u"monos.ttf", "DejaVuSansMono.ttf", 1},
        {u"nosuch.ttf", nullptr, 0},
        {u"../DejaVuSans.ttf", nullptr, 1},
        {u"", nullptr, 1},
    };
    for (const Case& c : cases) {
        INTFONTFILE file{MakeStr(c.name), nullptr, 0, 7};
        MSGS_IntFontFind find{&file, nullptr};
        const bool found = MsgBool(Mgr()->Msg(MSG_IntFontFind, &find));
        EXPECT_EQ(found, c.file != nullptr) << KvNarrow(c.name);
        if (c.file) {
            const std::string bytes = FileBytes(SystemFontPath(c.file));
            ASSERT_EQ(file.size, bytes.size()) << c.file;
            EXPECT_EQ(std::memcmp(file.data, bytes.data(), bytes.size()), 0);
            EXPECT_EQ(file.shared, c.shared) << c.file;
        } else {
            EXPECT_EQ(file.data, nullptr);
            EXPECT_EQ(file.size, 0u);
        }
        if (file.data && !file.shared)
            System()->SysFree(file.data);
        file.name->Release();
    }
    INTFONTFILE none{nullptr, nullptr, 0, 0};
    MSGS_IntFontFind find{&none, nullptr};
    EXPECT_FALSE(MsgBool(Mgr()->Msg(MSG_IntFontFind, &find)));
}

// Files placed in the user's fonts folder and the program's resource folder.
class IntFontFolders : public FontFixture {
protected:
    void PrepareFolders() override
    {
        KvWriteBytes(m_userFonts / "deep" / "er" / "DejaVuSerif.ttf",
                     FileBytes(SystemFontPath("DejaVuSansMono.ttf")));
        KvWriteBytes(m_userFonts / "broken.ttf", std::string(4000, 'x'));
    }
};

TEST_F(IntFontFolders, UserFolderThenSystemThenResources)
{
    const std::string mono = FileBytes(SystemFontPath("DejaVuSansMono.ttf"));
    KvWriteBytes(m_appRsc / "mine.ttf", mono);
    for (const char16_t* name : {u"DejaVuSerif.ttf", u"mine.ttf"}) {
        INTFONTFILE file{MakeStr(name), nullptr, 0, 1};
        MSGS_IntFontFind find{&file, nullptr};
        ASSERT_TRUE(MsgBool(Mgr()->Msg(MSG_IntFontFind, &find))) << KvNarrow(name);
        EXPECT_EQ(file.shared, 0);
        ASSERT_EQ(file.size, mono.size());
        EXPECT_EQ(std::memcmp(file.data, mono.data(), mono.size()), 0);
        System()->SysFree(file.data);
        file.name->Release();
    }
    // The user's serif file holds the mono face; the engine reads it as such.
    ObjRef<IMObject> face = Load(u"DejaVuSerif.ttf");
    ASSERT_TRUE(face);
    auto* ft = static_cast<FT_Face>(face->Msg(MSG_IntFaceGetFTFace, nullptr));
    ASSERT_NE(ft, nullptr);
    EXPECT_STREQ(ft->family_name, "DejaVu Sans Mono");
    // A file the engine rejects loads no face: the default answers.
    EXPECT_EQ(FaceName(ObjRef<IMObject>(Load(u"broken.ttf")).Get()), "arial.ttf");
}

TEST_F(IntFontMgr, FaceCachesGlyphsAtItsSize)
{
    ObjRef<IMObject> face = Load(u"DejaVuSans.ttf");
    ASSERT_TRUE(face);
    EXPECT_EQ(MsgU32(face->Msg(MSG_DbOType, nullptr)), 0x90000u);
    FT_Face ref = RefFace("DejaVuSans.ttf", 12);
    for (uint32_t size : {12u, 24u, 80u}) {
        face->Msg(MSG_IntFaceSetSize, MsgParm(size));
        FT_Set_Pixel_Sizes(ref, 0, size);
        for (char16_t c : {u'A', u'g', u'W', u' ', u'\x00e9'}) {
            int32_t adv[2] = {-1, -1};
            MSGS_IntFaceGetAdvance m{c, adv};
            ASSERT_TRUE(MsgBool(face->Msg(MSG_IntFaceGetAdvance, &m)));
            EXPECT_EQ(adv[0], RefAdvance(ref, c) << 10) << size << " " << int(c);
            EXPECT_EQ(adv[1], 0);
            auto* copy = static_cast<FT_Glyph>(face->Msg(MSG_IntFaceGetGlyph, MsgParm(c)));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->advance.x, RefAdvance(ref, c) << 10);
            FT_Done_Glyph(copy);
        }
    }
    EXPECT_EQ(face->Msg(MSG_IntFaceFlush, nullptr), nullptr);
    FT_Done_Face(ref);
}

// Characters below 256 are found beside the sorted list, by places that
// move whenever a character is inserted before them: after every new
// character, each one met so far must still answer its own glyph, on both
// sides of that range and across a change of size, which empties the list.
TEST_F(IntFontMgr, FaceAnswersEachCharactersOwnGlyphInAnyOrderOfFirstUse)
{
    ObjRef<IMObject> face = Load(u"DejaVuSans.ttf");
    ASSERT_TRUE(face);
    FT_Face ref = RefFace("DejaVuSans.ttf", 12);
    const char16_t order[] = {0x0100, u'z', u'A', 0x00FF, u' ', 0x2022, u'm', 0x20AC, u'!', 0x00E9, u'0', 0x0152, 0x0001};
    auto expectOwnGlyph = [&](char16_t c) {
        auto* copy = static_cast<FT_Glyph>(face->Msg(MSG_IntFaceGetGlyph, MsgParm(c)));
        ASSERT_NE(copy, nullptr) << int(c);
        ASSERT_EQ(FT_Load_Glyph(ref, FT_Get_Char_Index(ref, c), FT_LOAD_DEFAULT), 0);
        FT_Glyph want = nullptr;
        ASSERT_EQ(FT_Get_Glyph(ref->glyph, &want), 0);
        FT_BBox got{}, expected{};
        FT_Glyph_Get_CBox(copy, FT_GLYPH_BBOX_UNSCALED, &got);
        FT_Glyph_Get_CBox(want, FT_GLYPH_BBOX_UNSCALED, &expected);
        EXPECT_EQ(copy->advance.x, want->advance.x) << int(c);
        EXPECT_EQ(std::tie(got.xMin, got.yMin, got.xMax, got.yMax),
                  std::tie(expected.xMin, expected.yMin, expected.xMax, expected.yMax)) << int(c);
        FT_Done_Glyph(want);
        FT_Done_Glyph(copy);
    };
    for (uint32_t size : {12u, 17u}) {
        SCOPED_TRACE(size);
        face->Msg(MSG_IntFaceSetSize, MsgParm(size));
        FT_Set_Pixel_Sizes(ref, 0, size);
        for (size_t n = 1; n <= std::size(order); ++n) {
            // The second size meets the characters in the reverse order.
            const size_t newest = size == 12u ? n - 1 : std::size(order) - n;
            expectOwnGlyph(order[newest]);
            for (size_t i = 0; i < std::size(order); ++i) {
                const bool met = size == 12u ? i < n : i >= std::size(order) - n;
                if (met)
                    expectOwnGlyph(order[i]);
            }
        }
    }
    FT_Done_Face(ref);
}

TEST_F(IntFontMgr, FontObjectsOnFaces)
{
    ObjRef<IMObject> font(static_cast<IMObject*>(Mgr()->Msg(MSG_IntFontGetFont, const_cast<char16_t*>(u"verdana"))));
    ASSERT_TRUE(font);
    EXPECT_EQ(MsgU32(font->Msg(MSG_DbOType, nullptr)), 0x90001u);
    auto* name = static_cast<IStr*>(font->Msg(MSG_FontGetFaceName, nullptr));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(KvNarrow(name->StrText()), "verdana.ttf");
    // The session's default font when no name is given.
    ObjRef<IMObject> dflt(static_cast<IMObject*>(Mgr()->Msg(MSG_IntFontGetFont, nullptr)));
    ASSERT_TRUE(dflt);
    EXPECT_EQ(KvNarrow(static_cast<IStr*>(dflt->Msg(MSG_FontGetFaceName, nullptr))->StrText()), "DejaVuSans.ttf");
    // Font objects live in their list.
    auto* fonts = GPObj<IDbObject>(hIntFontList);
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->Msg(MSG_DbFirstSL, nullptr), font.Get());
}

}  // namespace
