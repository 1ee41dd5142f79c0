// The style manager: its built-in sets and numbers, the item-paint queue,
// the composite geometry (captions, expanders, scroll bars), and a few
// paints on memory images checked against colours taken from the records.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "KvCoreFixture.h"
#include "panekit/controls/CControl.h"

namespace {

// A control placed by hand, drawing through the renderer it is given.
struct Host : CControl {
    Host(IMObject* parent, const RECT& r) : CControl(parent, 0) { Place(r); }
    // Place sets the control's rectangle and also makes m_inner and m_childArea equal to it, so
    // geometry the style computes from the control starts at r itself.
    void Place(const RECT& r)
    {
        SetRect(r);
        m_inner = m_childArea = r;
    }
};

// A list that keeps what the manager puts into it.
class ListProbe : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // Items are kept in the order they arrive, so the tests can compare the whole list to an
        // expected order.
        case MSG_TreeClear: items.clear(); return nullptr;
        case MSG_TreeAddItem: items.emplace_back(static_cast<MSGS_TreeItem*>(parm)->text); return nullptr;
        case MSG_TreeFindText:
            // Returns the position of the first item equal to the text, which is the number later
            // passed back to MSG_TreeSetCurSel.
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i] == static_cast<const char16_t*>(parm))
                    return MsgParm(uint32_t(i));
            return MsgParm(uint32_t(0xFFFFFFFFu));
        case MSG_TreeSetCurSel: selected = int32_t(MsgU32(parm)); return nullptr;
        }
        return nullptr;
    }
    std::vector<std::u16string> items;
    // Starts at -2, which no test expects, so a check of selected also shows that
    // MSG_TreeSetCurSel was sent.
    int32_t selected = -2;
};

// A renderer stand-in that counts the lines it is asked to draw.
class LineCounter : public IDraw {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Only lines are recorded; every other message is ignored and answered with null.
        if (id == MSG_DrawLine)
            lines.push_back(*static_cast<MSGS_DrawLine*>(parm));
        return nullptr;
    }
    std::vector<MSGS_DrawLine> lines;
};

// A renderer stand-in whose texts all measure 30 by 10 and that keeps where
// each text was drawn.
class TextRecorder : public IDraw {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Every text reports 30 by 10 whatever it holds, so the expected positions in the tests
        // follow from that width alone.
        if (id == MSG_DrawTextSize) {
            *static_cast<MSGS_DrawTextSize*>(parm)->out = SIZE{30, 10};
            return MsgParm(1);
        }
        if (id == MSG_DrawText) {
            const auto* m = static_cast<MSGS_DrawText*>(parm);
            at.push_back({m->x, m->y});
        }
        return nullptr;
    }
    std::vector<std::pair<int32_t, int32_t>> at;
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A pixel as the renderer stores a colour value (0xAABBGGRR -> 0xAARRGGBB).
uint32_t PixelOf(uint32_t value)
{
    // The alpha and green bytes stay put while red and blue swap, e.g. 0xFF123456 becomes
    // 0xFF003400 | 0x560000 | 0x12 = 0xFF563412.
    return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

} // namespace

class UIStyle : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The palette manager is put in its slot before the style manager is made.
        pgp[hPaletteMgr] = MakePaletteMgr();
        ASSERT_NE(MakeUIStyleMgr(), nullptr);
        style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    }
    void TearDown() override
    {
        // Hosts go first, then the renderer and then the image it draws on, and only after that
        // the style manager and the palette manager.
        for (IMObject* o : owned)
            o->Release();
        draw.Reset();
        image.Reset();
        if (pgp[hUIStyleMgr])
            pgp[hUIStyleMgr]->Release();
        // The manager's last release must clear its own slot; the palette slot, by contrast, is
        // cleared here by hand.
        EXPECT_EQ(pgp[hUIStyleMgr], nullptr);
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    // A host with a renderer on a w x h memory image filled with one pixel.
    Host* ImageHost(uint32_t w, uint32_t h, uint32_t pixel, const RECT& r)
    {
        // The old renderer is dropped before the image it draws on is replaced.
        draw.Reset();
        image.Reset(MakeImage(w, h));
        draw.Reset(MakeDraw(image.Get()));
        IMGBITS* b = image->ImgGetBits();
        // Every pixel starts as the given value, so any pixel a paint leaves alone still reads
        // back as that value.
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = pixel;
        auto* host = new Host(nullptr, r);
        host->CtlSetDraw(draw.Get());
        owned.push_back(host);
        draw->DrawSaveBits();
        return host;
    }
    uint32_t Px(int32_t x, int32_t y)
    {
        IMGBITS* b = image->ImgGetBits();
        // Rows are stored bottom first, so y counts down from the last row: in a 20 by 10 image,
        // Px(2, 2) reads index (10 - 1 - 2) * 20 + 2 = 142.
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }

    IUIStyleMgr* style = nullptr;
    ObjRef<IImage> image;
    ObjRef<IDraw> draw;
    std::vector<IMObject*> owned;
};

TEST_F(UIStyle, StartsWithDarkGradientsAndListsTheSetsInNameOrder)
{
    EXPECT_EQ(std::u16string(style->UIStyleGetName()), u"Dark Gradients");
    ListProbe list;
    // The sets come back sorted by name, and the current set is selected by its position in the
    // list: 0 for Dark Gradients, then 2 once Light Blue is chosen.
    style->UIStyleFillList(&list);
    EXPECT_EQ(list.items, (std::vector<std::u16string>{u"Dark Gradients", u"Default", u"Light Blue"}));
    EXPECT_EQ(list.selected, 0);
    style->UIStyleSelect(u"Light Blue");
    style->UIStyleFillList(&list);
    EXPECT_EQ(list.selected, 2);
}

TEST_F(UIStyle, ColoursComeFromTheSelectedSet)
{
    const struct Case {
        const char16_t* set;
        uint32_t element, state, index;
        uint32_t want;
    } cases[] = {
        {u"Default", 4, 1, 0, 0xFFFFDCC5u},
        {u"Dark Gradients", 4, 1, 0, 0xFFFFDCC5u},
        {u"Light Blue", 4, 1, 0, 0xFFFFFFFFu},
        {u"Default", 4, 1, 5, 0},
        {u"Default", 2, 4, 2, 0xFFE0E0E0u},
        {u"Light Blue", 2, 4, 2, 0xFFE0A080u},
        {u"Default", 8, 4, 3, 0xFFC0C0C0u},
        {u"Light Blue", 16, 0, 4, 0xFFE6CDBBu},
        {u"Default", 16, 3, 3, 0xF0404040u},   // one record serves every state
        {u"Default", 17, 0, 0, 0},              // no such element
        {u"Default", 3, 5, 0, 0},               // no such state
    };
    // Each case selects its set first, because a colour is read from whichever set is current.
    for (const Case& c : cases) {
        style->UIStyleSelect(c.set);
        EXPECT_EQ(style->UIStyleGetColor(c.element, c.state, c.index), c.want)
            << "element " << c.element << " state " << c.state << " index " << c.index;
    }
}

TEST_F(UIStyle, SelectingAnUnknownNameKeepsTheRecords)
{
    style->UIStyleSelect(u"Light Blue");
    style->UIStyleSelect(u"No Such Set");
    // The unknown name is still reported as the current name, while the colours stay those of
    // Light Blue, the set selected before.
    EXPECT_EQ(std::u16string(style->UIStyleGetName()), u"No Such Set");
    EXPECT_EQ(style->UIStyleGetColor(4, 1, 0), 0xFFFFFFFFu);
}

TEST_F(UIStyle, ASetAddedUnderAnExistingNameReplacesIt)
{
    auto* block = static_cast<uint8_t*>(SysAlloc(kUIStyleSetBytes));
    ASSERT_NE(block, nullptr);
    // The block is zeroed, so every colour but the one written below reads 0 in the new set, as
    // the check of index 1 confirms.
    std::memset(block, 0, kUIStyleSetBytes);
    // Element 4, state 1 is state record 21; its text colour is word 5.
    auto* rec = reinterpret_cast<UIPARTSTYLE*>(block + 6 * kUISingleRecordBytes + (4 * 5 + 1) * kUIStateRecordBytes);
    rec->textColor = 0xFF123456u;
    // The new set reuses the name Default, so selecting Default afterwards must yield the written
    // colour and not the built-in one.
    style->UIStyleAddSet(u"Default", block);
    style->UIStyleSelect(u"Default");
    EXPECT_EQ(style->UIStyleGetColor(4, 1, 0), 0xFF123456u);
    EXPECT_EQ(style->UIStyleGetColor(4, 1, 1), 0u);
}

TEST_F(UIStyle, InsetAndFitMoveRectangles)
{
    RECT r{0, 0, 100, 20};
    style->UIStyleInsetRect(nullptr, &r);
    // With no host, the rectangle shrinks by 6 on the left and right and by 3 on the top and
    // bottom.
    EXPECT_TRUE(Same(r, RECT{6, 3, 94, 17}));
    const struct Case {
        RECT rect, area, want;
    } cases[] = {
        {{90, 10, 110, 20}, {0, 0, 100, 100}, {73, 10, 94, 20}},
        {{-5, -2, 10, 5}, {0, 0, 100, 100}, {6, 3, 22, 11}},
        {{10, 95, 30, 120}, {0, 0, 100, 100}, {10, 71, 30, 97}},
        {{0, 0, 200, 10}, {0, 0, 100, 100}, {6, 3, 94, 14}},   // wider than the area: cut at the right
        {{20, 20, 40, 40}, {0, 0, 100, 100}, {20, 20, 40, 40}},
    };
    // A rectangle already inside the inset area is left as it is; one that crosses an edge is
    // moved inside it, e.g. the first case ends at 100 - 6 = 94 on the right.
    for (const Case& c : cases) {
        RECT rect = c.rect, area = c.area;
        style->UIStyleFitRect(nullptr, &rect, &area);
        EXPECT_TRUE(Same(rect, c.want)) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
}

TEST_F(UIStyle, CaptionHitTestFindsTheCloseBox)
{
    const RECT frame{0, 0, 300, 200};
    const struct Case {
        int32_t x, y;
        uint32_t buttons;
        uint32_t want;
    } cases[] = {
        {290, 10, 1, UIHIT_CLOSE}, {100, 10, 1, UIHIT_CAPTION}, {100, 40, 1, UIHIT_OUTSIDE},
        {290, 10, 0, UIHIT_CAPTION}, {276, 6, 1, UIHIT_CLOSE},   {275, 6, 1, UIHIT_CAPTION},
        {100, 27, 1, UIHIT_CAPTION}, {100, 28, 1, UIHIT_OUTSIDE},
    };
    // For this 300 by 200 frame the caption covers y 0 to 27, and the close box begins at x 276;
    // with no button held, the close box counts only as caption.
    for (const Case& c : cases) {
        const tagPOINT pt{c.x, c.y};
        MSGS_UIStyleCaptionHit m{nullptr, 11, &frame, &pt, c.buttons};
        EXPECT_EQ(MsgU32(style->Msg(MSG_UIStyleCaptionHitTest, &m)), c.want) << c.x << "," << c.y;
    }
    EXPECT_EQ(MsgU32(style->Msg(MSG_UIStyleCaptionHeight, nullptr)), 28u);
}

TEST_F(UIStyle, TheExpanderBoxLiesOneIndentAfterTheLevel)
{
    const int32_t x0 = 10;
    const struct Case {
        uint32_t level;
        uint8_t expandable;
        int32_t x;
        uint32_t want;
    } cases[] = {
        {2, 1, 60, 6}, {2, 1, 75, 6}, {2, 1, 76, 1}, {2, 1, 59, 1}, {2, 0, 65, 1}, {0, 1, 20, 6}, {0, 1, 19, 1},
    };
    // With x0 at 10, the box spans x 20 and on for level 0 and x 60 to 75 for level 2; inside it 6
    // comes back, and outside it or on a row that cannot expand, 1 comes back.
    for (const Case& c : cases) {
        MSGS_UIStyleHitExpander m{&x0, c.level, c.expandable, c.x};
        EXPECT_EQ(MsgU32(style->Msg(MSG_UIStyleHitExpander, &m)), c.want) << c.level << " " << c.x;
    }
}

class UIStyleBar : public UIStyle {
protected:
    Host* Bar(const RECT& r)
    {
        auto* bar = new Host(nullptr, r);
        owned.push_back(bar);
        return bar;
    }
    uint32_t Hit(Host* bar, int32_t x, int32_t y, double pos, double range, bool dragging, double* out = nullptr)
    {
        MOUSEPKT p{};
        p.x = x;
        p.y = y;
        double position = pos;
        // Position travels by pointer so the manager can write the dragged value back, which Hit
        // then hands out through out.
        MSGS_UIStyleHitScrollBar m{bar, &p, &position, range, uint8_t(dragging ? 1 : 0)};
        const uint32_t part = MsgU32(style->Msg(MSG_UIStyleHitScrollBar, &m));
        if (out)
            *out = position;
        return part;
    }
};

TEST_F(UIStyleBar, DefaultBarPartsAndThumbTravel)
{
    style->UIStyleSelect(u"Default");
    Host* bar = Bar(RECT{0, 0, 99, 15});
    const struct Case {
        int32_t x, y;
        double pos;
        int32_t want;
    } cases[] = {
        {0, 8, 0, SBP_OUTSIDE},  {99, 8, 0, SBP_OUTSIDE}, {50, 0, 0, SBP_OUTSIDE},
        {5, 8, 0, SBP_BACKARROW}, {13, 8, 0, SBP_BACKARROW}, {86, 8, 0, SBP_FWDARROW}, {97, 8, 0, SBP_FWDARROW},
        {20, 8, 0, SBP_THUMB},   {16, 8, 0, SBP_NONE},       // the thumb's edge is not inside it
        {50, 8, 0, SBP_PAGEFWD}, {80, 8, 1, SBP_THUMB},      {40, 8, 1, SBP_PAGEBACK},
        {24, 8, 0, SBP_NONE},    {50, 1, 0, SBP_NONE},
    };
    // On this 99-wide bar the back arrow covers 5 to 13 and the forward arrow 86 to 97; at
    // position 0 with range 1 the thumb holds x 20, while at position 1 it moves to 80.
    for (const Case& c : cases)
        EXPECT_EQ(int32_t(Hit(bar, c.x, c.y, c.pos, 1.0, false)), c.want) << c.x << "," << c.y << " at " << c.pos;

    // Dragging maps the pointer onto the travel from 20 to 79.
    const struct Drag {
        int32_t x;
        double want;
    } drags[] = {{200, 50.0}, {79, 50.0}, {20, 0.0}, {-7, 0.0}, {50, 30.0 / 59.0 * 50.0}};
    // The position is (x - 20) / 59 * range, clamped to 0 and the range: x 50 with range 50 gives
    // 30 / 59 * 50, about 25.42, and x 200 stops at 50.
    for (const Drag& d : drags) {
        double pos = -1;
        EXPECT_EQ(Hit(bar, d.x, 8, 0, 50.0, true, &pos), uint32_t(SBP_THUMB));
        EXPECT_DOUBLE_EQ(pos, d.want) << d.x;
    }
}

TEST_F(UIStyleBar, AShortBarDragsToPositionZero)
{
    style->UIStyleSelect(u"Default");
    // These bars, 40 and 30 wide and one 40 tall, leave the thumb no travel, so any drag yields
    // position 0.
    for (const RECT& r : {RECT{0, 0, 40, 15}, RECT{0, 0, 30, 15}, RECT{0, 0, 15, 40}}) {
        Host* bar = Bar(r);
        double pos = -1;
        EXPECT_EQ(Hit(bar, 200, 8, 5, 10.0, true, &pos), uint32_t(SBP_THUMB));
        EXPECT_EQ(pos, 0.0) << r.right;
    }
}

TEST_F(UIStyleBar, AVerticalBarExchangesXAndY)
{
    style->UIStyleSelect(u"Default");
    Host* bar = Bar(RECT{0, 0, 15, 99});
    EXPECT_EQ(Hit(bar, 8, 5, 0, 1, false), uint32_t(SBP_BACKARROW));
    EXPECT_EQ(Hit(bar, 8, 90, 0, 1, false), uint32_t(SBP_FWDARROW));
    EXPECT_EQ(Hit(bar, 8, 20, 0, 1, false), uint32_t(SBP_THUMB));
    double pos = -1;
    // Along the height the same travel from 20 to 79 applies: (49 - 20) / 59 * 59 = 29.
    Hit(bar, 8, 49, 0, 59, true, &pos);
    EXPECT_DOUBLE_EQ(pos, 29.0);
}

TEST_F(UIStyle, AnOpenElementQueuesTenItemsAndRefusesMore)
{
    LineCounter counter;
    auto* host = new Host(nullptr, RECT{0, 0, 200, 20});
    owned.push_back(host);
    host->Msg(MSG_CtlSetDraw, &counter);
    style->UIStyleBeginPaint(host, UIE_TREEROW);
    style->UIStyleSetElement(UIE_TREEROW, nullptr);
    // The eleventh line is refused, because the open element holds at most ten queued items.
    for (int i = 0; i < 11; ++i)
        style->UIStylePaintLine(0, 0);
    EXPECT_TRUE(counter.lines.empty());   // queued, not painted
    // UIStylePaint draws the queue and closes the element, so the next line is painted at once.
    style->UIStylePaint(0);
    EXPECT_EQ(counter.lines.size(), 10u);
    // Outside an open element content paints at once.
    counter.lines.clear();
    style->UIStylePaintLine(0, 0);
    EXPECT_EQ(counter.lines.size(), 1u);
}

TEST_F(UIStyle, SolidBackgroundFillsOnlyTheRectangle)
{
    const RECT r{2, 2, 10, 6};
    Host* host = ImageHost(20, 10, 0xFF000000u, r);
    RECT rect = r;
    // The rectangle is filled including its right and bottom edges: (10, 6) takes the colour,
    // while (11, 6) and (6, 7) keep the background.
    EXPECT_EQ(style->UIStylePaintCtlBack(host, &rect, UIE_PLAIN), 8);
    const uint32_t white = PixelOf(style->UIStyleGetColor(UIE_PLAIN, 0, 3));
    EXPECT_EQ(Px(2, 2), white);
    EXPECT_EQ(Px(10, 6), white);
    EXPECT_EQ(Px(6, 4), white);
    EXPECT_EQ(Px(1, 2), 0xFF000000u);
    EXPECT_EQ(Px(11, 6), 0xFF000000u);
    EXPECT_EQ(Px(6, 7), 0xFF000000u);
}

TEST_F(UIStyle, OutlineBorderLiesOnTheEdgeOverTheFill)
{
    style->UIStyleSelect(u"Light Blue");
    const RECT r{2, 2, 12, 8};
    Host* host = ImageHost(20, 12, 0xFF000000u, r);
    RECT rect = r;
    // The frame is painted after the background so its edge pixels overwrite the fill.
    style->UIStylePaintCtlBack(host, &rect, UIE_PUSHBUTTON);
    style->UIStylePaintCtlFrame(host, &rect, UIE_PUSHBUTTON);
    const uint32_t fill = PixelOf(style->UIStyleGetColor(UIE_PUSHBUTTON, kUIStateBody, 3));
    const uint32_t edge = PixelOf(style->UIStyleGetColor(UIE_PUSHBUTTON, kUIStateBody, 2));
    // The test would prove nothing if the edge and fill colours matched, so this stops it early
    // when they do.
    ASSERT_NE(fill, edge);
    const struct Case {
        int32_t x, y;
        uint32_t want;
    } cases[] = {
        {2, 2, edge}, {12, 8, edge}, {7, 2, edge}, {2, 5, edge}, {12, 5, edge}, {7, 8, edge},
        {3, 3, fill}, {11, 7, fill}, {7, 5, fill}, {1, 5, 0xFF000000u}, {13, 5, 0xFF000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Px(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(UIStyle, GroupBoxFrameIsPlainInLightBlueAndRoundedInDefault)
{
    const RECT r{2, 2, 37, 37};
    const struct Case {
        const char16_t* set;
        bool squareCorner;
    } cases[] = {{u"Light Blue", true}, {u"Default", false}};
    for (const Case& c : cases) {
        style->UIStyleSelect(c.set);
        Host* host = ImageHost(40, 40, 0xFF000000u, r);
        // The group box is drawn with an empty caption and fills nothing, so its interior keeps
        // the background pixel.
        style->UIStylePaintGroupBox(host, u"");
        const uint32_t line = PixelOf(style->UIStyleGetColor(UIE_BUTTON, kUIStateBody, 2));
        EXPECT_EQ(Px(2, 25), line) << "left edge";
        EXPECT_EQ(Px(20, 37), line) << "bottom edge";
        // The corner pixel takes the line colour only when the corner is square, as in Light Blue.
        EXPECT_EQ(Px(2, 37) == line, c.squareCorner) << "corner";
        EXPECT_EQ(Px(20, 20), 0xFF000000u) << "inside";
    }
}

TEST_F(UIStyle, TextsAndRowsAdvanceTheCursors)
{
    TextRecorder rec;
    auto* host = new Host(nullptr, RECT{100, 50, 300, 70});
    owned.push_back(host);
    host->Msg(MSG_CtlSetDraw, &rec);
    // The host spans x 100 to 300, and the recorder measures every text as 30 wide.
    EXPECT_EQ(style->UIStyleBeginPaint(host, UIE_TREEROW), 8);
    // Each line continues from the cursors the one before it left.
    const struct Case {
        uint32_t align;
        int32_t x, answer;
    } cases[] = {
        {UIALIGN_LEFT, 108, 148}, {UIALIGN_RIGHT, 270, 260}, {UIALIGN_CENTER, 185, 215}, {UIALIGN_TIGHT, 140, 183},
        {UIALIGN_RIGHT, 230, 220},
    };
    // A left-aligned text starts 8 past the host's left edge, at 108; a right-aligned one ends
    // against the right edge, at 300 - 30 = 270.
    for (const Case& c : cases) {
        rec.at.clear();
        EXPECT_EQ(style->UIStylePaintText(0, u"x", c.align), c.answer) << c.align;
        ASSERT_EQ(rec.at.size(), 1u);
        EXPECT_EQ(rec.at[0].first, c.x) << c.align;
        EXPECT_EQ(rec.at[0].second, 65) << c.align;   // centred on the baseline
    }

    const struct Row {
        bool tree;
        uint32_t level;
        uint8_t expandable, showImage;
        int32_t x;
    } rows[] = {
        {true, 2, 0, 0, 178}, {true, 0, 0, 0, 136}, {true, 2, 1, 0, 180}, {false, 0, 0, 1, 140}, {false, 0, 0, 0, 116},
    };
    for (const Row& r : rows) {
        // BeginPaint is called again before each row, so every expected x is measured from the
        // same starting cursors.
        style->UIStyleBeginPaint(host, UIE_TREEROW);
        rec.at.clear();
        if (r.tree) {
            MSGS_UIStylePaintTreeRow m{0, 0, r.level, r.expandable, 0, u"row"};
            style->Msg(MSG_UIStylePaintTreeRow, &m);
        } else {
            MSGS_UIStylePaintListRow m{0, 0, r.showImage, nullptr, 0, u"row"};
            style->Msg(MSG_UIStylePaintListRow, &m);
        }
        // A list row with an image starts 24 further right than one without (140 against 116), and
        // tree rows move 21 per level (136 for level 0, 178 for level 2).
        ASSERT_EQ(rec.at.size(), 1u);
        EXPECT_EQ(rec.at[0].first, r.x) << r.tree << " " << r.level;
    }
}
