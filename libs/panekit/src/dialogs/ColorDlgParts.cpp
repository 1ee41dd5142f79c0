/*
 * Shared helpers for the colour dialogs. They split a packed colour into four channel bytes and
 * join them back, tint channel sliders and set notify targets, fill channel edits and sliders,
 * paint a sample swatch and map a slider notice to its channel. Colours pass through the palette
 * manager before they are split, so a palette value becomes a real colour first. Controls are
 * found by id in the dialog and kept in arrays indexed by channel, which the show and slider
 * helpers then walk.
 */
#include "dialogs/ColorDlgParts.h"

#include "panekit/controls/ISliderCtl.h"
#include "panekit/render/IDraw.h"

namespace {

constexpr uint32_t kByte = 0xFF;
// The thumbs show which channel each slider moves.
constexpr uint32_t kSliderColors[kChannels] = {0xD01010B0, 0xD020B020, 0xD0D02020, 0xD0706060};

constexpr uint32_t kSampleBack = 0xFF000000;
constexpr uint32_t kSampleInset = 0xFF8AA7C6;
constexpr uint32_t kSampleLine1 = 0xFF0000FF;
constexpr uint32_t kSampleLine2 = 0xFFFF0000;
constexpr uint32_t kSampleLine3 = 0xFF00FF00;
constexpr uint32_t kSampleText = 0xFFFFFFFF;
constexpr int32_t kSampleFontSize = 24;
constexpr int32_t kSampleTextLeft = 36;
constexpr int32_t kSampleTextUp = 8;
constexpr uint32_t kOpaque = 255;

void Line(IMObject* draw, uint32_t color, int32_t x1, int32_t x2, int32_t y)
{
    draw->Msg(MSG_DrawSetLineColor, MsgParm(color));
    MSGS_DrawLine l{x1, y, x2, y};
    draw->Msg(MSG_DrawLine, &l);
}

void Fill(IMObject* draw, uint32_t color, RECT r)
{
    draw->Msg(MSG_DrawSetFillColor, MsgParm(color));
    draw->Msg(MSG_DrawFillRect, &r);
}

} // namespace

uint32_t ResolveColor(uint32_t value)
{
    auto* pal = GPObj<IPaletteMgr>(hPaletteMgr);
    // Without a palette manager the value is used as it stands.
    return pal ? pal->PalResolve(value) : value;
}

ColorChannels ColorChannels::Of(uint32_t value)
{
    const uint32_t c = ResolveColor(value);
    ColorChannels ch;
    // Red is the low byte and alpha the high one: 0x80FF0000 gives red 0, green 0, blue 255 and
    // alpha 128.
    ch.v[kRed] = c & kByte;
    ch.v[kGreen] = (c >> 8) & kByte;
    ch.v[kBlue] = (c >> 16) & kByte;
    ch.v[kAlpha] = (c >> 24) & kByte;
    return ch;
}

uint32_t ColorChannels::Build() const
{
    // Each channel is masked to a byte first, so an out-of-range value such as 300 keeps only its
    // low byte, 44, and does not spill into the next channel.
    return ((v[kAlpha] & kByte) << 24) | ((v[kBlue] & kByte) << 16) | ((v[kGreen] & kByte) << 8) |
           (v[kRed] & kByte);
}

bool ColorChannels::KeepAlpha()
{
    // A zero alpha is raised to 1 and true is returned; any other alpha is left as it is and false
    // is returned.
    if (v[kAlpha] != 0)
        return false;
    v[kAlpha] = 1;
    return true;
}

void SetChannelSliders(IMObject* const* sliders)
{
    // sliders must hold kChannels entries; null entries are skipped.
    for (uint32_t i = 0; i < kChannels; ++i)
        if (sliders[i])
            sliders[i]->Msg(MSG_SliderSetColor, MsgParm(kSliderColors[i]));
}

void SetNotifyTargets(IMObject* const* controls, size_t count, IMObject* owner)
{
    for (size_t i = 0; i < count; ++i)
        if (controls[i])
            controls[i]->Msg(MSG_CtlSetNotify, owner);
}

void PaintColorSample(const MSGS_BtnOwnerDraw* od, uint32_t color, uint32_t alpha)
{
    if (!od || !od->draw || !od->rect)
        return;
    IMObject* draw = od->draw;
    const RECT r = *od->rect;
    // A quarter of the width and of the height: a 100 by 60 rect gives dx 25 and dy 15.
    const int32_t dx = (r.right - r.left) >> 2;
    const int32_t dy = (r.bottom - r.top) >> 2;
    Fill(draw, kSampleBack, r);
    Fill(draw, kSampleInset, RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy});
    // Three full-width lines are drawn across the backdrop, at a quarter, three quarters and half
    // of the height.
    Line(draw, kSampleLine1, r.left, r.right, r.top + dy);
    Line(draw, kSampleLine3, r.left, r.right, r.top + 3 * dy);
    Line(draw, kSampleLine2, r.left, r.right, r.top + 2 * dy);
    MSGS_DrawSetFont font{u"", kSampleFontSize, 0, 0, 0};
    draw->Msg(MSG_DrawSetFont, &font);
    draw->Msg(MSG_DrawSetTextColor, MsgParm(kSampleText));
    // The text starts 36 right of the left edge, at a y that is 8 above the bottom.
    MSGS_DrawText text{r.left + kSampleTextLeft, r.bottom - kSampleTextUp, u"Text"};
    draw->Msg(MSG_DrawText, &text);
    RECT over = r;
    // A colour that is not fully opaque covers only the left half, with the right edge pulled in
    // by 2*dx (50 for a width of 100), so the right half of the pattern stays uncovered. An opaque
    // colour covers the whole rect.
    if (alpha != kOpaque)
        over.right -= 2 * dx;
    // The colour is painted last, on top of the pattern.
    Fill(draw, color, over);
}

IMObject* ColorDlgControl(IMObject* dialog, uint32_t id)
{
    return dialog ? static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
}

uint32_t SenderId(IMObject* sender)
{
    // A null sender gives id 0.
    return sender ? MsgU32(sender->Msg(MSG_DbId, nullptr)) : 0;
}

void FindChannelControls(IMObject* dialog, const uint32_t (&editIds)[kChannels],
                         const uint32_t (&sliderIds)[kChannels], IMObject** edits, IMObject** sliders)
{
    for (uint32_t i = 0; i < kChannels; ++i) {
        edits[i] = ColorDlgControl(dialog, editIds[i]);
        sliders[i] = ColorDlgControl(dialog, sliderIds[i]);
    }
}

void ShowChannels(const ColorChannels& ch, IMObject* const* edits, uint32_t editMsg, IMObject* const* sliders)
{
    for (uint32_t i = 0; i < kChannels; ++i) {
        if (edits[i])
            edits[i]->Msg(editMsg, MsgParm(ch.v[i]));
        if (sliders[i])
            sliders[i]->Msg(MSG_SliderSetPos, MsgParm(ch.v[i]));
    }
}

size_t SliderChannel(const MSGS_CtlNotify* n, const uint32_t (&sliderIds)[kChannels], IMObject* const* sliders,
                     uint32_t* pos)
{
    // A null notice gives kChannels at once; the check below then rejects any index at or past
    // kChannels.
    const size_t i = n ? IndexOf(sliderIds, n->id) : size_t(kChannels);
    // kChannels means no channel. *pos is written only when a slider that exists matched the id.
    if (i >= kChannels || !sliders[i])
        return kChannels;
    *pos = MsgU32(sliders[i]->Msg(MSG_SliderGetPos, nullptr));
    return i;
}
