#pragma once
// A layout object on a real DejaVu face, with the bidirectional class table
// from panekit's pack, a renderer double that records what it is asked to
// draw, a text index double, and FreeType opened directly on the same file
// for the metrics the tests expect.

#include <ft2build.h>
#include FT_FREETYPE_H

#include "../PackRscFixture.h"

#include <string>
#include <vector>

inline const std::string kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// Records the renderer calls that text layout makes.
class DrawRecorder : public IDraw {
public:
    struct Fill {
        uint32_t color;
        RECT rect;
    };
    struct Segment {
        uint32_t color;
        MSGS_DrawLine line;
    };
    struct Mask {
        uint32_t color;
        int32_t x, y, rows, columns;
        std::vector<uint8_t> coverage;   // rows x columns, top row first
    };

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DrawSetLineColor: m_line = MsgU32(parm); return nullptr;
        case MSG_DrawSetFillColor: m_fill = MsgU32(parm); return nullptr;
        case MSG_DrawSetTextColor: m_text = MsgU32(parm); return nullptr;
        case MSG_DrawFillRect: fills.push_back(Fill{m_fill, *static_cast<RECT*>(parm)}); return nullptr;
        case MSG_DrawLine: segments.push_back(Segment{m_line, *static_cast<MSGS_DrawLine*>(parm)}); return nullptr;
        case MSG_DrawMask: {
            auto* m = static_cast<MSGS_DrawMask*>(parm);
            Mask mask{m_text, m->x, m->y, m->rows, m->columns, {}};
            for (int32_t y = 0; y < m->rows; ++y)
                mask.coverage.insert(mask.coverage.end(), m->coverage + int64_t(y) * m->pitch,
                                     m->coverage + int64_t(y) * m->pitch + m->columns);
            masks.push_back(std::move(mask));
            return nullptr;
        }
        }
        return nullptr;
    }
    IDraw* Draw() { return this; }
    void Clear()
    {
        fills.clear();
        segments.clear();
        masks.clear();
    }
    std::vector<Fill> FillsOf(uint32_t color) const
    {
        std::vector<Fill> out;
        for (const Fill& f : fills)
            if (f.color == color)
                out.push_back(f);
        return out;
    }

    std::vector<Fill> fills;
    std::vector<Segment> segments;
    std::vector<Mask> masks;

private:
    uint32_t m_line = 0;
    uint32_t m_fill = 0;
    uint32_t m_text = 0;
};

// A text index that keeps what it is given.
class TxIndexDouble : public ITxIndex {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_TxIdxClear:
            entries.clear();
            entries.reserve(MsgU32(parm));
            ++clears;
            return nullptr;
        case MSG_TxIdxAddChar: {
            auto* m = static_cast<MSGS_TxIdxAddChar*>(parm);
            entries.push_back(TXIDXENTRY{*m->box, m->index, m->ch, m->flags});
            return nullptr;
        }
        case MSG_TxIdxData: ++dataCalls; return entries.data();
        }
        return nullptr;
    }
    ITxIndex* Index() { return this; }
    // The characters of each line, in display order, lines told apart by their top.
    std::vector<std::u16string> Lines() const
    {
        std::vector<std::u16string> out;
        int32_t top = 0;
        for (const TXIDXENTRY& e : entries) {
            if (out.empty() || e.box.top != top)
                out.emplace_back();
            top = e.box.top;
            out.back() += static_cast<char16_t>(e.ch);
        }
        return out;
    }
    const TXIDXENTRY* Entry(int32_t logical) const
    {
        for (const TXIDXENTRY& e : entries)
            if (e.index == logical)
                return &e;
        return nullptr;
    }

    std::vector<TXIDXENTRY> entries;
    int clears = 0;
    int dataCalls = 0;
};

class TextFixture : public PackRscFixture {
protected:
    static constexpr uint32_t kSize = 20;

    void SetUp() override
    {
        PackRscFixture::SetUp();
        m_mgr = MakeFontMgr2();
        ASSERT_NE(m_mgr, nullptr);
        ASSERT_NE(hBiDi, nullptr);
        ASSERT_EQ(FT_Init_FreeType(&m_ft), 0);
        Open(u"DejaVuSans.ttf");
    }
    void TearDown() override
    {
        m_text.Reset();
        if (m_ftFace)
            FT_Done_Face(m_ftFace);
        FT_Done_FreeType(m_ft);
        m_mgr->Release();
        PackRscFixture::TearDown();
    }

    // A layout object on the face of the file, and FreeType on the same file.
    void Open(const char16_t* file)
    {
        uint32_t id = 0;
        ASSERT_TRUE(m_mgr->FontMgrGetFont(file, &id));
        IFontFace2* face = m_mgr->FontMgrFaceById(id);
        ASSERT_NE(face, nullptr);
        m_text.Reset(static_cast<IFont2*>(face->FaceMakeFont()));
        ASSERT_TRUE(m_text);
        if (m_ftFace)
            FT_Done_Face(m_ftFace);
        const std::u16string name(file);
        const std::string path = kDejaVuFolder + std::string(name.begin(), name.end());
        ASSERT_EQ(FT_New_Face(m_ft, path.c_str(), 0, &m_ftFace), 0);
        m_descent = m_text->TextSetFont(kSize, 0, 0);
        FT_Set_Pixel_Sizes(m_ftFace, 0, kSize);
    }

    // The hinted advance of a character at kSize, whole pixels.
    int32_t Adv(char16_t ch)
    {
        EXPECT_EQ(FT_Load_Glyph(m_ftFace, FT_Get_Char_Index(m_ftFace, ch), FT_LOAD_DEFAULT), 0);
        return static_cast<int32_t>(m_ftFace->glyph->advance.x >> 6);
    }
    int32_t Width(const std::u16string& s)
    {
        int32_t w = 0;
        for (char16_t ch : s)
            w += Adv(ch);
        return w;
    }

    IFontMgr2* m_mgr = nullptr;
    ObjRef<IFont2> m_text;
    FT_Library m_ft = nullptr;
    FT_Face m_ftFace = nullptr;
    int32_t m_descent = 0;
    DrawRecorder m_draw;
    TxIndexDouble m_index;
};
