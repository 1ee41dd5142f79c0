// The print manager and the print dialog it serves: the printer list, the
// status texts, the option buttons bound to the manager's fields and the
// paper choice of the Properties button.
#include "print/CPrintMgrM.h"

#include "hostkit/Utf.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/dialogs/AppDialogs.h"
#include "panekit/controls/IControl.h"
#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ILabelCtl.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/menu/IPopupMenu.h"

namespace {

// Resource ids for the orientation image: Refresh asks the resource manager for kImageLandscape
// when m_orientation is kPrintLandscape, and for kImagePortrait otherwise.
constexpr uint32_t kImagePortrait = 22;
constexpr uint32_t kImageLandscape = 23;
// The id of the paper popup, told back with the choice.
constexpr uint32_t kPaperPopupId = kPrintIdProperties;

// Asks the dialog for its child with this id; Bind and SetLabel skip a null result, so a dialog
// without some control still binds.
IMObject* FindControl(IMObject* dlg, uint32_t id)
{
    return static_cast<IMObject*>(dlg->Msg(MSG_DbFindChildId, MsgParm(id)));
}

// Both orientation buttons are bound to the same m_orientation field, so whichever is pressed
// writes that one value.
void Bind(IMObject* button, int32_t* var)
{
    if (button)
        button->Msg(MSG_BtnBindVar, var);
}

void SetLabel(IMObject* label, const std::u16string& text)
{
    if (label)
        label->Msg(MSG_LabelSetText, const_cast<char16_t*>(text.c_str()));
}

} // namespace

// With a new dialog, this looks up its controls, binds the option buttons, loads the settings and
// fills the printer list once. With null or the same dialog, as OnEditEnter and OnBtnNotify pass,
// it only lifts the copies to one and refreshes.
void* CPrintMgrM::OnBindDialog(MSGP)
{
    MPARMPTR(IMObject*, dlg);
    EnsurePrinters();
    if (dlg && dlg != m_dialog) {
        m_dialog = dlg;
        m_image = FindControl(dlg, kPrintIdImage);
        m_labelStatus = FindControl(dlg, kPrintIdStatus);
        m_labelType = FindControl(dlg, kPrintIdType);
        m_labelWhere = FindControl(dlg, kPrintIdWhere);
        m_labelComment = FindControl(dlg, kPrintIdComment);
        m_printers = FindControl(dlg, kPrintIdPrinters);
        m_copiesField = FindControl(dlg, kPrintIdCopies);
        Bind(FindControl(dlg, kPrintIdPortrait), &m_orientation);
        Bind(FindControl(dlg, kPrintIdLandscape), &m_orientation);
        Bind(FindControl(dlg, kPrintIdAllBlack), &m_allBlack);
        Bind(FindControl(dlg, kPrintIdWhiteBlack), &m_whiteBlack);
        Bind(FindControl(dlg, kPrintIdBackground), &m_background);
        Bind(FindControl(dlg, kPrintIdGrid), &m_grid);
        LoadSettings();
        FillPrinterList();
    } else if (m_copies < 1) {
        m_copies = 1;   // the held settings always ask for one copy at least
    }
    Refresh();
    return IM_RTN_NOTHING;
}

void CPrintMgrM::Refresh()
{
    // The status is read before the dialog check, so it is updated even when no dialog is bound.
    PrinterStatus();
    if (!m_dialog)
        return;
    if (m_image && pgp && pgp[hRscMgr]) {
        const uint32_t id = m_orientation == kPrintLandscape ? kImageLandscape : kImagePortrait;
        m_image->Msg(MSG_BtnSetImage, pgp[hRscMgr]->Msg(MSG_RscPtr, MsgParm(id)));
    }
    if (m_copiesField)
        m_copiesField->Msg(MSG_EditSetInt, MsgParm(uint32_t(m_copies)));
    SetLabel(m_labelStatus, m_status);
    SetLabel(m_labelWhere, m_where);
    SetLabel(m_labelComment, m_comment);
    SetLabel(m_labelType, m_type);
    m_dialog->Msg(MSG_CtlDraw, nullptr);
}

void CPrintMgrM::FillPrinterList()
{
    ReadDestinations();
    if (!m_printers)
        return;
    m_printers->Msg(MSG_TreeClear, nullptr);
    // The names are held in a vector so that each item.text points at a live string while its item
    // is added.
    std::vector<std::u16string> names;
    // With no destinations the list holds kFileEntry alone.
    if (m_dests.empty())
        names.emplace_back(kFileEntry);
    for (const PrintDest& d : m_dests)
        names.push_back(BackendText(d.name));
    for (const std::u16string& name : names) {
        MSGS_TreeItem item{};
        item.text = name.c_str();
        m_printers->Msg(MSG_TreeAddItem, &item);
    }
    // The earlier choice is selected again only when its text is found; a negative index means it
    // is not in the new list.
    const int32_t at = MsgI32(m_printers->Msg(MSG_TreeFindText, const_cast<char16_t*>(m_selected.c_str())));
    if (at >= 0)
        m_printers->Msg(MSG_TreeSetCurSel, MsgParm(uint32_t(at)));
}

void CPrintMgrM::ChoosePrinter(const std::u16string& name)
{
    // m_selected is set before the list is rebuilt so that the rebuild selects the new printer.
    m_selected = name;
    FillPrinterList();
    Refresh();
    // The orientation and copies the user set stay with the new printer; its
    // own paper choice starts at its default.
    m_settingsHeld = false;
    LoadSettings();
}

void* CPrintMgrM::OnTreeSelChanged(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, m);
    // Notifications from any other tree are ignored.
    if (!m || !m_printers || m->sender != m_printers)
        return IM_RTN_NOTHING;
    const auto* text = static_cast<const char16_t*>(m_printers->Msg(MSG_TreeGetItemText, MsgParm(m->value)));
    if (text)
        ChoosePrinter(text);
    return IM_RTN_NOTHING;
}

void* CPrintMgrM::OnEditEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, m);
    if (m && m_copiesField && m->sender == m_copiesField) {
        int32_t n = 0;
        // A text that does not read as a number leaves m_copies unchanged and skips the refresh.
        // An entry of 0 is stored, then OnBindDialog(nullptr) raises it to 1 before the field is
        // redrawn.
        if (!MsgBool(m_copiesField->Msg(MSG_EditGetInt, &n)))
            return IM_RTN_NOTHING;
        m_copies = n;
    }
    OnBindDialog(nullptr);
    return IM_RTN_NOTHING;
}

void* CPrintMgrM::OnBtnNotify(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, m);
    // Only the release of Properties (down false) opens the paper choice; every button notice
    // still refreshes the dialog.
    if (m && m->id == kPrintIdProperties && !m->down)
        ShowPaperChoice(m->control);
    OnBindDialog(nullptr);
    return IM_RTN_NOTHING;
}

void CPrintMgrM::ShowPaperChoice(IMObject* button)
{
    LoadSettings();
    auto* owner = AsView<IControl>(button);
    if (!owner || m_caps.media.empty())
        return;
    // Each paper name ends in a NUL and one more NUL ends the list. The list is kept in a member,
    // so it still exists after this call returns.
    m_paperList.clear();
    for (const PrintMedia& m : m_caps.media) {
        m_paperList += BackendText(m.name);
        m_paperList += u'\0';
    }
    m_paperList += u'\0';
    // The popup opens at the button's bottom-left corner, or at 0,0 when the button gives no
    // rectangle.
    const RECT* r = owner->CtlGetRect();
    MakePopupSelR(kPaperPopupId, this, owner, r ? r->left : 0, r ? r->bottom : 0, m_paperList.c_str(), nullptr,
                  nullptr);
}

void* CPrintMgrM::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, m);
    // The popup's index counts from 1: index 1 picks m_caps.media[0]. Another popup's id, or an
    // index of 0 or past the last paper, changes nothing.
    if (!m || m->id != kPaperPopupId || m->index < 1 || size_t(m->index) > m_caps.media.size())
        return IM_RTN_NOTHING;
    m_media = m_caps.media[size_t(m->index) - 1].name;
    return IM_RTN_NOTHING;
}

IDialog* MakeDlgPrint(IMObject* asker, IMObject* document)
{
    return MakeDlgPrint2(asker, document);
}
