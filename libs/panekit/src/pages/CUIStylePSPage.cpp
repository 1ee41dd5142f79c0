/*
 * Builds the UI Style Settings page: the field grid over the style manager's object, plus a style
 * combo and save and restore buttons from its own layout. Activation runs the base fill. The first
 * time, it also points the combo's and buttons' notices at the page and lets the style manager
 * fill the combo. Picking in the combo selects that style by name, and a button notice only marks
 * the page changed.
 */
#include "pages/CUIStylePSPage.h"

#include <new>
#include <string>

#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/pages/FieldGridPages.h"
#include "panekit/style/IUIStyleMgr.h"

IPSPage* MakeUIStylePSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    return new (std::nothrow) CUIStylePSPage(doc, sheet);
}

CUIStylePSPage::CUIStylePSPage(IDocFile* doc, IPSheetCtl* sheet)
    : CFieldGridPage(doc, sheet, Setup{u"UI Style Settings", pgp[hUIStyleMgr], kUIStylePageLayout, false})
{
}

void* CUIStylePSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_PSPageActivate: return OnStyleActivate(MPPTR);
    case MSG_TreeSelChanged: return OnSelChanged(MPPTR);
    case MSG_BtnNotify: return OnButton();
    }
    return MSGFWDBASE(CFieldGridPage, MSGID);
}

// The combo and the buttons are wired on the first activation, when the
// grid is filled too.
void* CUIStylePSPage::OnStyleActivate(MSGP)
{
    // m_combo stays null until an activation finds the combo, so it serves as the first-time
    // marker; while no combo is found, each activation wires the buttons again.
    const bool first = m_combo == nullptr;
    OnActivate(MPPTR);
    if (!first)
        return IM_RTN_NOTHING;
    m_combo = AsView<IControl>(static_cast<IMObject*>(DbFindChildId(UISTYLEPAGE_COMBO_ID)));
    if (m_combo) {
        m_combo->CtlSetNotify(this);
        if (auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr))
            style->UIStyleFillList(m_combo);
    }
    for (uint32_t id : {UISTYLEPAGE_SAVE_ID, UISTYLEPAGE_RESTORE_ID}) {
        if (auto* button = AsView<IControl>(static_cast<IMObject*>(DbFindChildId(id))))
            button->CtlSetNotify(this);
    }
    return IM_RTN_NOTHING;
}

void* CUIStylePSPage::OnSelChanged(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    if (!n || n->id != UISTYLEPAGE_COMBO_ID || !m_combo)
        return IM_RTN_NOTHING;
    // The notice's value names the selected item, and the combo is asked for that item's text.
    const auto* text = static_cast<const char16_t*>(m_combo->Msg(MSG_TreeGetItemText, MsgParm(n->value)));
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (!text || !style)
        return IM_RTN_NOTHING;
    // Selecting repaints every window, which may refill the list the text
    // lives in.
    const std::u16string name(text);
    style->UIStyleSelect(name.c_str());
    return IM_RTN_NOTHING;
}

void* CUIStylePSPage::OnButton()
{
    // The buttons only mark the page changed here.
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}
