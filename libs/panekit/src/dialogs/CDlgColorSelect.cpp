/*
 * Runs the colour selection dialog for one asker. MakeDlgColorSelect builds the box, MSG_DlgInit
 * finds the controls and points their notifications at the owner, and Msg sends each control
 * message to its handler. Grid picks, sliders and channel fields all change m_color, and Show
 * splits it into m_ch and writes it back to the fields and sliders. A grid pick or a button
 * release goes through Report, which answers the asker and asks the window to end. OnEnd answers
 * with no colour if nothing was reported, unhooks the controls and releases the owner.
 */
#include "dialogs/CDlgColorSelect.h"

#include <iterator>

#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IColorCtl.h"
#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ISliderCtl.h"

namespace {

// Control ids of the layout; the edit and slider id arrays are indexed by channel, so IndexOf and
// SliderChannel turn a sender's id into that same channel index.
constexpr uint32_t kColorSelGridId = 701;
constexpr uint32_t kColorSelEditIds[kChannels] = {702, 703, 704, 712};
constexpr uint32_t kColorSelSampleId = 705;
constexpr uint32_t kColorSelSliderIds[kChannels] = {708, 709, 710, 711};
constexpr uint32_t kColorSelTransparentId = 713;
constexpr uint32_t kColorSelSelectId = 799;

} // namespace

IDialog* MakeDlgColorSelect(IDocFile*, IMObject* asker, uint32_t color, void* data)
{
    // Null is returned when the box cannot be built; the owner is detached from the ObjRef only
    // after a successful build.
    ObjRef<CDlgColorSelect> owner(new CDlgColorSelect(asker, color, data));
    if (!BuildStdBox(owner.Get(), kLayoutColorSelect))
        return nullptr;
    return owner.Detach();
}

CDlgColorSelect::CDlgColorSelect(IMObject* asker, uint32_t color, void* data)
    : m_asker(asker), m_data(data), m_color(color)
{
}

void* CDlgColorSelect::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_CtlChildDlgDone: return OnChildDone();
    case MSG_ColorCtlChanged: return OnGridPick(MPPTR);
    // Tracking and release are handled alike, so the colour follows the thumb while it is dragged.
    case MSG_SliderTracking:
    case MSG_SliderChanged: return OnSlider(MPPTR);
    case MSG_EditEnter: return OnEnter(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_BtnOwnerDraw: return OnOwnerDraw(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CDlgColorSelect::SetNotifyTargets(IMObject* target)
{
    // The same list hooks the controls at init (target this) and unhooks them at end (null), so a
    // control added here is covered both ways.
    IMObject* const all[] = {m_grid,       m_edits[0],   m_edits[1],   m_edits[2],       m_edits[3],
                             m_sliders[0], m_sliders[1], m_sliders[2], m_sliders[3],     m_sample,
                             m_selectBtn,  m_transparentBtn};
    ::SetNotifyTargets(all, std::size(all), target);
}

void* CDlgColorSelect::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    // Without the dialog control no control is looked up and every control pointer stays null.
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_grid = ColorDlgControl(m_dialog, kColorSelGridId);
    FindChannelControls(m_dialog, kColorSelEditIds, kColorSelSliderIds, m_edits, m_sliders);
    m_sample = ColorDlgControl(m_dialog, kColorSelSampleId);
    m_transparentBtn = ColorDlgControl(m_dialog, kColorSelTransparentId);
    m_selectBtn = ColorDlgControl(m_dialog, kColorSelSelectId);
    // The sliders are set up, and the controls hooked, before Show writes the first colour to
    // them.
    SetChannelSliders(m_sliders);
    SetNotifyTargets(this);
    Show();
    return IM_RTN_NOTHING;
}

void CDlgColorSelect::Show()
{
    // Show always rebuilds m_ch from m_color, so ChannelChanged must store the built colour in
    // m_color first or the edit is lost.
    m_ch = ColorChannels::Of(m_color);
    ShowChannels(m_ch, m_edits, MSG_EditSetHex32, m_sliders);
}

// The alpha, when it is what changed or came from a slider, decides the
// transparent flag, and 0 is kept as 1.
void CDlgColorSelect::ChannelChanged(size_t channel, uint32_t value, bool checkAlpha)
{
    // Only the low 8 bits are kept: 0x1A4 entered in a field becomes 0xA4.
    m_ch.v[channel] = value & 0xFF;
    if (checkAlpha)
        m_transparent = m_ch.KeepAlpha() ? 1 : 0;
    m_color = m_ch.Build();
    Show();
    // After Show the fields, sliders and sample are each told to draw again.
    for (uint32_t i = 0; i < kChannels; ++i) {
        if (m_edits[i])
            m_edits[i]->Msg(MSG_CtlDraw, nullptr);
        if (m_sliders[i])
            m_sliders[i]->Msg(MSG_CtlDraw, nullptr);
    }
    if (m_sample)
        m_sample->Msg(MSG_CtlDraw, nullptr);
}

void* CDlgColorSelect::OnSlider(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    uint32_t pos = 0;
    // An index of kChannels or more means the sender is none of the four sliders.
    const size_t i = SliderChannel(n, kColorSelSliderIds, m_sliders, &pos);
    if (i >= kChannels)
        return IM_RTN_NOTHING;
    ChannelChanged(i, pos, true);
    return IM_RTN_NOTHING;
}

// Text that is no number changes nothing.
void* CDlgColorSelect::OnEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, t);
    IMObject* sender = t ? t->sender : nullptr;
    const size_t i = IndexOf(kColorSelEditIds, SenderId(sender));
    int32_t value = 0;
    // The field's integer is read back from the control; the notify text itself is not parsed
    // here.
    if (i >= kChannels || !MsgBool(sender->Msg(MSG_EditGetInt, &value)))
        return IM_RTN_NOTHING;
    // Only the alpha field sets checkAlpha, so typing red, green or blue leaves m_transparent as
    // it was.
    ChannelChanged(i, uint32_t(value), i == kAlpha);
    return IM_RTN_NOTHING;
}

void* CDlgColorSelect::OnGridPick(MSGP)
{
    // A grid pick clears transparency and is reported at once, which also ends the dialog.
    m_transparent = 0;
    m_color = MsgU32(MPPTR);
    Show();
    Report();
    return IM_RTN_NOTHING;
}

void* CDlgColorSelect::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    // Only the release acts, so one click reports once.
    if (!n || n->down)
        return IM_RTN_NOTHING;
    if (n->id == kColorSelTransparentId) {
        m_ch.v[kAlpha] = 0;
        m_color = 0;
        m_transparent = 1;
        Show();
        Report();
    } else if (n->id == kColorSelSelectId) {
        // With the transparent flag set the colour sent is 0, whatever the channels show.
        if (m_transparent)
            m_color = 0;
        Report();
    }
    return IM_RTN_NOTHING;
}

void* CDlgColorSelect::OnOwnerDraw(MSGP)
{
    MPARMPTR(const MSGS_BtnOwnerDraw*, od);
    // Only the sample button is painted here, from m_color and the alpha held in m_ch.
    if (od && od->id == kColorSelSampleId)
        PaintColorSample(od, m_color, m_ch.v[kAlpha]);
    return IM_RTN_NOTHING;
}

// The end is posted: a second pick before it arrives reports nothing more.
void CDlgColorSelect::Report()
{
    // m_chosen makes Report act once; it is set even without an asker, so OnEnd sends no empty
    // answer.
    if (m_chosen)
        return;
    if (m_asker) {
        // The result carries a pointer to m_color, its value, and the caller's data passed back
        // unchanged.
        MSGS_DlgColorResult r{&m_color, m_color, m_data};
        m_asker->Msg(MSG_DlgColorResult, &r);
    }
    m_chosen = 1;
    RequestEnd();
}

void CDlgColorSelect::RequestEnd()
{
    // The end is only requested here; teardown waits for MSG_DlgEnd in OnEnd.
    if (m_dialog)
        m_dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
}

// The asker's own dialog went away: nobody is left to report to.
void* CDlgColorSelect::OnChildDone()
{
    // With m_asker null, neither Report nor OnEnd sends anything more.
    m_asker = nullptr;
    RequestEnd();
    return IM_RTN_NOTHING;
}

void* CDlgColorSelect::OnEnd()
{
    if (!m_chosen && m_asker) {
        // No colour chosen: the asker hears a null pointer and 0, with its data.
        MSGS_DlgColorResult r{nullptr, 0, m_data};
        m_asker->Msg(MSG_DlgColorResult, &r);
    }
    // The controls and the dialog stop notifying the owner before Release drops its reference.
    SetNotifyTargets(nullptr);
    if (m_dialog)
        m_dialog->Msg(MSG_CtlSetNotify, nullptr);
    Release();
    return IM_RTN_NOTHING;
}
