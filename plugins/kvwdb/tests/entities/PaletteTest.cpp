// Tool palettes and data grids: a new palette's box, header and label box;
// what it draws with square and arc-cut corners, folded and with its label
// hidden; which object a click hits (a tool, the palette, the book around
// it); double clicks; tools dropped onto it that move, scale and are copied
// with it; its record, damaged ones among them. The data grid: it lists the
// common fields only, draws nothing, is never hit and writes a 72-byte body.
#include "../support/KvwDocFixture.h"
#include "../support/KvwPluginTexts.h"

#include <DrawGen.h>

#include <string>
#include <vector>

#include "entities/geom/CKvwLine2.h"
#include "entities/KvwEntityRecord.h"
#include "entities/book/CKvwBook.h"
#include "entities/grid/CKvwDGrid.h"
#include "entities/palette/CKvwToolPalette.h"

// The file shares one unit with the other object tests: its names stay in
// a namespace of their own.
namespace kvpalettetest {

namespace {

using Bytes = std::vector<uint8_t>;

// The primitives a drawing sends, in order, with what they were given.
class DrawRecorder : public IGeoProc {
public:
    DrawRecorder()
    {
        rec.hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            // The pick query is answered with the test's own flag, so one recorder serves both
            // plain drawing and picking.
            case MSG_GPIsPick: *r = MsgParm(pick); return true;
            // The pick-hit query answers with the count of primitives recorded so far. After a
            // single filled rectangle it answers 1, and before anything is drawn it answers 0.
            case MSG_GPGetPickHit: *r = MsgParm(sent.size()); return true;
            // Filled and outlined rectangles go into one list as x, y, w, h in the order sent. In
            // the square-corner case that list holds the box fill, the box outline and then the
            // header bar, so the header bar is at index 2.
            case MSG_GPRect2:
            case MSG_GPFillRect2: {
                auto* m = static_cast<MSGS_GPRect2*>(parm);
                rects.push_back({m->x, m->y, m->w, m->h});
                break;
            }
            case MSG_GPRoundRect2:
            // Only the last radius is kept. A radius of -1 after a draw means no rounded rectangle
            // was sent.
            case MSG_GPFillRoundRect2: radius = static_cast<MSGS_GPRoundRect2*>(parm)->r; break;
            // A line has no fields worth keeping. It reaches the sent list only, which is how a
            // drawn tool shows up.
            case MSG_GPLine2: break;
            case MSG_GPFrame2: frameStyle = static_cast<MSGS_GPFrame2*>(parm)->style; break;
            case MSG_GPColorFrame2: {
                auto* m = static_cast<MSGS_GPColorFrame2*>(parm);
                // Each coloured frame overwrites the four kept colours, so the last frame sent
                // wins.
                frameColors.assign(m->color, m->color + 4);
                break;
            }
            case MSG_GPFontText2: {
                auto* m = static_cast<MSGS_GPFontText2*>(parm);
                // A null text is recorded as an empty string, so the text count still matches the
                // calls.
                texts.push_back(m->text ? m->text->StrText() : u"");
                break;
            }
            // Colour settings return before the push to the sent list. They are kept on their own
            // and never appear among the primitives a case expects.
            case MSG_GPSetFillColor: fillColors.push_back(MsgU32(parm)); return false;
            case MSG_GPSetTextColor: textColor = MsgU32(parm); return false;
            // Every other id is neither recorded nor answered.
            default: return false;
            }
            // Only the cases that break out of the switch reach this point, so the sent list holds
            // primitives alone, in order.
            sent.push_back(id);
            return false;
        };
    }
    void* Msg(uint32_t id, void* parm) override { return rec.Msg(id, parm); }
    KvwRecorder rec;
    bool pick = false;
    std::vector<uint32_t> sent;
    std::vector<std::vector<double>> rects;
    std::vector<uint32_t> frameColors;
    std::vector<uint32_t> fillColors;
    std::vector<std::u16string> texts;
    // The -1 values mark a field whose primitive was never sent.
    double radius = -1;
    int32_t frameStyle = -1;
    uint32_t textColor = 0;
};

// A tool: hit inside its own box, counting its drawings and listings.
class Tool : public KvwLine {
public:
    // lo and hi are the lower-left and upper-right corners of the box the tool answers hits in.
    Tool(IMObject* doc, IMObject* owner, GPOINT2D lo, GPOINT2D hi) : KvwLine(doc, owner), lo(lo), hi(hi) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // The tool is pickable without condition, so a hit test that reaches it is decided by its
        // box alone.
        case MSG_EntIsPickable: return MsgParm(1);
        // Each draw is counted and sends one line primitive. That is why every expected sequence
        // where tools are drawn ends with MSG_GPLine2.
        case MSG_EntDraw: ++draws; static_cast<IMObject*>(parm)->Msg(MSG_GPLine2, nullptr); return nullptr;
        case MSG_EntListText: static_cast<IStr*>(parm)->StrAppend(u"<tool>"); return nullptr;
        case MSG_EntHitTest: {
            auto* m = static_cast<MSGS_EntHitTest*>(parm);
            // The bounds are inclusive. A tool from (0.5,-0.9) to (0.7,-0.7) is hit at (0.6,-0.8)
            // and missed at (1.5,-0.5).
            const bool in = m->pt.x >= lo.x && m->pt.x <= hi.x && m->pt.y >= lo.y && m->pt.y <= hi.y;
            return in ? this : nullptr;
        }
        }
        // Every message the tool does not handle goes to the line it is built on.
        return KvwLine::Msg(id, parm);
    }
    GPOINT2D lo, hi;
    int draws = 0;
};

class Palettes : public KvwDocFixture {
protected:
    // Metadata, the window manager recorder and the cursor point are placed in their global slots
    // before any palette is made. Shift reads as up unless a case sets it.
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        pgp[hWinMgr] = &winMgr;
        pgp[pCsrPt0] = reinterpret_cast<IMObject*>(&cursor);
        winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParm(0);
        // The assert stops the set-up if the plugin texts fail to load.
        ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    }
    // The slots are cleared in the reverse order they were set, so no later test sees pointers to
    // this fixture's members. hTxEdit is cleared here too because some tests set it.
    void TearDown() override
    {
        UnloadKvwPluginTexts();
        pgp[hWinMgr] = nullptr;
        pgp[pCsrPt0] = nullptr;
        pgp[hTxEdit] = nullptr;
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    IMObject* Make(uint32_t kind, IMObject* owner = nullptr)
    {
        MSGS_DocMakeEnt make{kind, owner};
        // The document builds the entity of the given kind and hangs it under the owner when one
        // is given.
        return static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    }
    CKvwToolPalette* Palette(IMObject* owner = nullptr)
    {
        return CKvwToolPalette::From(Make(OBJKIND_TOOLPALETTE, owner));
    }
    static IMObject* HitAt(IMObject* o, double x, double y)
    {
        // The hit is asked at z 0, with no drawer and with no object to skip. The third field is
        // the object left out, as the last hit case shows.
        MSGS_EntHitTest m{{x, y, 0}, nullptr, nullptr, 0};
        return static_cast<IMObject*>(o->Msg(MSG_EntHitTest, &m));
    }
    static Bytes Written(IMObject* o, uint32_t version)
    {
        // The buffer is sized for the record body plus the property block at that version. It is
        // filled with 0xEE so any byte the write leaves untouched stands out.
        const uint32_t size = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(version))) +
            MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0xEE);
        MSGS_DocWriteRec w{b.data(), version};
        o->Msg(MSG_DocWriteRec, &w);
        return b;
    }
    static bool Read(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        // A read counts as a success when the read message answers null.
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    // A whole record of the type with the body, as a drawing file holds it.
    static Bytes Record(uint32_t type, uint32_t version, const Bytes& body)
    {
        // A drawing file is generated with one filled object of the type. The first frame's bytes
        // are cut out of it, and an empty result means the generator produced no frame.
        kvdrawgen::DrawingGen g(version);
        g.FilledObject(type, 500, body, kvdrawgen::FillFields{});
        Bytes file = g.File();
        auto frames = kvdrawgen::ListFrames(file);
        if (frames.empty())
            return {};
        return Bytes(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
            file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
    }
    static std::u16string Listed(IMObject* o)
    {
        // The listing is collected into a fresh string, which the reference releases on return.
        ObjRef<IStr> out(MakeStr());
        o->Msg(MSG_EntListText, out.Get());
        return out->StrText();
    }
    static std::u16string Listed(IMObject* o, uint32_t msg)
    {
        ObjRef<IStr> out(MakeStr());
        o->Msg(msg, out.Get());
        return out->StrText();
    }
    static std::vector<IMObject*> Children(IMObject* o)
    {
        std::vector<IMObject*> out;
        ObjRef<IDbEnumObj> walk{static_cast<IDbEnumObj*>(o->Msg(MSG_DbGetEnum, nullptr))};
        // The enumerator is walked until it answers null, which gives the children in enumeration
        // order.
        while (IDbObject* child = walk->DbEnumNext())
            out.push_back(child);
        return out;
    }
    // winMgr answers the Shift query. cursor is the point placed in pCsrPt0, which the
    // double-click cases move.
    KvwRecorder winMgr;
    GPOINT3D cursor{};
};

} // namespace

// ----------------------------------------------------------------- palettes

TEST_F(Palettes, ANewPaletteHasItsBoxHeaderAndLabelBox)
{
    CKvwToolPalette* p = Palette();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MsgU32(p->Msg(MSG_DbOType, nullptr)), 0x600E0u);
    EXPECT_EQ(MsgU32(p->Msg(MSG_EntType, nullptr)), 224u);
    EXPECT_EQ(MsgU32(p->Msg(MSG_EntKindCode, nullptr)), 101u);
    // A new box is 2 wide and 1 high. It runs from the origin rightwards to x 2 and downwards to y
    // -1, as the extents below show.
    EXPECT_EQ(p->Size().cx, 2);
    EXPECT_EQ(p->Size().cy, 1);
    EXPECT_EQ(p->Radius(), 0.15);
    // The header height is the text height plus both vertical margins: 0.15 + 2 × 0.03 = 0.21.
    // Scaling and the field test give 0.3 + 2 × 0.06 = 0.42 and 0.3 + 2 × 0.05 = 0.4.
    EXPECT_NEAR(p->HeaderHeight(), 0.21, 1e-12);
    // From 0.03 below the top to 0.09 below it, 0.1 in from each side.
    const double want[4] = {0.1, -0.03, 1.9, -0.09};
    // The label box's sides sit the horizontal margin in from the box: from 0.1 to 2 − 0.1 = 1.9.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p->LabelBox()[i], want[i], 1e-12) << i;
    EXPECT_EQ(p->Label()->StrLength(), 0u);
    EXPECT_TRUE(p->ShowLabel());
    EXPECT_TRUE(p->BodyShown());
    // With no colour of its own, the label takes the header's current text colour.
    EXPECT_EQ(MsgU32(p->Msg(MSG_EntGetColor, MsgParm(COLORSEL_TEXT))), header->curColor3);
    auto* ext = static_cast<const GEXT3REC*>(p->Msg(MSG_EntGetExtents, nullptr));
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->lo.y, -1);
    EXPECT_EQ(ext->hi.x, 2);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(p->Msg(MSG_EntTypeName, nullptr))), u"Tool_Palette");
    // The box's four edge middles.
    GPOINT3D at{};
    // Key point 3 is the middle of the right edge: x 2 and y −1/2.
    MSGS_EntGetLinkPt key{3, &at};
    ASSERT_NE(p->Msg(MSG_EntGetKeyPoint, &key), nullptr);
    EXPECT_EQ(at.x, 2);
    EXPECT_EQ(at.y, -0.5);
}

TEST_F(Palettes, WhatAPaletteDraws)
{
    const struct Case {
        const char* name;
        double radius;
        bool showLabel, folded, pick;
        std::vector<uint32_t> sent;
    } cases[] = {
        {"arc-cut corners", 0.15, true, false, false,
            {MSG_GPFillRoundRect2, MSG_GPRoundRect2, MSG_GPFillRect2, MSG_GPFrame2, MSG_GPColorFrame2,
                MSG_GPFontText2, MSG_GPLine2}},
        {"radius 0: a square box in a bevel frame", 0, true, false, false,
            {MSG_GPFillRect2, MSG_GPFrame2, MSG_GPRect2, MSG_GPFillRect2, MSG_GPFrame2, MSG_GPColorFrame2,
                MSG_GPFontText2, MSG_GPLine2}},
        {"label hidden", 0.15, false, false, false, {MSG_GPFillRoundRect2, MSG_GPRoundRect2, MSG_GPLine2}},
        {"body folded: the header alone", 0.15, true, true, false,
            {MSG_GPFillRect2, MSG_GPFrame2, MSG_GPFontText2, MSG_GPLine2}},
        {"picked: the whole box, no tools", 0.15, true, false, true, {MSG_GPFillRect2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwToolPalette* p = Palette();
        ASSERT_NE(p, nullptr);
        // Radius and label visibility are set through the key setter, as a document edit would set
        // them.
        double radius = c.radius;
        ASSERT_TRUE(KvwSetByKey(p, u"radius", &radius, MDT_DOUBLE, nullptr, 0));
        uint8_t show = c.showLabel ? 1 : 0;
        ASSERT_TRUE(KvwSetByKey(p, u"show_label", &show, MDT_BOOL, nullptr, 0));
        p->Label()->StrSet(u"Tools");
        // The collapse message answers a pointer to the header height whether the palette is
        // folded or open.
        auto* held = static_cast<double*>(p->Msg(MSG_DocPaletteCollapse, MsgParm(c.folded ? 1 : 0)));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(*held, p->HeaderHeight());
        EXPECT_EQ(p->BodyShown(), !c.folded);
        // A tool is added under each palette, so the draw counter shows whether tools were drawn
        // at all.
        auto* tool = new Tool(doc, p, {0.5, -0.9}, {0.7, -0.7});
        DrawRecorder gp;
        gp.pick = c.pick;
        p->Msg(MSG_EntDraw, &gp);
        EXPECT_EQ(gp.sent, c.sent);
        EXPECT_EQ(tool->draws, c.pick ? 0 : 1);
        // Picked or square, the first rectangle is the whole box, 2 by 1, at the origin.
        if (c.pick || c.radius == 0) {
            EXPECT_EQ(gp.rects[0], (std::vector<double>{0, 0, 2, 1}));
        }
        // The radius is looked at only when a rounded box was drawn. That means it is not square,
        // not picked and not folded, since a folded palette draws its header alone.
        if (c.radius != 0 && !c.pick && !c.folded) {
            EXPECT_EQ(gp.radius, c.radius);
        }
        if (c.showLabel && !c.pick) {
            // The header bar: entry 0x31 of the palette, as high as the header.
            EXPECT_EQ(gp.fillColors.back(), 0x31u);
            // Rounded corners send no rectangle before the header bar, so the bar is at index 0.
            // Square corners send the box fill and outline first, so it is at index 2.
            EXPECT_NEAR(gp.rects[c.radius == 0 ? 2 : 0][3], 0.21, 1e-12);
            EXPECT_EQ(gp.texts, (std::vector<std::u16string>{u"Tools"}));
            EXPECT_EQ(gp.textColor, header->curColor3);
            EXPECT_EQ(gp.frameStyle, 8);
        }
        if (!c.folded && c.showLabel && !c.pick) {
            // All four sides of the coloured frame take the entity colour property.
            EXPECT_EQ(gp.frameColors, std::vector<uint32_t>(4, header->curProps[ENTPROP_COLOR]));
        }
    }
}

TEST_F(Palettes, AClickHitsAToolThePaletteOrTheBookAroundIt)
{
    CKvwBook* book = dynamic_cast<CKvwBook*>(Make(OBJKIND_BOOK));
    ASSERT_NE(book, nullptr);
    CKvwToolPalette* loose = Palette();
    CKvwToolPalette* inBook = Palette(book);
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(inBook, nullptr);
    // A palette made with the book as its owner has the book as its database parent.
    EXPECT_EQ(inBook->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(book));
    Tool* looseTool = new Tool(doc, loose, {0.5, -0.9}, {0.7, -0.7});
    Tool* bookTool = new Tool(doc, inBook, {0.5, -0.9}, {0.7, -0.7});
    const struct Case {
        const char* name;
        IMObject* palette;
        double x, y;
        bool shift;
        IMObject* want;
    } cases[] = {
        {"outside the box", loose, 2.5, -0.5, false, nullptr},
        {"the bare palette", loose, 1.5, -0.5, false, loose},
        {"a tool", loose, 0.6, -0.8, false, looseTool},
        {"a tool in a book", inBook, 0.6, -0.8, false, bookTool},
        {"the bare palette in a book: the book", inBook, 1.5, -0.5, false, book},
        {"the bare palette in a book with Shift", inBook, 1.5, -0.5, true, inBook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shift is set per case, because a palette inside a book hands a bare hit to the book
        // unless Shift is down.
        winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParm(c.shift ? 1 : 0);
        EXPECT_EQ(HitAt(c.palette, c.x, c.y), c.want);
    }
    // The object the pick names to be skipped is not asked.
    MSGS_EntHitTest skip{{0.6, -0.8, 0}, nullptr, looseTool, 0};
    EXPECT_EQ(loose->Msg(MSG_EntHitTest, &skip), static_cast<IMObject*>(loose));
}

// The edit in place is left out where an editor is already at work (slot
// 33): the double click that would start it answers 1 and opens nothing.
TEST_F(Palettes, DoubleClicks)
{
    KvwRecorder editor;
    const struct Case {
        const char* name;
        bool factory, tool;
        double x, y;       // the cursor
        bool answered;
        int views;
    } cases[] = {
        {"the header of an empty palette edits the label", false, false, 1.0, -0.1, true, 0},
        {"elsewhere on an empty palette: the palette in a view", false, false, 1.0, -0.6, true, 1},
        {"a palette with tools opens in a view from its header", false, true, 1.0, -0.1, true, 1},
        {"a palette with tools opens in a view from its body", false, true, 1.0, -0.6, true, 1},
        {"a factory palette ignores double clicks", true, true, 1.0, -0.6, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvwRecorder docRec;
        std::vector<MSGS_DocShowView> shown;
        // Each view the palette asks the document to show is captured with its fields.
        docRec.hook = [&shown](uint32_t id, void* parm, void**) {
            if (id == MSG_DocShowView)
                shown.push_back(*static_cast<MSGS_DocShowView*>(parm));
            return false;
        };
        // The palette is built directly on the recording document with no owner, so the test must
        // release it itself.
        auto* p = new CKvwToolPalette(&docRec, nullptr);
        p->Msg(MSG_EntSetFactory, MsgParm(c.factory ? 1 : 0));
        if (c.tool)
            new Tool(&docRec, p, {0.5, -0.9}, {0.7, -0.7});
        // The header runs from y 0 down to −0.21, so −0.1 is in the header and −0.6 is in the
        // body.
        cursor = {c.x, c.y, 0};
        // hTxEdit is set only around the double click, and it is cleared before the asserts can
        // stop the case.
        pgp[hTxEdit] = &editor;
        MOUSEPKT pkt{};
        EXPECT_EQ(MsgBool(p->Msg(MSG_EntDblClick, &pkt)), c.answered);
        pgp[hTxEdit] = nullptr;
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.views));
        for (const MSGS_DocShowView& show : shown) {
            // Each view shown is of this palette, of kind 1, with no placement.
            EXPECT_EQ(show.sheet, static_cast<IMObject*>(p));
            EXPECT_EQ(show.kind, 1u);
            EXPECT_EQ(show.placement, nullptr);
        }
        p->Release();
    }
}

TEST_F(Palettes, ANewTextEmptiesTheLabel)
{
    KvwRecorder editor;
    // The new-text message empties the label whether the label is shown or hidden.
    for (bool shown : {true, false}) {
        CKvwToolPalette* p = Palette();
        ASSERT_NE(p, nullptr);
        p->Label()->StrSet(u"Old");
        uint8_t show = shown ? 1 : 0;
        ASSERT_TRUE(KvwSetByKey(p, u"show_label", &show, MDT_BOOL, nullptr, 0));
        pgp[hTxEdit] = &editor;
        p->Msg(MSG_EntEditNewText, nullptr);
        pgp[hTxEdit] = nullptr;
        EXPECT_EQ(p->Label()->StrLength(), 0u);
    }
}

TEST_F(Palettes, ADroppedToolMovesScalesAndIsCopiedWithThePalette)
{
    CKvwToolPalette* p = Palette();
    ASSERT_NE(p, nullptr);
    // A two-point line becomes the tool. Its second point is moved into the palette at (0.5,−0.5).
    auto* line = dynamic_cast<CKvwLine2*>(Make(OBJKIND_ENTITY | 2));
    ASSERT_NE(line, nullptr);
    GPOINT2D end{0.5, -0.5};
    ASSERT_TRUE(KvwSetByKey(line, u"p2", &end, MDT_PT2, nullptr, 0));
    // An accepted drop makes the line the palette's only child.
    EXPECT_EQ(MsgU32(p->Msg(MSG_DbDropRcv, line)), static_cast<uint32_t>(DROP_ACCEPTED));
    EXPECT_EQ(Children(p), (std::vector<IMObject*>{line}));

    TMATD m;
    TMIdentity(&m);
    // A move by (3,1) carries the origin from (0,0) to (3,1) and the tool's point from (0.5,−0.5)
    // to (3.5,0.5).
    TMTran(&m, 3, 1, 0);
    p->Msg(MSG_EntTransform, &m);
    EXPECT_EQ(p->Origin().x, 3);
    EXPECT_EQ(p->Origin().y, 1);
    EXPECT_EQ(line->Line().p2.x, 3.5);
    EXPECT_EQ(line->Line().p2.y, 0.5);

    TMIdentity(&m);
    // Scaling by 2 doubles the width from 2 to 4 and the tool's x from 3.5 to 7.
    TMScale(&m, 2, 2, 2);
    p->Msg(MSG_EntTransform, &m);
    EXPECT_EQ(p->Size().cx, 4);
    EXPECT_EQ(line->Line().p2.x, 7);
    // Lengths are scaled once: the label stays where it was in the box.
    EXPECT_NEAR(p->Margin().cy, 0.06, 1e-12);
    EXPECT_NEAR(p->TextHeight(), 0.3, 1e-12);

    MSGS_EntDuplicate dup{0, nullptr};
    // The copy is a separate palette of the scaled size. Its one child is a separate line at the
    // same place.
    auto* copy = CKvwToolPalette::From(static_cast<IMObject*>(p->Msg(MSG_EntDuplicate, &dup)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, p);
    EXPECT_EQ(copy->Size().cx, 4);
    const std::vector<IMObject*> tools = Children(copy);
    ASSERT_EQ(tools.size(), 1u);
    auto* toolCopy = dynamic_cast<CKvwLine2*>(tools[0]);
    ASSERT_NE(toolCopy, nullptr);
    EXPECT_NE(toolCopy, line);
    EXPECT_EQ(toolCopy->Line().p2.x, 7);
    // The listing lists the palette, then its tools.
    const std::u16string listed = Listed(p);
    // The palette's listing holds its own line and then the listing of each tool.
    EXPECT_NE(listed.find(u"; palette at"), std::u16string::npos);
    EXPECT_NE(listed.find(Listed(line)), std::u16string::npos);
}

TEST_F(Palettes, ScalingDoublesTheTextButNotTheBox)
{
    CKvwToolPalette* p = Palette();
    ASSERT_NE(p, nullptr);
    // Only the first factor, 2, changes anything. Text 0.15 becomes 0.3, the margins 0.1 and 0.03
    // become 0.2 and 0.06, and the header becomes 0.42. Factors 0 and −1 leave every value as it
    // was, and the box size never changes.
    for (double factor : {2.0, 0.0, -1.0}) {
        SCOPED_TRACE(factor);
        p->Msg(MSG_EntScale, &factor);
        EXPECT_NEAR(p->TextHeight(), 0.3, 1e-12);
        EXPECT_NEAR(p->Margin().cx, 0.2, 1e-12);
        EXPECT_NEAR(p->Margin().cy, 0.06, 1e-12);
        EXPECT_NEAR(p->HeaderHeight(), 0.42, 1e-12);
        EXPECT_EQ(p->Size().cx, 2);
        EXPECT_EQ(p->Size().cy, 1);
    }
}

TEST_F(Palettes, CornersGivenBackwardsAreOrdered)
{
    CKvwToolPalette* p = Palette();
    ASSERT_NE(p, nullptr);
    // The origin (2,−1) with size (−2,−1) spans x from 2 to 0. It spans y from −1 to −1 − (−1) =
    // 0, so the box is reordered to origin (0,0) and size 2 by 1.
    GSIZE3 size{-2, -1, 0};
    GPOINT3D origin{2, -1, 0};
    ASSERT_TRUE(KvwSetByKey(p, u"origin", &origin, MDT_PT3, nullptr, 0));
    ASSERT_TRUE(KvwSetByKey(p, u"size", &size, MDT_SIZE3, nullptr, 0));
    EXPECT_EQ(p->Origin().x, 0);
    EXPECT_EQ(p->Origin().y, 0);
    EXPECT_EQ(p->Size().cx, 2);
    EXPECT_EQ(p->Size().cy, 1);
}

// The handle under the mouse comes from the packet's engine, the start
// from the cursor point of slot 208; the box follows each step.
TEST_F(Palettes, AHandleDragResizesTheBox)
{
    const struct Case {
        const char* name;
        uint32_t handle;
        GPOINT3D origin;
        GSIZE3 size;
    } cases[] = {
        {"right edge", RH_RIGHT, {0, 0, 0}, {2.5, 1, 0}},
        {"left edge", RH_LEFT, {0.5, 0, 0}, {1.5, 1, 0}},
        {"top edge", RH_TOP, {0, 0.25, 0}, {2, 1.25, 0}},
        {"bottom edge", RH_BOTTOM, {0, 0, 0}, {2, 0.75, 0}},
        {"centre grows about the centre", RH_CENTER, {-0.5, 0.25, 0}, {3, 1.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwToolPalette* p = Palette();
        ASSERT_NE(p, nullptr);
        KvwRecorder engine, canvas;
        // The engine answers the case's handle, and the canvas hands the engine to the palette
        // through the packet's control.
        engine.answers[MSG_GPHitHandle] = MsgParm(c.handle);
        canvas.answers[MSG_CanvasGetGDraw] = &engine;
        // The drag starts at the box's centre, (1,−0.5). The target at (1.5,−0.25) is a step of
        // (0.5, 0.25).
        GPOINT3D start{1, -0.5, 0};
        // The start point is in the slot only while the handle is looked for, then it is cleared.
        pgp[pCsrPt] = reinterpret_cast<IMObject*>(&start);
        MOUSEPKT pkt{};
        pkt.control = &canvas;
        const bool found = MsgBool(p->Msg(MSG_EntCheckResize, &pkt));
        pgp[pCsrPt] = nullptr;
        ASSERT_TRUE(found);
        GPOINT3D to{1.5, -0.25, 0};
        // Each handle moves its own edges by the step. The right edge gives a width of 2.5. The
        // left edge gives an origin x of 0.5 and a width of 1.5. The top edge gives an origin y of
        // 0.25 and a height of 1.25. The bottom edge gives a height of 0.75. The centre grows both
        // sides, to 3 by 1.5 about (1,−0.5).
        p->Msg(MSG_EntPrepResize, &to);
        EXPECT_EQ(p->Origin().x, c.origin.x);
        EXPECT_EQ(p->Origin().y, c.origin.y);
        EXPECT_EQ(p->Size().cx, c.size.cx);
        EXPECT_EQ(p->Size().cy, c.size.cy);
        // The label box follows the box.
        EXPECT_NEAR(p->LabelBox()[2], c.origin.x + c.size.cx - 0.1, 1e-12);
    }
    // No handle under the mouse: no drag.
    CKvwToolPalette* p = Palette();
    KvwRecorder engine, canvas;
    canvas.answers[MSG_CanvasGetGDraw] = &engine;
    MOUSEPKT pkt{};
    pkt.control = &canvas;
    // The engine has no answer for the handle query, so no handle is found and no drag starts.
    EXPECT_FALSE(MsgBool(p->Msg(MSG_EntCheckResize, &pkt)));
}

TEST_F(Palettes, FieldsSetByKeyReshapeTheHeaderAndLabelBox)
{
    CKvwToolPalette* p = Palette();
    ASSERT_NE(p, nullptr);
    GSIZE2 margin{0.2, 0.05};
    ASSERT_TRUE(KvwSetByKey(p, u"txmargin", &margin, MDT_SIZE2, nullptr, 0));
    double height = 0.3;
    ASSERT_TRUE(KvwSetByKey(p, u"txheight", &height, MDT_DOUBLE, nullptr, 0));
    // 0.3 + 2 × 0.05 = 0.4.
    EXPECT_NEAR(p->HeaderHeight(), 0.4, 1e-12);
    const double want[4] = {0.2, -0.05, 1.8, -0.2};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p->LabelBox()[i], want[i], 1e-12) << i;
}

TEST_F(Palettes, RecordsKeepTheFieldsAndOlderOrDamagedOnesRead)
{
    // Written and read back at both string widths.
    for (uint32_t version : {39u, 49u}) {
        SCOPED_TRACE(version);
        CKvwToolPalette* p = Palette();
        ASSERT_NE(p, nullptr);
        p->Label()->StrSet(u"Kit");
        double radius = 0;
        KvwSetByKey(p, u"radius", &radius, MDT_DOUBLE, nullptr, 0);
        uint8_t show = 0;
        KvwSetByKey(p, u"show_label", &show, MDT_BOOL, nullptr, 0);
        // The factory flag and an explicit text colour are set so both can be checked after the
        // read.
        p->Msg(MSG_EntSetFactory, MsgParm(1));
        MSGS_EntSetColor color{0xFF0A0B0C, COLORSEL_TEXT};
        p->Msg(MSG_EntSetColor, &color);
        const uint32_t body = MsgU32(p->Msg(MSG_DocRecSize, MsgParm(version)));
        EXPECT_EQ(body, version >= 40 ? 96u + 2 * 3 : 95u + 3);
        const Bytes rec = Written(p, version);
        // The marker and the show-label byte end the record.
        EXPECT_EQ(rec[rec.size() - 3], 1);
        EXPECT_EQ(rec[rec.size() - 1], 0);
        CKvwToolPalette* back = Palette();
        ASSERT_TRUE(Read(back, rec, version));
        EXPECT_EQ(std::u16string(back->Label()->StrText()), u"Kit");
        EXPECT_EQ(back->Radius(), 0);
        EXPECT_FALSE(back->ShowLabel());
        EXPECT_TRUE(back->Factory());
        EXPECT_EQ(back->TextColor(), 0xFF0A0B0Cu);
        const Bytes again = Written(back, version);
        ASSERT_EQ(again.size(), rec.size());
        // Only the body's trailing bytes are compared between the first write and the rewrite.
        EXPECT_EQ(Bytes(again.end() - body, again.end()), Bytes(rec.end() - body, rec.end()));
    }

    // The long label checks that a 3000-character label is read whole.
    const std::string longLabel(3000, 'w');
    const struct Case {
        const char* name;
        uint32_t version;
        bool noMarker;
        uint16_t marker;
        uint8_t showByte;
        bool unterminated;
        std::string label;
        bool shown;
        size_t labelLength;
    } cases[] = {
        {"no extension marker: the label is shown", 49, true, 1, 0, false, "Old", true, 3},
        {"marker 0: the byte is not looked at", 49, false, 0, 0, false, "A", true, 1},
        {"marker set, label hidden", 30, false, 1, 0, false, "A", false, 1},
        {"a long label", 49, false, 1, 1, false, longLabel, true, 3000},
        {"a label that runs to the record's end", 49, true, 1, 1, true, "Cut", true, 3},
        {"an 8-bit label that runs to the end", 39, true, 1, 1, true, "Cut", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvdrawgen::ToolPaletteFields f;
        f.noMarker = c.noMarker;
        f.marker = c.marker;
        f.showLabel = c.showByte;
        f.unterminated = c.unterminated;
        // The generator writes a palette body with the case's marker, show-label byte and label
        // ending.
        Bytes rec = Record(kvdrawgen::kToolPaletteType, c.version, kvdrawgen::ToolPaletteBody(c.version, f, c.label));
        ASSERT_FALSE(rec.empty());
        CKvwToolPalette* p = Palette();
        ASSERT_NE(p, nullptr);
        // Every case reads. A label with no end is taken up to the end of the record, with its 3
        // characters.
        EXPECT_TRUE(Read(p, rec, c.version));
        EXPECT_EQ(p->ShowLabel(), c.shown);
        EXPECT_EQ(p->Label()->StrLength(), c.labelLength);
        // Written again with its marker, it reads the same.
        CKvwToolPalette* again = Palette();
        // The rewrite puts the marker in, so the visibility and label length must survive a second
        // read.
        ASSERT_TRUE(Read(again, Written(p, c.version), c.version));
        EXPECT_EQ(again->ShowLabel(), c.shown);
        EXPECT_EQ(again->Label()->StrLength(), c.labelLength);
    }
    // A record too short for the fixed fields is refused.
    Bytes body = kvdrawgen::ToolPaletteBody(49, {}, "");
    // Cutting the body to 60 bytes leaves it too short for the fixed fields, and the read must
    // fail.
    body.resize(60);
    CKvwToolPalette* p = Palette();
    EXPECT_FALSE(Read(p, Record(kvdrawgen::kToolPaletteType, 49, body), 49));
}

// ---------------------------------------------------------------- data grids

TEST_F(Palettes, AGridListsCommonFieldsDrawsNothingWritesSeventyTwoBytesAndIsNeverHit)
{
    const Bytes rec = Record(kvdrawgen::kDGridType, 49, kvdrawgen::DGridBody(0x5A));
    auto* grid = CKvwDGrid::From(Make(OBJKIND_DGRID));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(Read(grid, rec, 49));
    // The post-load step runs after the read, as it would for a grid loaded from a file.
    grid->Msg(MSG_DocPostLoad, nullptr);
    EXPECT_EQ(MsgU32(grid->Msg(MSG_EntKindCode, nullptr)), 120u);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(grid->Msg(MSG_EntTypeName, nullptr))), u"Data_Grid");
    // The plain listing equals the property listing, so the grid lists nothing of its own.
    EXPECT_EQ(Listed(grid), Listed(grid, MSG_EntListProps));

    // What a draw sends is the drawing set-up alone, for every draw id.
    KvwRecorder setup;
    // SetupGeo with FillSource::Ask gives the messages a draw sends before any primitive. Each
    // draw id must send those and nothing more.
    grid->SetupGeo(&setup, CKvwEntity::FillSource::Ask);
    for (uint32_t id : {MSG_EntDraw, MSG_EntDraw2, MSG_EntDraw3, MSG_EntDraw4}) {
        SCOPED_TRACE(id);
        KvwRecorder gp;
        grid->Msg(id, &gp);
        ASSERT_EQ(gp.got.size(), setup.got.size());
        for (size_t i = 0; i < gp.got.size(); ++i)
            EXPECT_EQ(gp.got[i].first, setup.got[i].first);
    }

    const Bytes out = Written(grid, 49);
    // The body size is 72 at version 25 as well as at 49.
    EXPECT_EQ(MsgU32(grid->Msg(MSG_DocRecSize, MsgParm(25))), 72u);
    ASSERT_EQ(out.size(), rec.size());
    // Whatever body was read, the written body is 72 zero bytes. The whole record keeps the size
    // it had when read.
    EXPECT_EQ(Bytes(out.end() - 72, out.end()), Bytes(72, 0));

    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 1, 1, 0);
    grid->Msg(MSG_EntTransform, &m);
    double factor = 2;
    grid->Msg(MSG_EntScale, &factor);
    // Even after a move and a scale, the grid has no extents.
    EXPECT_EQ(grid->Msg(MSG_EntGetExtents, nullptr), nullptr);
    // A pick that finds whatever is drawn into it finds nothing.
    DrawRecorder pick;
    pick.pick = true;
    for (GPOINT3D at : {GPOINT3D{0, 0, 0}, GPOINT3D{1, 1, 0}, GPOINT3D{-5, 3, 0}}) {
        MSGS_EntHitTest m{at, &pick, nullptr, 0};
        EXPECT_EQ(grid->Msg(MSG_EntHitTest, &m), nullptr);
    }
    // The pick drawer received no primitive, so there was nothing for a pick to find.
    EXPECT_TRUE(pick.sent.empty());

    grid->FillRec()->color = 0xFF00FF00;
    MSGS_EntDuplicate dup{0, nullptr};
    // The fill colour set directly on the grid's fill record is carried into the copy.
    auto* copy = CKvwDGrid::From(static_cast<IMObject*>(grid->Msg(MSG_EntDuplicate, &dup)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->FillRec()->color, 0xFF00FF00u);
}

} // namespace kvpalettetest
