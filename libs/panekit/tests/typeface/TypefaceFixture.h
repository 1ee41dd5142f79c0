#pragma once
// The layout-font manager over the core objects and a pack manager, and the
// TrueType engine opened directly on the same files, so that tests compare
// what the faces report with the engine's own numbers.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <KvCoreFixture.h>
#include <KvTestText.h>
#include <panekit.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

inline const std::string kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
inline const std::string kLiberationFolder = "/usr/share/fonts/truetype/liberation2/";

// One face opened by the engine itself, with its glyphs loaded the engine's
// own way: rotation through the face's transform, rendering in the slot.
class EngineFace {
public:
    explicit EngineFace(const std::string& path)
    {
        FT_Init_FreeType(&m_lib);
        FT_New_Face(m_lib, path.c_str(), 0, &m_face);
    }
    ~EngineFace()
    {
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }
    EngineFace(const EngineFace&) = delete;
    EngineFace& operator=(const EngineFace&) = delete;

    bool Ok() const { return m_face != nullptr; }
    FT_Face Face() const { return m_face; }

    // Loads the character at a size and angle (tenths of a degree); the slot
    // then holds the turned advance in 26.6.
    FT_GlyphSlot Load(char16_t ch, uint32_t size, uint16_t angle, bool render)
    {
        FT_Set_Pixel_Sizes(m_face, 0, size);
        FT_Matrix m{0x10000, 0, 0, 0x10000};
        if (angle) {
            const double a = angle / 10.0 * 3.141592654 / 180.0;
            const auto c = FT_Fixed(std::cos(a) * 65536.0);
            const auto s = FT_Fixed(std::sin(a) * 65536.0);
            m = FT_Matrix{c, -s, s, c};
        }
        FT_Set_Transform(m_face, &m, nullptr);
        FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, ch), FT_LOAD_DEFAULT);
        if (render)
            FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL);
        return m_face->glyph;
    }

    // The coverage rows of the rendered slot, top row first, width bytes each.
    static std::vector<uint8_t> Rows(const FT_Bitmap& b)
    {
        std::vector<uint8_t> out;
        for (uint32_t y = 0; y < b.rows; ++y)
            out.insert(out.end(), b.buffer + y * b.pitch, b.buffer + y * b.pitch + b.width);
        return out;
    }

private:
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
};

// The coverage rows of a face's bitmap, width bytes each.
inline std::vector<uint8_t> BitmapRows(const GLYPHBITMAP* b)
{
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < b->rows; ++y)
        out.insert(out.end(), GlyphBits(b) + y * b->pitch, GlyphBits(b) + y * b->pitch + b->width);
    return out;
}

class TypefaceFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        if (WithPacks()) {
            pgp[hPackMgr] = MakePackMgr();
            ASSERT_NE(pgp[hPackMgr], nullptr);
        }
        m_mgr = MakeFontMgr2();
        ASSERT_NE(m_mgr, nullptr);
        ASSERT_EQ(pgp[hFontMgr2], m_mgr);
        // The process-wide objects every layout object shares.
        ASSERT_NE(hGlyphCache, nullptr);
        ASSERT_NE(hBiDi, nullptr);
    }

    void TearDown() override
    {
        if (m_mgr)
            m_mgr->Release();
        EXPECT_EQ(pgp[hFontMgr2], nullptr);
        EXPECT_EQ(hGlyphCache, nullptr);
        EXPECT_EQ(hBiDi, nullptr);
        if (pgp[hPackMgr])
            pgp[hPackMgr]->Release();
        pgp[hPackMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    virtual bool WithPacks() const { return true; }

    // The face of a file name, opened at need; null when it was substituted.
    IFontFace2* Face(const char16_t* name)
    {
        uint32_t id = 0;
        if (!m_mgr->FontMgrGetFont(name, &id))
            return nullptr;
        return m_mgr->FontMgrFaceById(id);
    }

    // A path below the program's data folder.
    std::string AppDataPath(const std::string& rest)
    {
        char16_t out[kSvcMaxPath] = {};
        const std::u16string spec = u"%AppData/" + KvWide(rest);
        MSGS_SvcExpandPath m{out, spec.c_str()};
        Services()->Msg(MSG_SvcExpandPath, &m);
        return KvNarrow(out);
    }

    static GLYPHKEY Key(IFontFace2* face, char16_t ch, uint16_t size, uint16_t angle = 0)
    {
        return GLYPHKEY{angle, face->FaceGetId(), size, ch};
    }

    IFontMgr2* m_mgr = nullptr;
};
