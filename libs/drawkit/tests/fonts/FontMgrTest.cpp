// The font manager and the font base: lookups by name, the kind chosen by
// extension, fonts whose data is missing, where data is looked for (packs,
// and only bare names for the resource folder),
// and the alignment geometry every font answers.
#include <gtest/gtest.h>

#include "FontsFixture.h"

namespace {

// A one-glyph .FNT whose 'H' is 24 units wide.
Bytes SmallFnt()
{
    FntBuilder f;
    f.spacing = 0;
    f.Glyph('H', 24, {FntBuilder::Point(0, 15, false), FntBuilder::Point(24, 15, true)});
    return f.Build();
}

class GFontMgrTest : public FontsFixture {
protected:
    void AddFiles() override { AddFile("packed.fnt", SmallFnt()); }

    double WidthOf(IGFont* font, const char16_t* text)
    {
        RecordingProc proc;
        GTEXTGEOM g = Geom(48.0);
        return font->FontTextWidth(&proc, &g, text);
    }
};

TEST_F(GFontMgrTest, NullNameGivesTheDefaultFontWhichCapitalsFindToo)
{
    ObjRef<IGFont> dflt = Load(nullptr);
    ASSERT_TRUE(dflt);
    EXPECT_EQ(KvNarrow(dflt->FontName()), "arial.ttf");
    ObjRef<IGFont> upper = Load(u"ARIAL.TTF");
    EXPECT_EQ(upper.Get(), dflt.Get());
    ObjRef<IGFont> viaGet(AsView<IGFont>(static_cast<IMObject*>(m_mgr->Msg(MSG_FontMgrGet, nullptr))));
    EXPECT_EQ(viaGet.Get(), dflt.Get());
    // The list and the three callers hold it.
    EXPECT_EQ(dflt->RefCount(), 4);
}

TEST_F(GFontMgrTest, NamesDifferingInCaseAreOneFontAndAFolderMakesAnother)
{
    ObjRef<IGFont> a = Load(u"Packed.FNT");
    ObjRef<IGFont> b = Load(u"packed.fnt");
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(KvNarrow(a->FontName()), "Packed.FNT");
    ObjRef<IGFont> c = Load(u"sub/packed.fnt");
    EXPECT_NE(c.Get(), a.Get());
}

TEST_F(GFontMgrTest, ExtensionPicksTheKindAndEverythingElseIsTrueType)
{
    struct Case {
        const char16_t* name;
        bool vector;
    } cases[] = {{u"packed.fnt", true}, {u"x.SHX", true}, {u"x.ttf", false}, {u"noext", false}, {u"x.otf", false}};
    for (const Case& c : cases) {
        ObjRef<IGFont> f = Load(c.name);
        ASSERT_TRUE(f) << KvNarrow(c.name);
        // Only the vector fonts answer 3-D drawing; TrueType text has none.
        RecordingProc proc;
        GTEXTGEOM g = Geom(1.0);
        double w = -1.0;
        MSGS_FontMeasure m{&proc, &g, u"H", &w};
        f->Msg(MSG_FontTextWidth3, &m);
        EXPECT_EQ(w != -1.0, c.vector) << KvNarrow(c.name);
    }
}

TEST_F(GFontMgrTest, MissingFontStaysListedUnloadedAndIsFoundAgain)
{
    ObjRef<IGFont> a = Load(u"missing.fnt");
    ASSERT_TRUE(a);
    EXPECT_EQ(WidthOf(a.Get(), u"HHH"), 0.0);
    RecordingProc proc;
    GTEXTGEOM g = Geom(10.0);
    a->FontDraw2(&proc, &g, u"HHH");
    EXPECT_TRUE(proc.lines.empty());
    ObjRef<IGFont> b = Load(u"MISSING.fnt");
    EXPECT_EQ(a.Get(), b.Get());
}

TEST_F(GFontMgrTest, PackDataIsFoundWithoutRegardToCase)
{
    ObjRef<IGFont> f = Load(u"PACKED.FNT");
    EXPECT_DOUBLE_EQ(WidthOf(f.Get(), u"H"), 24.0);
}

// The resource folder beside the test programs is shared by every test
// program of the build (it decides their resource path), so no file is put
// there: names that are not bare file names must come out unloaded without
// a search.
TEST_F(GFontMgrTest, NamesThatAreNotBareFileNamesStayUnloaded)
{
    for (const char16_t* name : {u"sub/packed.fnt", u"sub\\packed.fnt", u"../packed.fnt", u"/tmp/packed.fnt",
                                 u"pa*ked.fnt"}) {
        ObjRef<IGFont> f = Load(name);
        ASSERT_TRUE(f) << KvNarrow(name);
        EXPECT_EQ(WidthOf(f.Get(), u"H"), 0.0) << KvNarrow(name);
    }
}

TEST_F(GFontMgrTest, AlignNamesAndInvalidCodes)
{
    ObjRef<IGFont> f = Load(nullptr);
    EXPECT_EQ(KvNarrow(f->FontAlignName(9)), "MIDDLE_FAR_CENTER");
    EXPECT_EQ(KvNarrow(f->FontAlignName(0)), "BOTTOM_LEFT");
    EXPECT_EQ(KvNarrow(f->FontAlignName(20)), "ABOVE_FAR_RIGHT");
    EXPECT_EQ(KvNarrow(f->FontAlignName(21)), "INVALID");
    EXPECT_EQ(KvNarrow(f->FontAlignName(0xFFFFFFFF)), "INVALID");
}

void ExpectPoints(const GPOINT2D* got, std::vector<GPOINT2D> want)
{
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << "point " << i;
    }
}

TEST_F(GFontMgrTest, BoxesOfAnUnrotatedText)
{
    ObjRef<IGFont> f = Load(nullptr);
    struct Case {
        uint32_t msg;
        uint32_t align;
        std::vector<GPOINT2D> want;
    } cases[] = {
        {MSG_FontBox2, 0, {{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 0}}},
        {MSG_FontBox2, 4, {{-5, -1}, {5, -1}, {5, 1}, {-5, 1}, {-5, -1}}},
        {MSG_FontOuterBox2, 0, {{-0.4, -0.4}, {10.4, -0.4}, {10.4, 2.4}, {-0.4, 2.4}, {-0.4, -0.4}}},
        {MSG_FontBaseline2, 0, {{0, 0}, {10, 0}}},
        {MSG_FontBaseline2, 8, {{-10, -2}, {0, -2}}},
    };
    for (const Case& c : cases) {
        GTEXTGEOM g = Geom(2.0, 0.0, c.align);
        GPOINT2D out[5] = {};
        MSGS_FontBox m{&g, 10.0, out};
        f->Msg(c.msg, &m);
        SCOPED_TRACE(c.align);
        ExpectPoints(out, c.want);
    }
}

TEST_F(GFontMgrTest, AlignPointsTurnWithTheTextAndKeepDepthIn3D)
{
    ObjRef<IGFont> f = Load(nullptr);
    // A quarter turn: the box's x runs up the world's y.
    GTEXTGEOM g = Geom(2.0, 1.5707963267948966, 0, {1, 1, 5});
    GPOINT2D p{};
    f->FontAlignPt2(&g, 10.0, 9, &p);   // 0.2 H left of the box at mid height
    EXPECT_NEAR(p.x, 1 - 1.0, 1e-12);
    EXPECT_NEAR(p.y, 1 - 0.4, 1e-12);
    GTEXTGEOM g3 = Geom(2.0, 0.0, 0, {1, 1, 5});
    GPOINT3D q{};
    MSGS_FontAlignPt m{&g3, 10.0, 8, &q};
    f->Msg(MSG_FontAlignPt3, &m);
    EXPECT_NEAR(q.x, 11, 1e-12);
    EXPECT_NEAR(q.y, 3, 1e-12);
    EXPECT_NEAR(q.z, 5, 1e-12);
}

}  // namespace
