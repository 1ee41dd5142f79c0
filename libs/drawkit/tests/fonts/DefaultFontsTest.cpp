// The fonts a new drawing names ("Arial", "smooth.fnt", "simplex.shx") load
// from the embedded pack with the real window-system font managers, and the
// converter's fixture fonts (a plain shape file among them) measure as the
// shipped fonts do.
#include <gtest/gtest.h>

#include <panekit.h>

#include <string>

#include "FontsFixture.h"

namespace {

class DefaultSession : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        return id == MSG_SessGetDfltFont ? const_cast<char16_t*>(u"DejaVuSans.ttf") : nullptr;
    }
};

class DefaultFontsTest : public FontsFixture {
protected:
    void AddFiles() override
    {
        for (const char* name : {"small.fnt", "small.shx", "plain.shx", "plainfull.shx"}) {
            const std::string data = KvReadBytes(std::string(KV_FONT_FIXTURE_DIR) + "/" + name);
            ASSERT_FALSE(data.empty()) << name;
            AddFile(std::string("fixture-") + name, Bytes(data.begin(), data.end()));
        }
    }
    void MakeManagers() override
    {
        m_master = DbInitMasterList();
        pgp[hSessionMgr] = &m_session;
        ASSERT_NE(MakeIntFontMgr(), nullptr);
        m_faces = MakeFontMgr2();
        ASSERT_NE(m_faces, nullptr);
    }
    void DropManagers() override
    {
        if (m_faces)
            m_faces->Release();
        if (pgp[hIntFontMgr])
            pgp[hIntFontMgr]->Release();
        pgp[hIntFontMgr] = nullptr;
        if (m_master)
            m_master->Release();
        pgp[hSessionMgr] = nullptr;
    }
    double Width(IGFont* f, const char16_t* text, double height)
    {
        RecordingProc proc;
        GTEXTGEOM g = Geom(height);
        return f->FontTextWidth(&proc, &g, text);
    }

    DefaultSession m_session;
    IMObject* m_master = nullptr;
    IFontMgr2* m_faces = nullptr;
};

TEST_F(DefaultFontsTest, ArialIsATrueTypeFaceFromThePack)
{
    ObjRef<IGFont> arial = Load(u"Arial");
    ASSERT_TRUE(arial);
    EXPECT_NE(arial->Msg(MSG_FontGetTTFont, nullptr), nullptr);
    auto* face = static_cast<const char16_t*>(arial->Msg(MSG_TextFaceName, nullptr));
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(std::u16string(face).empty());
    // Measured on a processor with a view scale and a surface of its own.
    ObjRef<IImage> image(MakeImage(32, 32));
    ObjRef<IDraw> draw(MakeDraw(image.Get()));
    RecordingProc proc;
    proc.unitsPerPixel = 0.5;
    proc.draw = draw.Get();
    GTEXTGEOM g = Geom(10.0);
    EXPECT_GT(arial->FontTextWidth(&proc, &g, u"Hello"), 0.0);
}

TEST_F(DefaultFontsTest, VectorFontsOfANewDrawingLoadFromThePack)
{
    ObjRef<IGFont> smooth = Load(u"smooth.fnt");
    ObjRef<IGFont> simplex = Load(u"simplex.shx");
    // 'H' spans 22 Hershey units of a 21-unit capital: 50 grid units of 48
    // in the vector font, 22 shape units of 21 in the shape font.
    EXPECT_NEAR(Width(smooth.Get(), u"H", 48.0), 50.0, 1e-9);
    EXPECT_NEAR(Width(simplex.Get(), u"H", 21.0), 22.0, 1e-9);
    for (IGFont* f : {smooth.Get(), simplex.Get()}) {
        RecordingProc proc;
        GTEXTGEOM g = Geom(21.0);
        f->FontDraw2(&proc, &g, u"H");
        ASSERT_FALSE(proc.lines.empty());
        double top = -1e9, bottom = 1e9;
        for (const auto& l : proc.lines) {
            top = std::max({top, l.a.y, l.b.y});
            bottom = std::min({bottom, l.a.y, l.b.y});
        }
        // A capital stands on the base line and is one text height tall.
        EXPECT_NEAR(bottom, 0.0, 0.25);
        EXPECT_NEAR(top, 21.0, 0.25);
    }
}

TEST_F(DefaultFontsTest, SignsDrawnWithAnotherGlyphMeasureAsTheyAdvance)
{
    ObjRef<IGFont> smooth = Load(u"smooth.fnt");
    for (const char16_t* text : {u"\u00B1", u"\u00B0", u"\u00D8", u"\u00F8", u"\u00B2", u"\u00B3"}) {
        RecordingProc proc;
        GTEXTGEOM g = Geom(48.0);
        // The glyph drawn after the sign starts one measured width on.
        const std::u16string both = std::u16string(text) + u"H";
        smooth->FontDraw2(&proc, &g, both.c_str());
        ASSERT_FALSE(proc.lines.empty());
        const double w = Width(smooth.Get(), text, 48.0);
        EXPECT_GT(w, 0.0);
        double firstH = 1e9;
        RecordingProc hOnly;
        smooth->FontDraw2(&hOnly, &g, u"H");
        for (const auto& l : hOnly.lines)
            firstH = std::min(firstH, l.a.x);
        double minAfter = 1e9;
        for (size_t i = proc.lines.size() - hOnly.lines.size(); i < proc.lines.size(); ++i)
            minAfter = std::min(minAfter, proc.lines[i].a.x);
        EXPECT_NEAR(minAfter - firstH, w, 1e-9);
    }
}

TEST_F(DefaultFontsTest, FixtureFontsMeasureAsTheShippedFonts)
{
    ObjRef<IGFont> smooth = Load(u"smooth.fnt");
    ObjRef<IGFont> simplex = Load(u"simplex.shx");
    ObjRef<IGFont> smallFnt = Load(u"fixture-small.fnt");
    ObjRef<IGFont> smallShx = Load(u"fixture-small.shx");
    ObjRef<IGFont> plain = Load(u"fixture-plain.shx");
    ObjRef<IGFont> plainFull = Load(u"fixture-plainfull.shx");
    const char16_t* text = u"AHOgx0.*";
    EXPECT_NEAR(Width(smallFnt.Get(), text, 48.0), Width(smooth.Get(), text, 48.0), 1e-9);
    const double shx = Width(simplex.Get(), text, 21.0);
    EXPECT_GT(shx, 0.0);
    EXPECT_NEAR(Width(smallShx.Get(), text, 21.0), shx, 1e-9);
    EXPECT_NEAR(Width(plain.Get(), text, 21.0), shx, 1e-9);
    EXPECT_NEAR(Width(plainFull.Get(), u"Korvane \u00B1", 21.0), Width(simplex.Get(), u"Korvane \u00B1", 21.0), 1e-9);
}

}  // namespace
