/*
 * Checks the palette manager made by MakePaletteMgr. The tests cover its built-in pages, how
 * colour values that refer to page entries are resolved, writes to shared and outside pages, the
 * colour switches, and the contrast and blend helpers. Each test gets a fresh manager from SetUp.
 * ColorTable stands in for a drawing's or UI document's colour table: it answers the colour
 * messages from a map and logs every ref it is asked for.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A drawing's colour-definition table: one page of definitions.
class ColorTable : public IMObject {
public:
    // Refs of 256 or more answer 0xFFFFFF on a get and are refused on a set. Lower refs are looked
    // up in defs, and a missing one gives kPalUnresolved. Every get is appended to asked, so a
    // test can see which ref the manager passed.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_ColorHasDefs: return MsgParmBool(hasDefs);
        case MSG_ColorGetDef: {
            uint32_t ref = MsgU32(parm);
            asked.push_back(ref);
            if ((ref >> 8) != 0)
                return MsgParm(0xFFFFFF);
            auto it = defs.find(ref);
            return MsgParm(it == defs.end() ? kPalUnresolved : it->second);
        }
        case MSG_ColorSetDef: {
            auto* m = static_cast<MSGS_ColorSetDef*>(parm);
            if ((m->ref >> 8) != 0)
                return nullptr;
            defs[m->ref] = m->color;
            return MsgParm(1);
        }
        }
        return nullptr;
    }
    // Answer to MSG_ColorHasDefs; OutsideTable turns it off to watch resolution move past this
    // table.
    bool hasDefs = true;
    std::map<uint32_t, uint32_t> defs;
    std::vector<uint32_t> asked;
};

class PaletteMgr : public ::testing::Test {
protected:
    void SetUp() override { pal = MakePaletteMgr(); ASSERT_NE(pal, nullptr); }
    void TearDown() override
    {
        // The all-black switch is shared by every manager of the process (see Switches), so both
        // switches are turned off before the next test.
        pal->PalSetAllBlack(false);
        pal->PalSetWhiteBlack(false);
        // OutsideTable points this slot at a local object, so it is cleared before that object is
        // gone.
        pgp[hUIDoc] = nullptr;
        pal->Release();
    }
    // Reads entry i of a page through the page's table pointer, e.g. Entry(2, 5) reads
    // PalPageTable(0x200)[5].
    uint32_t Entry(uint32_t page, uint32_t i) { return pal->PalPageTable(page << 8)[i]; }
    IPaletteMgr* pal = nullptr;
};

TEST_F(PaletteMgr, BuiltInRows)
{
    EXPECT_EQ(MsgU32(pal->Msg(MSG_PalIs, nullptr)), 1u);
    // Mid grey, the same value that unresolved and cyclic references end in below.
    EXPECT_EQ(Entry(0, 128), 0xFF808080u);
    const uint32_t page2Start[] = {0xFF000000, 0xFFFF0000, 0xFFFFFF00, 0xFF00FF00,
                                   0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFFFFFF};
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Entry(2, i), page2Start[i]) << "page 2 entry " << i;
    EXPECT_EQ(Entry(2, 255), 0xFFFFFFFFu);
    // The end of page 2 is a grey ramp rising to white.
    for (uint32_t i = 240; i < 255; ++i) {
        uint32_t g = Entry(2, i) & 0xFF;
        // Each ramp entry repeats its low byte in all three colour bytes with full alpha, e.g. g =
        // 0xF0 gives 0xFFF0F0F0, and the next entry's g must be strictly greater.
        EXPECT_EQ(Entry(2, i), 0xFF000000u | g << 16 | g << 8 | g);
        EXPECT_LT(g, Entry(2, i + 1) & 0xFF);
    }
    // Page 0 holds unused entries and entries that refer to others.
    int unused = 0;
    int refs = 0;
    for (uint32_t i = 0; i < 256; ++i) {
        // Unused entries are counted by matching one fixed marker value; references are counted
        // with PalValueIsRef.
        unused += Entry(0, i) == 0x81FFFEFDu;
        refs += PalValueIsRef(Entry(0, i));
    }
    EXPECT_GT(unused, 0);
    EXPECT_GT(refs, 0);
    // Entry 7 of every page from 3 to 255 holds 128, which resolves through page 0 entry 128 to
    // grey.
    for (uint32_t p = 3; p < 256; ++p)
        EXPECT_EQ(Entry(p, 7), 128u);
    // The current page starts as 0x100, that is page 1, and PalCurPageTable is that page's table.
    EXPECT_EQ(pal->PalGetCurPage(), 0x100u);
    EXPECT_EQ(pal->PalCurPageTable(), pal->PalPageTable(0x100));
}

TEST_F(PaletteMgr, Resolve)
{
    struct Case {
        uint32_t in;
        uint32_t out;
    };
    // 0 resolves to itself, not to page 0 entry 0; 0x0105 is page 1 entry 5, 0x0207 is page 2
    // entry 7 (white), and 128 is page 0 entry 128.
    const Case cases[] = {
        {0xFF123456, 0xFF123456},
        {0, 0},
        {0x0105, Entry(1, 5)},
        {0x0207, 0xFFFFFFFF},
        {128, 0xFF808080},
        {0x1005, 0xFF808080},   // no outside table
    };
    for (const Case& c : cases)
        EXPECT_EQ(pal->PalResolve(c.in), c.out) << std::hex << c.in;
    // Entries that are references are followed to the end.
    for (uint32_t i = 0; i < 256; ++i)
        EXPECT_FALSE(PalValueIsRef(pal->PalResolve(i))) << i;
}

TEST_F(PaletteMgr, ReferenceCycleEndsGrey)
{
    ASSERT_TRUE(PalValueIsRef(0x0305));
    // Entries 5 and 6 of page 3 point at each other, so following 0x0305 never reaches a colour;
    // the manager has to stop and answer grey instead of looping.
    pal->PalPageTable(0x300)[5] = 0x0306;
    pal->PalPageTable(0x300)[6] = 0x0305;
    EXPECT_EQ(pal->PalResolve(0x0305), 0xFF808080u);
}

TEST_F(PaletteMgr, SharedPagesAndEntries)
{
    // The write lands even though PalSetEntry answers false: pages 3 to 15 all see it through
    // their common table.
    EXPECT_FALSE(pal->PalSetEntry(0x0305, 0xFF0000FF));   // local page: answers 0
    for (uint32_t p = 3; p < 16; ++p)
        EXPECT_EQ(pal->PalResolve(p << 8 | 5), 0xFF0000FFu) << p;
    EXPECT_EQ(pal->PalResolve(0x0205), 0xFF0000FFu);       // page 2's own red
    // The colour is resolved before it is stored.
    pal->PalSetEntry(0x0106, 0x0207);
    // What is stored is the resolved white, not the reference 0x0207.
    EXPECT_EQ(Entry(1, 6), 0xFFFFFFFFu);
    // 0x1000000 has a bit above the page byte set and is refused.
    EXPECT_FALSE(pal->PalSetEntry(0x1000000, 0xFF0000FF));
    // Pages 16 and up without a drawing table go nowhere.
    EXPECT_FALSE(pal->PalSetEntry(0x1005, 0xFF0000FF));
}

TEST_F(PaletteMgr, Pages)
{
    std::vector<uint32_t> page(256);
    for (uint32_t i = 0; i < 256; ++i)
        page[i] = 0xFF000000 | i;
    pal->PalSetPage(0x0400, page.data());
    std::vector<uint32_t> back(256);
    // Page 9 reads back what was written to page 4 because pages 3 to 255 share one table.
    pal->PalGetPage(0x0900, back.data());   // pages 3 to 255 share their table
    EXPECT_EQ(back, page);
    pal->PalSetCurPage(0x0400);
    EXPECT_EQ(pal->PalGetCurPage(), 0x0400u);
    EXPECT_EQ(pal->PalCurPageTable()[9], 0xFF000009u);
    // PalMapColor gives back its second argument here, not page 1 entry 5.
    EXPECT_EQ(pal->PalMapColor(0x0105, 0xFF112233), 0xFF112233u);
    // 0xFFFFFF counts as a reference, while 0 and a value with the top byte set do not.
    EXPECT_TRUE(pal->PalIsRef(0xFFFFFF));
    EXPECT_FALSE(pal->PalIsRef(0));
    EXPECT_FALSE(pal->PalIsRef(0x1000000));
}

TEST_F(PaletteMgr, OutsideTable)
{
    ColorTable drawing;
    drawing.defs[0x05] = 0xFF00FF00;
    pal->PalSetColorTable(&drawing);
    // Page 0x10 goes to the drawing's table, which is asked with ref 0x05 alone.
    EXPECT_EQ(pal->PalResolve(0x1005), 0xFF00FF00u);
    EXPECT_EQ(drawing.asked.back(), 0x05u);
    // Beyond the table's pages the answer 0xFFFFFF is itself a reference that
    // leads back to the table: the chain is cut and ends grey.
    EXPECT_EQ(pal->PalResolve(0x1105), 0xFF808080u);

    // The value 0x0205 is resolved first, and the colour lands in the drawing's defs under 0x07.
    // The write to page 0x11 fails because ColorTable refuses refs of 256 or more.
    EXPECT_TRUE(pal->PalSetEntry(0x1007, 0x0205));
    EXPECT_EQ(drawing.defs[0x07], 0xFF0000FFu);
    EXPECT_FALSE(pal->PalSetEntry(0x1107, 0xFF0000FF));

    // The UI document answers what the drawing leaves unresolved.
    ColorTable uiDoc;
    uiDoc.defs[0x08] = 0xFFABCDEF;
    pgp[hUIDoc] = &uiDoc;
    // The drawing has no def 0x08, so its kPalUnresolved answer sends the lookup on to the UI
    // document.
    EXPECT_EQ(pal->PalResolve(0x1008), 0xFFABCDEFu);
    drawing.hasDefs = false;
    EXPECT_EQ(pal->PalResolve(0x1008), 0xFFABCDEFu);
    uiDoc.hasDefs = false;
    // With neither table offering defs, the lookup ends grey.
    EXPECT_EQ(pal->PalResolve(0x1008), 0xFF808080u);
    pal->PalSetColorTable(nullptr);
    uiDoc.hasDefs = true;
    EXPECT_EQ(pal->PalResolve(0x1008), 0xFF808080u);   // no drawing: the UI document is not asked
}

TEST_F(PaletteMgr, Switches)
{
    // Both switch setters answer the previous setting: false when turning on, true when turning
    // off.
    EXPECT_FALSE(pal->PalSetWhiteBlack(true));
    EXPECT_EQ(pal->PalResolve(0xFFFFFFFF), 0xFF000000u);
    EXPECT_EQ(pal->PalResolve(0x0207), 0xFF000000u);
    // Only fully opaque white is swapped; alpha 0xFE leaves the value as it is.
    EXPECT_EQ(pal->PalResolve(0xFEFFFFFF), 0xFEFFFFFFu);
    EXPECT_TRUE(pal->PalSetWhiteBlack(false));

    EXPECT_FALSE(pal->PalSetAllBlack(true));
    // All-black forces the alpha to 0xFF as well, so 0x80123456 becomes opaque black.
    EXPECT_EQ(pal->PalResolve(0x80123456), 0xFF000000u);
    // The switch is shared by every manager of the process.
    IPaletteMgr* other = MakePaletteMgr();
    EXPECT_EQ(other->PalResolve(0xFF00FF00), 0xFF000000u);
    other->Release();
    EXPECT_TRUE(pal->PalSetAllBlack(false));

    EXPECT_FALSE(pal->PalIsDim());
    pal->PalDimOn();
    EXPECT_TRUE(pal->PalIsDim());
    // Dimming halves the alpha from 0xFF to 0x7F and leaves the colour bytes alone.
    EXPECT_EQ(pal->PalResolve(0xFF00FF00), 0x7F00FF00u);
    pal->PalDimOff();
    EXPECT_EQ(pal->PalResolve(0xFF00FF00), 0xFF00FF00u);
}

TEST_F(PaletteMgr, ContrastAndBlend)
{
    // Expected shifts: 0x00 bytes rise by 0x30 in the third byte and by 0x20 in the lower two;
    // 0xFF bytes fall by 0x10, 0x10 and 0x20. Alpha is kept in both cases.
    EXPECT_EQ(pal->PalContrast(0xFF000000), 0xFF302020u);
    EXPECT_EQ(pal->PalContrast(0x80FFFFFF), 0x80EFEFDFu);
    // The 0x70 bytes take the dark shifts: 0x70 + 0x30 = 0xA0 and 0x70 + 0x20 = 0x90.
    EXPECT_EQ(pal->PalContrast(0x00707070), 0x00A09090u);   // 112 is not above 112

    struct Case {
        uint32_t c1, c2;
        int32_t mode;
        uint32_t out;
    };
    // Each of the four bytes, alpha included, follows the same rule. In mode 3, white c1 gives c2
    // and black c1 gives black. In mode 1, a c2 of 0x80 keeps c1, 0x00 gives 0 and 0xFF gives
    // 0xFF. In mode 2, black c1 gives c2. Mode 7 hands back c1 unchanged.
    const Case cases[] = {
        {0xFFFFFFFF, 0x80808080, 3, 0x80808080},
        {0x00000000, 0x80808080, 3, 0x00000000},
        {0x40404040, 0x80808080, 1, 0x40404040},   // 128 is neutral
        {0x40404040, 0x00000000, 1, 0x00000000},
        {0x40404040, 0xFFFFFFFF, 1, 0xFFFFFFFF},
        {0x00000000, 0xFFFFFFFF, 2, 0xFFFFFFFF},
        {0x00000000, 0x80808080, 2, 0x80808080},
        {0x12345678, 0xFFFFFFFF, 7, 0x12345678},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pal->PalBlend(c.c1, c.c2, c.mode), c.out) << std::hex << c.c1 << " " << c.c2 << " mode " << c.mode;
}

} // namespace
