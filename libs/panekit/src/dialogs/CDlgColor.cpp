/*
 * A colour tool dialog that edits one entry of a per-selector colour table and keeps the current
 * command told of it. s_open records the one open owner, and MakeDlgColor returns it instead of
 * building another. On init it reads the palette page and the document's colours, binds the radios
 * to m_selector and the match box to m_match, asks the command for its colours and shows the
 * current one. Each user change takes the same path: set Current() and m_ch, map through the
 * palette when matching is on, Show, TellCommand, then MarkChanged. OnEnd applies transparency,
 * tells the command according to how the dialog ended, and unhooks the controls.
 */
#include "dialogs/CDlgColor.h"

#include <iterator>

#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IColorCtl.h"
#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ISliderCtl.h"

namespace {

constexpr uint32_t kDialogId = 700;
constexpr uint32_t kGridId = 701;
// One edit per channel, in the same order as kSliderIds, so one index names both the field and the
// slider of a channel.
constexpr uint32_t kEditIds[kChannels] = {702, 703, 704, 712};
constexpr uint32_t kSampleId = 705;
constexpr uint32_t kMatchId = 707;
constexpr uint32_t kSliderIds[kChannels] = {708, 709, 710, 711};
constexpr uint32_t kHexEditId = 730;
constexpr uint32_t kTransparentId = 713;
constexpr uint32_t kSelectId = 799;
constexpr uint32_t kRadioIds[4] = {720, 721, 722, 723};
constexpr int32_t kRadioSelectors[4] = {COLORSEL_LINE, COLORSEL_FILL, COLORSEL_TEXT, COLORSEL_BACKGROUND};
// The selectors read from the current document when the dialog opens.
constexpr int32_t kDocSelectors[] = {0, 1, 2, 3, 4, 6};
// The colours a new dialog starts from.
constexpr uint32_t kStartLineFill = 0xFFFF0000;
constexpr uint32_t kStartText = 0xFFFFFFFF;
constexpr uint32_t kStartBackground = 0xFF000000;

// The one open tool dialog; the destructor forgets it.
CDlgColor* s_open = nullptr;

} // namespace

IDialog* MakeDlgColor()
{
    if (s_open)
        return s_open;
    ObjRef<CDlgColor> owner(new CDlgColor());
    if (!BuildStdBox(owner.Get(), kLayoutColor))
        return nullptr;
    return owner.Detach();
}

IDialog* DlgGetCurColorDlg()
{
    return CDlgColor::Open();
}

CDlgColor* CDlgColor::Open()
{
    return s_open;
}

// Selectors 2, 5 and 6 start at 0: none of them can be chosen here, and a
// document that is current gives them its own colours.
CDlgColor::CDlgColor()
{
    // Line and fill start from the same colour.
    m_colors[COLORSEL_LINE] = kStartLineFill;
    m_colors[COLORSEL_FILL] = kStartLineFill;
    m_colors[COLORSEL_TEXT] = kStartText;
    m_colors[COLORSEL_BACKGROUND] = kStartBackground;
    s_open = this;
}

CDlgColor::~CDlgColor()
{
    if (s_open == this)
        s_open = nullptr;
}

void* CDlgColor::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd(MPPTR);
    // Only OnEnd reads this flag. Without it, ending the dialog tells the command nothing.
    case MSG_DlgModal: m_modal = 1; return IM_RTN_NOTHING;
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_EntSetColor: return OnSetColor(MPPTR);
    case MSG_EntPassColors: return OnPassColors();
    case MSG_DlgColorSetKind: return OnSetKind(MPPTR);
    case MSG_ColorCtlChanged: return OnGridPick(MPPTR);
    case MSG_SliderTracking: return OnSlider(MPPTR, true);
    case MSG_SliderChanged: return OnSlider(MPPTR, false);
    case MSG_EditEnter: return OnEnter(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_BtnOwnerDraw: return OnOwnerDraw(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CDlgColor::FindControls()
{
    m_grid = ColorDlgControl(m_dialog, kGridId);
    FindChannelControls(m_dialog, kEditIds, kSliderIds, m_edits, m_sliders);
    m_hexEdit = ColorDlgControl(m_dialog, kHexEditId);
    m_sample = ColorDlgControl(m_dialog, kSampleId);
    m_transparentBtn = ColorDlgControl(m_dialog, kTransparentId);
    m_matchBox = ColorDlgControl(m_dialog, kMatchId);
    for (size_t i = 0; i < std::size(kRadioIds); ++i)
        m_radios[i] = ColorDlgControl(m_dialog, kRadioIds[i]);
}

void* CDlgColor::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    if (auto* pal = GPObj<IPaletteMgr>(hPaletteMgr))
        m_page = pal->PalGetCurPage();
    if (IMObject* doc = pgp[hCurDoc])
        for (int32_t sel : kDocSelectors)
            m_colors[sel] = MsgU32(doc->Msg(MSG_EntGetColor, MsgParm(uint32_t(sel))));
    FindControls();
    for (size_t i = 0; i < std::size(m_radios); ++i) {
        if (!m_radios[i])
            continue;
        // Each radio writes to m_selector and is given its selector as its value.
        m_radios[i]->Msg(MSG_BtnBindVar, &m_selector);
        m_radios[i]->Msg(MSG_BtnSetValue, MsgResult(kRadioSelectors[i]));
    }
    if (m_matchBox)
        m_matchBox->Msg(MSG_BtnBindVar, &m_match);
    SetChannelSliders(m_sliders);
    SetNotifyTargets(this);
    // The command is asked before the first Show. Its colours arrive through MSG_EntSetColor,
    // which shows them as well, and the result is then told back.
    AskCommand();
    Show();
    TellCommand();
    MarkChanged();
    return IM_RTN_NOTHING;
}

void CDlgColor::SetNotifyTargets(IMObject* target)
{
    IMObject* const all[] = {m_grid,       m_edits[0],   m_edits[1],   m_edits[2],      m_edits[3],
                             m_hexEdit,    m_sample,     m_sliders[0], m_sliders[1],    m_sliders[2],
                             m_sliders[3], m_radios[0],  m_radios[1],  m_radios[2],     m_radios[3],
                             m_matchBox,   m_transparentBtn};
    ::SetNotifyTargets(all, std::size(all), target);
}

// A command that answers sends back MSG_EntSetColor for its line and fill.
void CDlgColor::AskCommand()
{
    if (IMObject* cmd = pgp[hCurCmd]) {
        MSGS_EntPassColors m{this, kDialogId};
        cmd->Msg(MSG_EntPassColors, &m);
    }
}

void CDlgColor::Show()
{
    // m_ch is rebuilt from the shown colour, so later edits of single channels start from what is
    // on screen.
    const uint32_t color = ResolveColor(Current());
    m_ch = ColorChannels::Of(color);
    for (uint32_t i = 0; i < kChannels; ++i)
        if (m_edits[i])
            m_edits[i]->Msg(MSG_EditSetInt, MsgParm(m_ch.v[i]));
    if (m_hexEdit)
        m_hexEdit->Msg(MSG_EditSetHex32, MsgParm(color));
    // Drawing is held off while all the sliders move, so the dialog is not redrawn for each one.
    if (m_dialog)
        m_dialog->Msg(MSG_CtlCanDraw, MsgParmBool(false));
    for (uint32_t i = 0; i < kChannels; ++i)
        if (m_sliders[i])
            m_sliders[i]->Msg(MSG_SliderSetPos, MsgParm(m_ch.v[i]));
    if (m_dialog)
        m_dialog->Msg(MSG_CtlCanDraw, MsgParmBool(true));
}

void CDlgColor::TellCommand()
{
    if (IMObject* cmd = pgp[hCurCmd]) {
        MSGS_EntSetColor m{Current(), m_selector};
        cmd->Msg(MSG_CmdSetColor, &m);
    }
}

void CDlgColor::MarkChanged()
{
    if (m_dialog)
        m_dialog->Msg(MSG_CtlChanged, MsgParmBool(true));
}

uint32_t CDlgColor::Matched(uint32_t color)
{
    auto* pal = GPObj<IPaletteMgr>(hPaletteMgr);
    // The colour is mapped only when matching is on and a palette manager exists. Otherwise it
    // passes unchanged.
    return m_match && pal ? pal->PalMapColor(m_page, color) : color;
}

// ---- What the command and the document say ----------------------------------------

void* CDlgColor::OnSetColor(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, m);
    // Selectors outside 0 to kColorSelectors - 1 are dropped.
    if (!m || m->selector < 0 || uint32_t(m->selector) >= kColorSelectors)
        return IM_RTN_NOTHING;
    // Any selector's entry may be set here, yet Show displays only the current selector's colour.
    m_colors[m->selector] = m->color;
    Show();
    return IM_RTN_NOTHING;
}

void* CDlgColor::OnPassColors()
{
    AskCommand();
    return IM_RTN_NOTHING;
}

void* CDlgColor::OnSetKind(MSGP)
{
    MPARMINT(selector);
    if (selector < 0 || uint32_t(selector) >= kColorSelectors)
        return IM_RTN_NOTHING;
    m_selector = selector;
    Show();
    return IM_RTN_NOTHING;
}

// ---- The user's changes ---------------------------------------------------------

void* CDlgColor::OnGridPick(MSGP)
{
    // A colour picked from the grid clears the transparent mark.
    Current() = MsgU32(MPPTR);
    m_transparent = 0;
    Show();
    TellCommand();
    MarkChanged();
    return IM_RTN_NOTHING;
}

// A slid alpha of 0 is kept as 1: only "Transparent" makes the colour 0.
void* CDlgColor::OnSlider(MSGP, bool tracking)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    uint32_t pos = 0;
    const size_t i = SliderChannel(n, kSliderIds, m_sliders, &pos);
    if (i >= kChannels)
        return IM_RTN_NOTHING;
    m_ch.v[i] = pos;
    // Transparency follows KeepAlpha's answer, so a slid alpha never makes the colour 0 by itself.
    m_transparent = m_ch.KeepAlpha() ? 1 : 0;
    Current() = Matched(m_ch.Build());
    Show();
    // While dragging, only the slider, its field and the sample are redrawn, and the command is
    // not told. The final MSG_SliderChanged tells it.
    if (tracking) {
        // Only what the drag changes is drawn again.
        m_sliders[i]->Msg(MSG_CtlChanged, MsgParmBool(true));
        if (m_edits[i])
            m_edits[i]->Msg(MSG_CtlChanged, MsgParmBool(false));
        if (m_sample)
            m_sample->Msg(MSG_CtlChanged, MsgParmBool(true));
        return IM_RTN_NOTHING;
    }
    TellCommand();
    MarkChanged();
    return IM_RTN_NOTHING;
}

// Text that is no number changes nothing. The whole-colour field takes the
// value as typed; the channel fields build the colour from the channels.
void* CDlgColor::OnEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, t);
    IMObject* sender = t ? t->sender : nullptr;
    if (!sender)
        return IM_RTN_NOTHING;
    const uint32_t id = SenderId(sender);
    int32_t value = 0;
    if (!MsgBool(sender->Msg(MSG_EditGetInt, &value)))
        return IM_RTN_NOTHING;
    const size_t i = IndexOf(kEditIds, id);
    // The whole-colour field takes the typed value, alpha included, so 0 is possible there.
    if (id == kHexEditId) {
        m_ch = ColorChannels::Of(uint32_t(value));
        Current() = uint32_t(value);
    } else {
        if (i < kChannels)
            m_ch.v[i] = uint32_t(value) & 0xFF;
        // A typed alpha of 0 marks the colour transparent but is stored as 1. OnEnd later turns
        // the colour into 0.
        if (i == kAlpha)
            m_transparent = m_ch.v[kAlpha] == 0 ? 1 : 0;
        if (m_ch.v[kAlpha] == 0)
            m_ch.v[kAlpha] = 1;
        Current() = m_ch.Build();
    }
    // Palette matching applies to both kinds of field.
    Current() = Matched(Current());
    Show();
    TellCommand();
    MarkChanged();
    return IM_RTN_NOTHING;
}

void* CDlgColor::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    // The match box acts on press as well as release, and its state follows the down flag.
    if (n->id == kMatchId) {
        m_match = n->down;
        Show();
        MarkChanged();
        return IM_RTN_NOTHING;
    }
    // The other buttons act when they are let go.
    if (n->down)
        return IM_RTN_NOTHING;
    if (n->id == kTransparentId) {
        m_ch.v[kAlpha] = 0;
        Current() = 0;
        m_transparent = 1;
        Show();
        TellCommand();
        MarkChanged();
        return IM_RTN_NOTHING;
    }
    const size_t r = IndexOf(kRadioIds, n->id);
    if (r < std::size(kRadioIds)) {
        // The radio is routed through MSG_DlgColorSetKind, so it gets the same range check and
        // Show.
        Msg(MSG_DlgColorSetKind, MsgResult(kRadioSelectors[r]));
        TellCommand();
        MarkChanged();
    }
    return IM_RTN_NOTHING;
}

void* CDlgColor::OnOwnerDraw(MSGP)
{
    MPARMPTR(const MSGS_BtnOwnerDraw*, od);
    if (od && od->id == kSampleId)
        PaintColorSample(od, Current(), m_ch.v[kAlpha]);
    return IM_RTN_NOTHING;
}

// A modal dialog ended by "Select" (799) or by closing its window tells the
// command it is done; an end by any other control hands over the colour.
void* CDlgColor::OnEnd(MSGP)
{
    const uint32_t id = MsgU32(MPPTR);
    // A transparent mark makes the handed-over colour 0, even when alpha was kept as 1 while
    // editing.
    if (m_transparent)
        Current() = 0;
    if (m_modal) {
        // An id of 0 means the window itself was closed.
        if (id == kSelectId || id == 0) {
            if (IMObject* cmd = pgp[hCurCmd]) {
                MSGS_DlgColorDone m{id, this};
                cmd->Msg(MSG_DlgColorDone, &m);
            }
        } else {
            TellCommand();
        }
    }
    // The controls may outlive the owner until the window goes.
    SetNotifyTargets(nullptr);
    for (IMObject* b : m_radios)
        if (b)
            b->Msg(MSG_BtnBindVar, nullptr);
    if (m_matchBox)
        m_matchBox->Msg(MSG_BtnBindVar, nullptr);
    if (m_dialog)
        m_dialog->Msg(MSG_CtlSetNotify, nullptr);
    Release();
    return IM_RTN_NOTHING;
}
