// The colour tool dialog and the colour selection dialog on the headless
// display, with a document and a command that stand in for the drawing
// ones: the colours each starts from, what the user's changes tell the
// command or the asker, and how each ends.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"

namespace {

// Checks the colour tool dialog and the colour selection dialog against doubles. FakeDoc hands out
// one colour per selector, FakeCmd records what the tool dialog tells it and answers
// MSG_EntPassColors by pushing its line and fill colours back, MappingPal intercepts palette
// mapping, and ColorAsker records what the selection dialog reports. Helpers find controls by id,
// read field texts and act on controls through messages: a click, text with Enter, or a slider
// move with the notice a drag sends. Selection dialog reports go through the message queue, so
// those checks follow Deliver. kStartLine reads low byte red, then green, blue, alpha: 0xFFFF0000
// gives fields 0, 0, 255, 255.
constexpr uint32_t kStartLine = 0xFFFF0000;   // opaque, blue byte 0xFF

// A drawing document: one colour per selector.
class FakeDoc : public IMObject {
public:
    // Answers MSG_EntGetColor with the colour at the asked selector and logs each selector in the
    // order asked; a selector of 7 or more gets 0, so colors must keep its seven entries.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EntGetColor) {
            const uint32_t sel = MsgU32(parm);
            asked.push_back(sel);
            return MsgParm(sel < 7 ? colors[sel] : 0);
        }
        return nullptr;
    }
    // The red bytes 0x11 to 0x77 differ per selector, so a red field showing 68 (0x44) traces back
    // to selector 3.
    uint32_t colors[7] = {0xFF000011, 0xFF000022, 0xFF000033, 0xFF000044, 0xFF000055, 0xFF000066, 0xFF000077};
    std::vector<uint32_t> asked;
};

// The current command: keeps what it is told and, when asked, hands its
// line and fill colours to the dialog.
class FakeCmd : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_CmdSetColor: told.push_back(*static_cast<MSGS_EntSetColor*>(parm)); break;
        case MSG_DlgColorDone: done.push_back(*static_cast<MSGS_DlgColorDone*>(parm)); break;
        // The dialog passes itself as owner; the command answers by sending MSG_EntSetColor back
        // to that owner, first for line and then for fill, so the dialog has both colours before
        // the pass returns.
        case MSG_EntPassColors: {
            auto* m = static_cast<MSGS_EntPassColors*>(parm);
            ++passes;
            passId = m->id;
            // With answers false the pass is only counted and its id kept, and the dialog gets no
            // colours from the command.
            if (!answers)
                break;
            MSGS_EntSetColor line{lineColor, COLORSEL_LINE}, fill{fillColor, COLORSEL_FILL};
            m->owner->Msg(MSG_EntSetColor, &line);
            m->owner->Msg(MSG_EntSetColor, &fill);
            break;
        }
        default: break;
        }
        return nullptr;
    }
    bool answers = true;
    // Red bytes 0xAA (170) and 0xBB (187) tell the command's colours apart from the document's and
    // from kStartLine.
    uint32_t lineColor = 0xFF0000AA;
    uint32_t fillColor = 0xFF0000BB;
    std::vector<MSGS_EntSetColor> told;
    std::vector<MSGS_DlgColorDone> done;
    int passes = 0;
    uint32_t passId = 0;
};

// The palette manager with a mapping that shows it was asked.
class MappingPal : public IPaletteMgr {
public:
    explicit MappingPal(IMObject* real) : m_real(real) {}
    // The wrapper owns the reference it was given and releases it when it goes.
    ~MappingPal() override { m_real->Release(); }
    void* Msg(uint32_t id, void* parm) override
    {
        // Only mapping is intercepted: it is recorded and answered with kMapped, and every other
        // message goes to the wrapped manager, so the rest of the palette behaviour is the real
        // one.
        if (id == MSG_PalMapColor) {
            auto* m = static_cast<MSGS_PalMapColor*>(parm);
            maps.push_back(*m);
            return MsgParm(kMapped);
        }
        return m_real->Msg(id, parm);
    }
    static constexpr uint32_t kMapped = 0xFF123456;
    std::vector<MSGS_PalMapColor> maps;

private:
    IMObject* m_real;
};

class ColorAsker : public IMObject {
public:
    struct Result {
        bool hasColor;
        uint32_t pointed;
        uint32_t value;
        void* data;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgColorResult) {
            auto* r = static_cast<MSGS_DlgColorResult*>(parm);
            // pointed is 0 when the dialog reports no colour pointer, so hasColor is what tells
            // "no colour" from a pointed 0.
            results.push_back(Result{r->color != nullptr, r->color ? *r->color : 0, r->value, r->data});
        }
        return nullptr;
    }
    std::vector<Result> results;
};

IMObject* Child(IDialog* owner, uint32_t id)
{
    IMObject* dlg = owner->DlgGetCtl();
    // Null when the dialog has no control or no child has that id.
    return dlg ? static_cast<IMObject*>(dlg->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
}

std::u16string TextOf(IDialog* owner, uint32_t id)
{
    IMObject* edit = Child(owner, id);
    const auto* t = edit ? static_cast<const char16_t*>(edit->Msg(MSG_EditGetText, nullptr)) : nullptr;
    return t ? t : u"<none>";
}

std::u16string Decimal(uint32_t v)
{
    const std::string s = std::to_string(v);
    // The decimal digits are ASCII, so widening each char to char16_t gives the same text.
    return std::u16string(s.begin(), s.end());
}

// "0x" and eight lower-case hexadecimal digits.
std::u16string Hex8(uint32_t v)
{
    std::u16string out = u"0x";
    // Takes nibbles from the top (shift 28) down to 0, always eight digits: 0x30 gives
    // "0x00000030".
    for (int shift = 28; shift >= 0; shift -= 4)
        out += u"0123456789abcdef"[(v >> shift) & 0xF];
    return out;
}

void Click(IMObject* control)
{
    ASSERT_NE(control, nullptr);
    // Press then release at (0, 0), sent straight to the control, so no window system event is
    // involved.
    for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
        MOUSEPKT p{code, 0, 0, 0, control, nullptr, 0, 0, 0};
        control->Msg(MSG_CtlMouse, &p);
    }
}

// Types a text into a field and presses Enter.
void Type(IMObject* edit, const std::u16string& text)
{
    ASSERT_NE(edit, nullptr);
    edit->Msg(MSG_EditSetText, const_cast<char16_t*>(text.c_str()));
    // The text is set first and Enter sent after, so the control acts as if the user committed the
    // typed value.
    edit->Msg(MSG_CtlKey, MsgParm(KEY_ENTER));
}

// Moves a slider to a value and lets it go, as a drag ends.
void Slide(IMObject* slider, uint32_t value, uint32_t notice = MSG_SliderChanged)
{
    ASSERT_NE(slider, nullptr);
    slider->Msg(MSG_SliderSetPos, MsgParm(value));
    // The notice goes where the slider itself would send it, carrying the slider's own id so the
    // dialog knows which channel moved; MSG_SliderTracking stands for a drag still in progress.
    auto* target = static_cast<IMObject*>(slider->Msg(MSG_CtlGetNotify, nullptr));
    ASSERT_NE(target, nullptr);
    MSGS_CtlNotify n{MsgU32(slider->Msg(MSG_DbId, nullptr)), slider, 0};
    target->Msg(notice, &n);
}

} // namespace

class ColorDlgs : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        // A real palette manager is installed only when the slot is empty, so one already set up
        // is kept.
        if (!pgp[hPaletteMgr])
            Install(hPaletteMgr, MakePaletteMgr());
    }
    // Runs queued messages; the selection dialog's results and its end arrive only through this.
    void Deliver() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    void WithDoc() { pgp[hCurDoc] = &doc; }
    void WithCmd() { pgp[hCurCmd] = &cmd; }
    // The palette manager that answers MSG_PalMapColor with its own colour;
    // the run's end releases it with the manager it wraps.
    void WithMappingPal()
    {
        // The wrapper takes over the reference the slot held, and the slot then holds the wrapper.
        pal = new MappingPal(pgp[hPaletteMgr]);
        pgp[hPaletteMgr] = pal;
    }
    // The four channel fields, red, green, blue and alpha.
    std::vector<std::u16string> Channels(IDialog* dlg, const uint32_t (&ids)[4])
    {
        std::vector<std::u16string> out;
        for (uint32_t id : ids)
            out.push_back(TextOf(dlg, id));
        return out;
    }
    std::vector<int32_t> Sliders(IDialog* dlg, const uint32_t (&ids)[4])
    {
        std::vector<int32_t> out;
        for (uint32_t id : ids)
            out.push_back(MsgI32(Child(dlg, id)->Msg(MSG_SliderGetPos, nullptr)));
        return out;
    }
    void EndTool(IDialog* dlg, uint32_t id) { dlg->DlgGetCtl()->Msg(MSG_DlgEnd, MsgParm(id)); }

    // Field ids in red, green, blue, alpha order; 730, the whole colour field, is not among them.
    static constexpr uint32_t kToolEdits[4] = {702, 703, 704, 712};
    // Sliders in the same channel order as kToolEdits, so index 0 is red and index 3 alpha.
    static constexpr uint32_t kSliders[4] = {708, 709, 710, 711};

    FakeDoc doc;
    FakeCmd cmd;
    MappingPal* pal = nullptr;
    ColorAsker asker;
    // Only its address matters: it goes to the selection dialog as the caller's data and must come
    // back unchanged.
    int data = 0;
};

TEST_F(ColorDlgs, TheToolDialogOpensOnceAndIsForgottenWhenItCloses)
{
    EXPECT_EQ(DlgGetCurColorDlg(), nullptr);
    IDialog* dlg = MakeDlgColor();
    ASSERT_NE(dlg, nullptr);
    // A second MakeDlgColor returns the open dialog instead of making another; DlgGetCurColorDlg
    // keeps it until MSG_DlgEnd.
    EXPECT_EQ(MakeDlgColor(), dlg);
    EXPECT_EQ(DlgGetCurColorDlg(), dlg);
    EXPECT_NE(Child(dlg, 701), nullptr);
    EXPECT_EQ(MsgU32(Child(dlg, 708)->Msg(MSG_DbOType, nullptr)), DBOTYPE_SLIDER);
    EndTool(dlg, 0);
    EXPECT_EQ(DlgGetCurColorDlg(), nullptr);
}

TEST_F(ColorDlgs, TheToolDialogStartsFromItsOwnColoursTheDocumentsOrTheCommands)
{
    const struct Case {
        const char* name;
        bool doc, cmd;
        uint32_t line;
        std::vector<std::u16string> fields;
    } cases[] = {
        {"alone: its own line colour", false, false, kStartLine, {u"0", u"0", u"255", u"255"}},
        {"the document's line colour", true, false, 0xFF000011, {u"17", u"0", u"0", u"255"}},
        {"the command's line colour over the document's", true, true, 0xFF0000AA, {u"170", u"0", u"0", u"255"}},
    };
    for (const Case& c : cases) {
        // Each case sets or clears both slots, so no earlier case's document or command stays in
        // place.
        pgp[hCurDoc] = c.doc ? &doc : nullptr;
        pgp[hCurCmd] = c.cmd ? &cmd : nullptr;
        cmd.told.clear();
        doc.asked.clear();
        IDialog* dlg = MakeDlgColor();
        ASSERT_NE(dlg, nullptr) << c.name;
        EXPECT_EQ(Channels(dlg, kToolEdits), c.fields) << c.name;
        EXPECT_EQ(Sliders(dlg, kSliders)[0], int32_t(c.line & 0xFF)) << c.name;
        if (c.doc) {
            // The document is asked for selectors 0 to 4 and 6, in that order; selector 5 is not
            // asked.
            EXPECT_EQ(doc.asked, (std::vector<uint32_t>{0, 1, 2, 3, 4, 6})) << c.name;
        }
        if (c.cmd) {
            // 700 is the id the dialog puts in its MSGS_EntPassColors.
            EXPECT_EQ(cmd.passId, 700u);
            // The command hears the shown colour once the dialog is set up.
            ASSERT_FALSE(cmd.told.empty()) << c.name;
            EXPECT_EQ(cmd.told.back().color, c.line) << c.name;
            EXPECT_EQ(cmd.told.back().selector, COLORSEL_LINE) << c.name;
        }
        EndTool(dlg, 0);
    }
}

TEST_F(ColorDlgs, TheSelectorRadiosShowAndTellTheirColours)
{
    WithDoc();
    WithCmd();
    IDialog* dlg = MakeDlgColor();
    ASSERT_NE(dlg, nullptr);
    const struct Case {
        uint32_t radio;
        int32_t selector;
        uint32_t color;
    } cases[] = {{722, COLORSEL_TEXT, 0xFF000044}, {723, COLORSEL_BACKGROUND, 0xFF000055},
                 {721, COLORSEL_FILL, 0xFF0000BB}, {720, COLORSEL_LINE, 0xFF0000AA}};
    // Text and background show the document's selectors 3 and 4 (0x44, 0x55) because the command
    // answers only line and fill; fill and line show the command's 0xBB and 0xAA.
    for (const Case& c : cases) {
        cmd.told.clear();
        Click(Child(dlg, c.radio));
        ASSERT_FALSE(cmd.told.empty()) << c.radio;
        EXPECT_EQ(cmd.told.back().selector, c.selector) << c.radio;
        EXPECT_EQ(cmd.told.back().color, c.color) << c.radio;
        // The red field shows the low byte of the colour: 0xFF0000AA gives "170".
        EXPECT_EQ(TextOf(dlg, 702), Decimal(c.color & 0xFF)) << c.radio;
    }
    // A colour the command pushes shows when its selector is current, and
    // is not told back.
    cmd.told.clear();
    MSGS_EntSetColor pushed{0xFF00000F, COLORSEL_LINE};
    // Sent straight to the dialog, as the command would push a colour it changed.
    dlg->Msg(MSG_EntSetColor, &pushed);
    EXPECT_EQ(TextOf(dlg, 702), u"15");
    EXPECT_TRUE(cmd.told.empty());
    // Asked again, the command hands its colours once more.
    const int passes = cmd.passes;
    // A null parameter still makes the dialog ask the command again, which pushes its line colour
    // back.
    dlg->Msg(MSG_EntPassColors, nullptr);
    EXPECT_EQ(cmd.passes, passes + 1);
    EXPECT_EQ(TextOf(dlg, 702), u"170");
    EndTool(dlg, 0);
}

TEST_F(ColorDlgs, SlidingAlphaToZeroKeepsOneAndTransparentTellsZero)
{
    WithCmd();
    IDialog* dlg = MakeDlgColor();
    ASSERT_NE(dlg, nullptr);
    Click(Child(dlg, 722));   // "Text"
    cmd.told.clear();
    // While the thumb moves the command hears nothing.
    Slide(Child(dlg, 711), 0, MSG_SliderTracking);
    EXPECT_TRUE(cmd.told.empty());
    EXPECT_EQ(TextOf(dlg, 712), u"1");
    Slide(Child(dlg, 711), 0);
    ASSERT_EQ(cmd.told.size(), 1u);
    // Alpha 0 is kept as 1, and the told colour carries it in its top byte.
    EXPECT_EQ(cmd.told[0].color >> 24, 1u);
    EXPECT_EQ(cmd.told[0].selector, COLORSEL_TEXT);
    EXPECT_EQ(TextOf(dlg, 712), u"1");
    EXPECT_EQ(Sliders(dlg, kSliders)[3], 1);

    // A channel slider builds the colour from all four channels.
    Slide(Child(dlg, 708), 200);
    // Only the red byte changes: 200 is 0xC8, alpha stays 0x01 and green and blue are those of the
    // text colour already shown.
    EXPECT_EQ(cmd.told.back().color, 0x01FFFFC8u);

    // Transparent (713) tells 0 and sets all four fields to 0, alpha included, unlike sliding
    // alpha down.
    Click(Child(dlg, 713));
    EXPECT_EQ(cmd.told.back().color, 0u);
    EXPECT_EQ(Channels(dlg, kToolEdits), (std::vector<std::u16string>{u"0", u"0", u"0", u"0"}));
    EndTool(dlg, 0);
}

TEST_F(ColorDlgs, TheFieldsTakeNumbersAndTheWholeColourAndIgnoreOtherText)
{
    WithCmd();
    IDialog* dlg = MakeDlgColor();
    ASSERT_NE(dlg, nullptr);
    const struct Case {
        const char* name;
        uint32_t field;
        std::u16string typed;
        std::vector<std::u16string> want;
        uint32_t told;
    } cases[] = {
        {"the whole colour", 730, u"0x80ff0000", {u"0", u"0", u"255", u"128"}, 0x80FF0000},
        {"a red channel", 702, u"16", {u"16", u"0", u"255", u"128"}, 0x80FF0010},
        {"alpha 0 is kept as 1", 712, u"0", {u"16", u"0", u"255", u"1"}, 0x01FF0010},
        {"a channel above 255 gives its low byte", 703, u"258", {u"16", u"2", u"255", u"1"}, 0x01FF0210},
        {"a whole colour of 0 is transparent", 730, u"0", {u"0", u"0", u"0", u"0"}, 0},
    };
    // The cases share one dialog and build on each other: after 0x80ff0000, red 16 gives
    // 0x80FF0010; 258 is 0x102, so green gets 2.
    for (const Case& c : cases) {
        cmd.told.clear();
        Type(Child(dlg, c.field), c.typed);
        EXPECT_EQ(Channels(dlg, kToolEdits), c.want) << c.name;
        ASSERT_EQ(cmd.told.size(), 1u) << c.name;
        EXPECT_EQ(cmd.told[0].color, c.told) << c.name;
    }
    // A palette reference typed as the whole colour stays one; the fields
    // show the colour it names.
    cmd.told.clear();
    // A palette reference is told as typed, while the fields show the colour PalResolve gives for
    // it.
    Type(Child(dlg, 730), u"0x160");
    ASSERT_EQ(cmd.told.size(), 1u);
    EXPECT_EQ(cmd.told[0].color, 0x160u);
    const uint32_t named = GPObj<IPaletteMgr>(hPaletteMgr)->PalResolve(0x160);
    EXPECT_EQ(TextOf(dlg, 702), Decimal(named & 0xFF));
    EXPECT_EQ(TextOf(dlg, 712), Decimal(named >> 24));
    EXPECT_EQ(TextOf(dlg, 730), Hex8(named));
    // Text that is no number leaves everything as it was.
    const std::vector<std::u16string> before = Channels(dlg, kToolEdits);
    // Non-numeric text is tried in a channel field, the alpha field and the whole colour field.
    for (uint32_t field : {702u, 712u, 730u}) {
        cmd.told.clear();
        Type(Child(dlg, field), u"red");
        EXPECT_TRUE(cmd.told.empty()) << field;
    }
    // Typing the same reference again must leave the fields as captured before the failed
    // attempts.
    Type(Child(dlg, 730), u"0x160");
    EXPECT_EQ(Channels(dlg, kToolEdits), before);
    EndTool(dlg, 0);
}

TEST_F(ColorDlgs, TheMatchFlagPassesUserColoursThroughThePalette)
{
    WithCmd();
    WithMappingPal();
    IDialog* dlg = MakeDlgColor();
    ASSERT_NE(dlg, nullptr);
    Slide(Child(dlg, 708), 9);
    // Before Match palette is on, slider moves are not mapped.
    EXPECT_TRUE(pal->maps.empty());
    Click(Child(dlg, 707));   // "Match palette" on
    cmd.told.clear();
    Slide(Child(dlg, 708), 10);
    ASSERT_EQ(pal->maps.size(), 1u);
    EXPECT_EQ(pal->maps[0].ref, pal->PalGetCurPage());
    // The line colour 0xFF0000AA with its red byte replaced by 10 is 0xFF00000A, which is handed
    // to mapping with the current page as reference.
    EXPECT_EQ(pal->maps[0].color, (cmd.lineColor & 0xFFFFFF00u) | 10u);
    ASSERT_EQ(cmd.told.size(), 1u);
    EXPECT_EQ(cmd.told[0].color, MappingPal::kMapped);
    Type(Child(dlg, 730), u"0xff00ff00");
    EXPECT_EQ(pal->maps.size(), 2u);
    EXPECT_EQ(cmd.told.back().color, MappingPal::kMapped);
    // A click in the grid takes the palette colour as it is.
    auto* grid = Child(dlg, 701);
    const size_t maps = pal->maps.size();
    // The grid's change is sent to the grid's notify target with 0x137, as the grid itself would
    // report it.
    static_cast<IMObject*>(grid->Msg(MSG_CtlGetNotify, nullptr))->Msg(MSG_ColorCtlChanged, MsgParm(0x137));
    EXPECT_EQ(pal->maps.size(), maps);
    EXPECT_EQ(cmd.told.back().color, 0x137u);
    EndTool(dlg, 0);
}

TEST_F(ColorDlgs, TheToolDialogsEndTellsTheCommandItIsDoneOrTheColour)
{
    WithCmd();
    const struct Case {
        const char* name;
        uint32_t endId;
        bool transparent;
        bool done;
    } cases[] = {
        {"Select", 799, false, true},
        {"closed", 0, false, true},
        {"another control", 705, false, false},
        {"another control after Transparent", 705, true, false},
    };
    for (const Case& c : cases) {
        IDialog* dlg = MakeDlgColor();
        ASSERT_NE(dlg, nullptr);
        if (c.transparent)
            Click(Child(dlg, 713));
        cmd.told.clear();
        cmd.done.clear();
        // 799 is Select and 0 the close box; 705 stands for any other control.
        EndTool(dlg, c.endId);
        EXPECT_EQ(DlgGetCurColorDlg(), nullptr) << c.name;
        if (c.done) {
            ASSERT_EQ(cmd.done.size(), 1u) << c.name;
            EXPECT_EQ(cmd.done[0].id, c.endId) << c.name;
            EXPECT_EQ(cmd.done[0].owner, dlg) << c.name;
            EXPECT_TRUE(cmd.told.empty()) << c.name;
        } else {
            EXPECT_TRUE(cmd.done.empty()) << c.name;
            ASSERT_EQ(cmd.told.size(), 1u) << c.name;
            // Ended by another control, the dialog tells the current colour instead: the command's
            // line colour, or 0 after Transparent.
            EXPECT_EQ(cmd.told[0].color, c.transparent ? 0u : cmd.lineColor) << c.name;
        }
    }
}

TEST_F(ColorDlgs, TheSelectionDialogReportsAGridClickAtOnceAndEnds)
{
    IDialog* dlg = MakeDlgColorSelect(nullptr, &asker, 0x80102030, &data);
    ASSERT_NE(dlg, nullptr);
    // The fields show their channels in hexadecimal.
    EXPECT_EQ(TextOf(dlg, 702), u"0x00000030");
    EXPECT_EQ(TextOf(dlg, 712), u"0x00000080");
    GPObj<IPaletteMgr>(hPaletteMgr)->PalSetCurPage(0x200);
    IMObject* grid = Child(dlg, 701);
    const RECT r = *static_cast<RECT*>(grid->Msg(MSG_CtlGetRect, nullptr));
    MOUSEPKT p{int32_t(MC_LDOWN), r.left + 1, r.top + 1, 0, grid, nullptr, 0, 0, 0};
    // A press alone is enough: the result arrives during the call, before any Deliver, with the
    // current page 0x200.
    grid->Msg(MSG_CtlMouse, &p);
    ASSERT_EQ(asker.results.size(), 1u);
    EXPECT_TRUE(asker.results[0].hasColor);
    EXPECT_EQ(asker.results[0].value, 0x200u);
    EXPECT_EQ(asker.results[0].pointed, 0x200u);
    EXPECT_EQ(asker.results[0].data, &data);
    // A second click before the end arrives reports nothing more.
    grid->Msg(MSG_CtlMouse, &p);
    // After the first report the dialog is ending, so the second press and the queued end add
    // nothing.
    Deliver();
    EXPECT_EQ(asker.results.size(), 1u);
}

TEST_F(ColorDlgs, TheSelectionDialogReportsNoneWhenClosedAndZeroForATransparentSelect)
{
    const struct Case {
        const char* name;
        uint32_t alpha;          // slid before the end; 256: not slid
        uint32_t button;         // 0: the window is closed
        bool hasColor;
        uint32_t value;
    } cases[] = {
        {"closed", 256, 0, false, 0},
        {"alpha slid to 0, then Select", 0, 799, true, 0},
        {"alpha slid to 64, then Select", 64, 799, true, 0x40102030},
        {"Transparent", 256, 713, true, 0},
    };
    for (const Case& c : cases) {
        asker.results.clear();
        IDialog* dlg = MakeDlgColorSelect(nullptr, &asker, 0x80102030, &data);
        ASSERT_NE(dlg, nullptr);
        // An alpha of 256 marks a case that does not slide.
        if (c.alpha <= 255) {
            Slide(Child(dlg, 711), c.alpha);
            // Alpha 0 shows as 1 in the field, yet the case expects Select to report 0.
            EXPECT_EQ(TextOf(dlg, 712), c.alpha ? u"0x00000040" : u"0x00000001") << c.name;
        }
        if (c.button)
            Click(Child(dlg, c.button));
        else
            dlg->DlgGetCtl()->Msg(MSG_CtlReqDlgEnd, nullptr);
        Deliver();
        ASSERT_EQ(asker.results.size(), 1u) << c.name;
        EXPECT_EQ(asker.results[0].hasColor, c.hasColor) << c.name;
        EXPECT_EQ(asker.results[0].value, c.value) << c.name;
        EXPECT_EQ(asker.results[0].data, &data) << c.name;
    }
}

TEST_F(ColorDlgs, TheSelectionDialogsFieldsRebuildTheColour)
{
    IDialog* dlg = MakeDlgColorSelect(nullptr, &asker, 0xFF000000, &data);
    ASSERT_NE(dlg, nullptr);
    Type(Child(dlg, 702), u"0x7f");
    Type(Child(dlg, 704), u"300");
    Type(Child(dlg, 703), u"oops");
    EXPECT_EQ(TextOf(dlg, 702), u"0x0000007f");
    EXPECT_EQ(TextOf(dlg, 704), u"0x0000002c");
    EXPECT_EQ(Sliders(dlg, kSliders), (std::vector<int32_t>{127, 0, 44, 255}));
    Click(Child(dlg, 799));
    Deliver();
    ASSERT_EQ(asker.results.size(), 1u);
    // Alpha 0xFF from the start colour, blue 0x2C (300 keeps its low byte 44), green 0 since
    // "oops" was ignored, red 0x7F.
    EXPECT_EQ(asker.results[0].value, 0xFF2C007Fu);
}
