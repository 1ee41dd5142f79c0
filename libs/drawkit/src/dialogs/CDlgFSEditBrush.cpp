/*
 * Edits a brush style's pattern bits through a bit control placed in the settings slot. The
 * constructor keeps a copy of the pattern as it was when the editor opened, and a press of the
 * fourth button writes that copy back into the record, then refills and redraws.
 */
#include "dialogs/CDlgFSEditBrush.h"

#include <drawkit.h>

#include <cstring>

#include "dialogs/SelectDlgMake.h"

namespace {

// The colours the sample asks a style for: the clear cells' and the fill's.
constexpr uint32_t kClearColorSel = 4;
constexpr uint32_t kFillColorSel = 1;

} // namespace

IDialog* MakeDlgFSEditBrush(IMObject* owner, IFStyleIB* style)
{
    if (!style || style->FStyleGetKind() != FSTYLE_BRUSH)
        return nullptr;
    return MakeSelectDlg<CDlgFSEditBrush>(CDlgFSEditBrush::kLayout, owner, style);
}

CDlgFSEditBrush::CDlgFSEditBrush(IMObject* owner, IFStyleIB* style) : CDlgFSEdit(owner, style)
{
    // With no record the saved copy stays all zero, and the button does nothing, since it also
    // needs a pattern.
    if (const uint8_t* pattern = Pattern())
        std::memcpy(m_saved, pattern, sizeof m_saved);
}

uint8_t* CDlgFSEditBrush::Pattern() const
{
    auto* rec = static_cast<FSTYLEREC_PATTERN*>(Record());
    return rec ? rec->pattern : nullptr;
}

void* CDlgFSEditBrush::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_BtnNotify: return OnButton(MPPTR);
    }
    return IM_RTN_NULL;
}

void CDlgFSEditBrush::FillOwn()
{
    IMObject* bits = Settings();
    if (!bits || !Pattern())
        return;
    // The control is given the record's own pattern, 8 wide and kFStylePatternRows high, with the
    // two colours that the style's sample reports.
    MSGS_GCtlSetBits m{Pattern(), 8, kFStylePatternRows,
                       MsgU32(Style()->Msg(MSG_GCtlSampleColor, MsgParm(kClearColorSel))),
                       MsgU32(Style()->Msg(MSG_GCtlSampleColor, MsgParm(kFillColorSel)))};
    bits->Msg(MSG_GCtlSetBits, &m);
    bits->Msg(MSG_CtlSetNotify, this);
}

// On the press; a name typed meanwhile is kept.
void* CDlgFSEditBrush::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n || n->id != kFourthId || !n->down || !Pattern())
        return IM_RTN_NOTHING;
    // The whole saved pattern replaces the record's, and only then is the bit control filled and
    // redrawn.
    std::memcpy(Pattern(), m_saved, sizeof m_saved);
    Fill();
    RedrawSample();
    MsgTo(Settings(), MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}
