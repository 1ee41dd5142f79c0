/*
 * Line and fill style choosers share one class driven by a SampleSelectKind. Fill asks the
 * document to enumerate its styles, with the dialog as callback. Each item message adds one sample
 * to the strip, and then the current style is selected. A click answers with the style's name and
 * id and requests the end.
 */
#include "dialogs/CDlgSampleSelect.h"

#include <drawkit.h>

#include "dialogs/SelectDlgMake.h"

namespace {

// Line styles use 220 by 24 cells and ask for the current style with no id. Fill styles keep the
// strip's cell size and ask through MSG_IndexGet with the caller's id.
constexpr SampleSelectKind kLStyleSamples{147,          MSG_LStyleEnum, MSG_LStyleEnumItem, MSG_LStyleSelected, 220, 24,
                                          MSG_LStyleGetCur, false};
constexpr SampleSelectKind kFStyleSamples{144, MSG_FStyleEnum, MSG_FStyleEnumItem, MSG_FStyleSelected, 0, 0,
                                          MSG_IndexGet, true};

} // namespace

IDialog* MakeDlgLStyleSelect2(IDocFile* doc, IMObject* asker, unsigned int curId, void* data)
{
    return MakeSelectDlg<CDlgSampleSelect>(kLStyleSamples.layout, kLStyleSamples, doc, asker, curId, data);
}

IDialog* MakeDlgFStyleSelect2(IDocFile* doc, IMObject* asker, unsigned int curId, void* data)
{
    return MakeSelectDlg<CDlgSampleSelect>(kFStyleSamples.layout, kFStyleSamples, doc, asker, curId, data);
}

// m_kind is a reference; the two kinds above have static storage, so they outlive every dialog.
CDlgSampleSelect::CDlgSampleSelect(const SampleSelectKind& kind, IDocFile* doc, IMObject* asker, uint32_t curId,
                                   void* data)
    : CDlgSelect(doc, asker, curId, data, kThumbsId, kind.resultMsg), m_kind(kind)
{
}

void* CDlgSampleSelect::OnOther(MSGDISPATCH)
{
    if (MSGID == MSG_GCtlItemPicked)
        return OnPicked(MPPTR);
    // Each style the document enumerates arrives as itemMsg and is added in enumeration order.
    if (MSGID == m_kind.itemMsg) {
        MsgTo(List(), MSG_GCtlAddItem, MPPTR);
        return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}

// An id that names nothing chooses nothing.
void CDlgSampleSelect::Fill()
{
    if (m_kind.cellW > 0) {
        MSGS_GCtlSetCellSize size{m_kind.cellW, m_kind.cellH};
        List()->Msg(MSG_GCtlSetCellSize, &size);
    }
    // The strip is filled first, so the style selected next is already among its items.
    MsgTo(DocObj(), m_kind.enumMsg, this);
    void* current = MsgTo(DocObj(), m_kind.currentMsg, m_kind.byId ? MsgParm(CurId()) : nullptr);
    List()->Msg(MSG_GCtlSetSel, current);
}

// The strip is told nothing more: a second click before the posted end
// arrives is not a second choice.
void* CDlgSampleSelect::OnPicked(MSGP)
{
    auto* style = static_cast<IMObject*>(MPPTR);
    if (!style || Answered())
        return IM_RTN_NOTHING;
    List()->Msg(MSG_CtlSetNotify, nullptr);
    auto* name = static_cast<IStr*>(style->Msg(MSG_EntItemName, nullptr));
    // A style without a name answers an empty text rather than null, because a null name is the
    // no-choice answer.
    Answer(name ? name->StrText() : u"", MsgU32(style->Msg(MSG_DbId, nullptr)));
    RequestEnd();
    return IM_RTN_NOTHING;
}
