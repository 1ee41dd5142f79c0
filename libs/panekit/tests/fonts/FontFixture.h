#pragma once
// The internal-font manager in its slot over a master list (for the face and
// font lists), with a stand-in session manager that names the default font,
// and FreeType of the test's own to compute what the fonts must answer.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <KvCoreFixture.h>
#include <KvTestText.h>
#include <panekit.h>

// Answers the two session messages the fonts use.
class SessionDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_SessGetDfltFont)
            return m_default.empty() ? nullptr : m_default.data();
        if (id == MSG_SessSyncDfltFont)
            ++m_syncs;
        return nullptr;
    }
    std::u16string m_default = u"DejaVuSans.ttf";
    int m_syncs = 0;
};

inline std::filesystem::path SystemFontPath(const char* file)
{
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/liberation2/"}) {
        const std::filesystem::path p = std::filesystem::path(folder) / file;
        if (std::filesystem::exists(p))
            return p;
    }
    return {};
}

class FontFixture : public KvCoreFixture {
protected:
    // Files a test puts into the user's fonts folder must be there before
    // the system object reads its named paths.
    virtual void PrepareFolders() {}

    void SetUp() override
    {
        m_userFonts = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "fonts";
        PrepareFolders();
        KvCoreFixture::SetUp();
        m_appRsc = std::filesystem::path(KvNarrow(System()->SysNamedPath(u"%AppData"))) / "rsc";
        m_master = DbInitMasterList();
        ASSERT_NE(pgp[hIntFaceList], nullptr);
        m_session = new SessionDouble();
        pgp[hSessionMgr] = m_session;
        if (WithPackAtStart())
            pgp[hPackMgr] = MakePackMgr();
        ASSERT_NE(MakeIntFontMgr(), nullptr);
        ASSERT_EQ(FT_Init_FreeType(&m_ft), 0);
    }

    void TearDown() override
    {
        FT_Done_FreeType(m_ft);
        if (pgp[hIntFontMgr])
            pgp[hIntFontMgr]->Release();
        m_master->Release();
        if (pgp[hPackMgr])
            pgp[hPackMgr]->Release();
        pgp[hPackMgr] = nullptr;
        m_session->Release();
        pgp[hSessionMgr] = nullptr;
        KvCoreFixture::TearDown();
        std::filesystem::remove_all(m_userFonts);
        if (!m_appRsc.empty())
            std::filesystem::remove_all(m_appRsc);
    }

    virtual bool WithPackAtStart() { return true; }

    IMObject* Mgr() { return pgp[hIntFontMgr]; }

    // A face from the manager, with the reference the caller owns.
    ObjRef<IMObject> Load(const char16_t* name)
    {
        return ObjRef<IMObject>(static_cast<IMObject*>(Mgr()->Msg(MSG_IntFontLoad, const_cast<char16_t*>(name))));
    }

    static std::string FaceName(IMObject* face)
    {
        auto* s = face ? static_cast<IStr*>(face->Msg(MSG_FontGetFaceName, nullptr)) : nullptr;
        return s ? KvNarrow(s->StrText()) : std::string();
    }

    // FreeType's own face of a system font at a pixel size.
    FT_Face RefFace(const char* file, uint32_t size)
    {
        FT_Face f = nullptr;
        EXPECT_EQ(FT_New_Face(m_ft, SystemFontPath(file).c_str(), 0, &f), 0) << file;
        if (f)
            FT_Set_Pixel_Sizes(f, 0, size);
        return f;
    }

    // A character's advance in 26.6 as the default load gives it.
    static FT_Pos RefAdvance(FT_Face f, char16_t c)
    {
        if (FT_Load_Glyph(f, FT_Get_Char_Index(f, c), FT_LOAD_DEFAULT))
            return 0;
        return f->glyph->advance.x;
    }

    std::filesystem::path m_userFonts;
    std::filesystem::path m_appRsc;
    IDbMasterList* m_master = nullptr;
    SessionDouble* m_session = nullptr;
    FT_Library m_ft = nullptr;
};

// The same with a white image of kDrawW x kDrawH bound to a renderer.
class FontDrawFixture : public FontFixture {
protected:
    static constexpr uint32_t kDrawW = 400;
    static constexpr uint32_t kDrawH = 200;
    static constexpr uint32_t kPaper = 0xFFFFFFFF;

    void SetUp() override
    {
        FontFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        m_image.Reset(MakeImage(kDrawW, kDrawH));
        m_draw.Reset(MakeDraw(m_image.Get()));
        ASSERT_TRUE(m_draw);
        Paper();
    }

    void TearDown() override
    {
        m_draw.Reset();
        m_image.Reset();
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        FontFixture::TearDown();
    }

    void Paper()
    {
        IMGBITS* b = m_image->ImgGetBits();
        std::fill(b->pixels, b->pixels + size_t(b->width) * b->height, kPaper);
    }

    uint32_t Px(int32_t x, int32_t y)
    {
        IMGBITS* b = m_image->ImgGetBits();
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }

    // The box of every pixel that is no longer paper; empty (left > right)
    // when none.
    RECT Ink()
    {
        RECT r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int32_t y = 0; y < int32_t(kDrawH); ++y)
            for (int32_t x = 0; x < int32_t(kDrawW); ++x)
                if (Px(x, y) != kPaper)
                    r = RECT{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
        return r;
    }
    bool AnyInk() { return Ink().left <= Ink().right; }

    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
};
