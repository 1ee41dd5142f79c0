// The drawing document's printing against a recording print manager whose
// pages are off-screen images: one page fitted to what prints, the pixel
// scale of the printer's resolution, the background and grid options, and
// the objects that never print.
#include "../support/KvwDocWorkFixture.h"

#include <vector>

namespace {

constexpr int32_t kPageW = 200;
constexpr int32_t kPageH = 100;

// A print manager whose pages are one image of its own, at the resolution
// it is given; it keeps what the document asks of it.
class PrintMgrDouble : public IPrintMgr {
public:
    PrintMgrDouble() : m_image(MakeImage(kPageW, kPageH)), m_draw(MakeDraw(m_image.Get())) {}
    void* Msg(uint32_t id, void* parm) override
    {
        asked.push_back(id);
        switch (id) {
        case MSG_PrintMgrReset: return MsgParm(1);
        case MSG_PrintMgrStartDoc: return MsgParm(starts ? 1 : 0);
        case MSG_PrintMgrStartPage: {
            auto* m = static_cast<MSGS_PrintMgrStartPage*>(parm);
            DEVICE d{};
            d.rect = RECT{0, 0, kPageW - 1, kPageH - 1};
            d.xdpi = dpi;
            d.ydpi = dpi;
            *m->device = d;
            *m->draw = m_draw.Get();
            ++pages;
            return nullptr;
        }
        case MSG_PrintMgrGetDevice: return &m_rect;
        case MSG_PrintMgrGetBackground: return MsgParm(background);
        case MSG_PrintMgrGetGrid: return MsgParm(grid);
        case MSG_PrintMgrColorMode:
            colorModes.push_back(MsgU32(parm));
            return nullptr;
        }
        return nullptr;
    }
    int Count(uint32_t id) const
    {
        int n = 0;
        for (uint32_t a : asked)
            n += a == id;
        return n;
    }
    bool starts = true;
    int32_t dpi = 600;
    uint32_t background = 0;
    uint32_t grid = 0;
    int pages = 0;
    std::vector<uint32_t> asked;
    std::vector<uint32_t> colorModes;

private:
    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
    RECT m_rect{0, 0, kPageW - 1, kPageH - 1};
};

// A drawing object that keeps the pixel scale the document reports while
// it draws, and whether it was drawn.
class PrintedLine : public KvwLine {
public:
    using KvwLine::KvwLine;
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntIsPickable: return MsgParm(pickable);
        case MSG_DbIsTemp: return MsgParm(temporary);
        case MSG_DbIsErased: return MsgParm(erased);
        case MSG_EntDraw:
            // A line from (0, 0) to (10, 5); the page's engine draws, the
            // extents processor only measures.
            static_cast<IGeoProc*>(parm)->GPLine2(0, 0, 10, 5);
            if (MsgBool(static_cast<IMObject*>(parm)->Msg(MSG_GPIsDraw, nullptr))) {
                ++draws;
                scaleSeen = MsgU32(Document()->Msg(MSG_DocGetPixelScale, nullptr));
            }
            return nullptr;
        }
        return KvwLine::Msg(id, parm);
    }
    uint32_t pickable = 1;
    uint32_t temporary = 0;
    uint32_t erased = 0;
    int draws = 0;
    uint32_t scaleSeen = 0;
};

class KvwDocPrint : public KvwDocWorkFixture {
protected:
    void SetUp() override
    {
        KvwDocWorkFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pm = new PrintMgrDouble();
        pgp[hPrintMgr] = pm;
    }
    void TearDown() override
    {
        pgp[hPrintMgr] = nullptr;
        pm->Release();
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = &palette;
        KvwDocWorkFixture::TearDown();
    }
    // Prints the "Entities" list as the print dialog would start it.
    uint32_t Print()
    {
        MSGS_DocPrintWith with{reinterpret_cast<uintptr_t>(doc->DocGetEntList()), 0};
        doc->Msg(MSG_DocPrintWith, &with);
        return MsgU32(doc->Msg(MSG_PrintRun, nullptr));
    }
    PrintMgrDouble* pm = nullptr;
};

} // namespace

TEST_F(KvwDocPrint, TheEntitiesPrintOnOnePageAtThePrintersPixelScale)
{
    auto* line = new PrintedLine(doc, Entities());
    const struct {
        int32_t dpi;
        uint32_t scale;
    } cases[] = {{600, 6}, {300, 3}, {96, 1}, {72, 1}, {0, 1}, {1200, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        pm->dpi = c.dpi;
        const int before = pm->pages;
        EXPECT_EQ(Print(), 1u);
        EXPECT_EQ(pm->pages - before, 1);
        EXPECT_EQ(line->scaleSeen, c.scale);
        // Between prints the document reports 1.
        EXPECT_EQ(MsgU32(doc->Msg(MSG_DocGetPixelScale, nullptr)), 1u);
        EXPECT_FALSE(doc->DocIsPrinting());
    }
    EXPECT_EQ(pm->Count(MSG_PrintMgrStartDoc), int(std::size(cases)));
    EXPECT_EQ(pm->Count(MSG_PrintMgrEndDoc), int(std::size(cases)));
    EXPECT_EQ(pm->colorModes.size(), 2 * std::size(cases));
}

TEST_F(KvwDocPrint, ErasedTemporaryAndUnpickableObjectsNeverPrint)
{
    auto* shown = new PrintedLine(doc, Entities());
    auto* erased = new PrintedLine(doc, Entities());
    auto* temporary = new PrintedLine(doc, Entities());
    auto* hidden = new PrintedLine(doc, Entities());
    erased->erased = 1;
    temporary->temporary = 1;
    hidden->pickable = 0;
    EXPECT_EQ(Print(), 1u);
    EXPECT_EQ(shown->draws, 1);
    EXPECT_EQ(erased->draws, 0);
    EXPECT_EQ(temporary->draws, 0);
    EXPECT_EQ(hidden->draws, 0);
}

TEST_F(KvwDocPrint, AJobThatCannotStartDrawsNothing)
{
    auto* line = new PrintedLine(doc, Entities());
    pm->starts = false;
    EXPECT_EQ(Print(), 0u);
    EXPECT_EQ(pm->pages, 0);
    EXPECT_EQ(line->draws, 0);
    EXPECT_EQ(pm->Count(MSG_PrintMgrEndDoc), 0);
}

TEST_F(KvwDocPrint, APageWithNothingToPrintStaysBlank)
{
    pm->background = 1;
    EXPECT_EQ(Print(), 1u);
    EXPECT_EQ(pm->pages, 1);
    EXPECT_TRUE(pm->colorModes.empty());
}
