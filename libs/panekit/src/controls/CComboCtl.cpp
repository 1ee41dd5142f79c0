/*
 * Builds and runs the combo box: an edit field with a drop button as the combo's child, and a tree
 * list inside a container that has no parent until the drop-down opens. The combo is the notify
 * target of the field, the panel and the list, so their notices come back through its Msg. Tree
 * messages sent to the combo are either handled here or passed on to the list, so callers fill it
 * like a tree control. A button press opens a popup window under the combo, attaches the panel to
 * it and makes it the window manager's popup. A release, Enter, focus loss, hiding or a
 * close-drop-downs message takes it down again.
 */
#include "controls/CComboCtl.h"

#include <utility>

#include "controls/CContainer.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/IContainer.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

namespace {

// The drop-down window slides open and sits above ordinary windows.
constexpr uint32_t kDropAnimation = 5;
constexpr int32_t kDropLevel = 2;

} // namespace

// A null parent or location gives null. The drop height is the popup window's height in pixels.
IComboCtl* MakeComboCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, uint32_t dropHeight)
{
    if (!parent || !loc)
        return nullptr;
    return new CComboCtl(parent, id, *loc, dropHeight);
}

// Reads the id and location, then an integer drop height, from the template. The caller's cursor
// moves on only when all three reads succeed.
IMObject* MakeComboCtl(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    int32_t dropHeight = 0;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplInt(&c, &dropHeight))
        return nullptr;
    *cursor = c;
    return MakeComboCtl(parent, id, &loc, uint32_t(dropHeight));
}

CComboCtl::CComboCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, uint32_t dropHeight)
    : IComboCtl(parent, id), m_dropHeight(dropHeight)
{
    m_loc = loc;
    m_color4 = kBackColor;
    // The field starts as a top strip of kFieldHeight. Each resize of a shown combo then sets the
    // strip to the combo's full height.
    const CTRLLOC fieldLoc{int32_t(CTRLLOC_TOP), 0, 0, 0, 0, kFieldHeight};
    m_field = MakeEditCtl(this, COMBO_FIELD_ID, &fieldLoc, nullptr);
    if (m_field) {
        m_field->CtlSetNotify(this);
        m_field->EditAddButton(COMBO_BUTTON_ID);
    }
    // The panel is made with no parent, so it is outside the tree while the drop-down is closed.
    // The combo holds it and releases it in its destructor.
    m_panel = new CContainer(nullptr, COMBO_PANEL_ID);
    m_panel->CtlSetNotify(this);
    // A null image with the styled flag means the style manager paints the panel.
    m_panel->Msg(MSG_CtlUseStyledBack, nullptr);
    const CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    // The list fills the whole panel.
    m_list = MakeTreeList2(m_panel, COMBO_LIST_ID, &fill);
    if (m_list) {
        m_list->CtlSetNotify(this);
        m_list->Msg(MSG_CtlUseUIStyle, nullptr);
    }
}

CComboCtl::~CComboCtl()
{
    // With m_closing set, CloseDropDown leaves the field alone. The field is a child, so the tree
    // releases it, not the combo.
    m_closing = true;
    // A null capture target clears any mouse capture the window manager holds.
    if (IMObject* mgr = WinMgr())
        mgr->Msg(MSG_WinMgrSetCapture, nullptr);
    CloseDropDown();
    // The list tells the combo it goes while the panel is released; the
    // combo is closed by then and only forgets them.
    if (IControl* panel = std::exchange(m_panel, nullptr))
        panel->Release();
    m_list = nullptr;
}

void* CComboCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_COMBO);
    case MSG_CtlResize: return OnComboResize(MPPTR);
    // Keys are answered false here, so the base handler's Esc action never runs for a combo.
    case MSG_CtlKey: return IM_RTN_FALSE;
    case MSG_CtlDraw: return OnComboDraw();
    case MSG_CtlShow: return OnComboShow(MPPTR);
    case MSG_WinMgrCloseDropDowns: return OnCloseDropDown();
    case MSG_TreeClear: return OnClear();
    case MSG_TreeAddItem: return OnAddItem(MPPTR);
    case MSG_TreeSetCurSel: return OnSetCurSel(MPPTR);
    case MSG_TreeSelChanged: return OnListSelChanged(MPPTR);
    case MSG_TreeGone: return OnListGone();
    case MSG_EditGetText: return m_field ? m_field->Msg(MSG_EditGetText, nullptr) : nullptr;
    case MSG_EditEnter: return OnFieldEnter(MPPTR);
    // The pointer parameter is turned into a bool: any non-null value makes the field editable.
    case MSG_EditSetEditable: return m_field ? m_field->Msg(MSG_EditSetEditable, MsgParmBool(MPPTR != nullptr)) : nullptr;
    case MSG_EditFocusLost: return OnCloseDropDown();
    case MSG_BtnNotify: return OnDropButton(MPPTR);
    }
    // Tree-class messages with no case above go to the list; control and database messages go to
    // the base; all others are ignored.
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_TREE)
        return ToList(MSGID, MPPTR);
    if (cls == MSGC_CTL || cls == MSGC_DBOBJ)
        return MSGFWDBASE(IComboCtl, MSGID);
    return IM_RTN_IGNORED;
}

void* CComboCtl::ToList(uint32_t id, void* parm)
{
    // Answers null once the list has gone (see OnListGone).
    return m_list ? m_list->Msg(id, parm) : nullptr;
}

void CComboCtl::SetFieldText(const char16_t* text)
{
    // A null text clears the field.
    if (m_field)
        m_field->EditSetText(text ? text : u"");
}

void CComboCtl::ShowButtonReleased()
{
    // Puts the field's drop button back in its up state.
    if (m_field)
        m_field->Msg(MSG_BtnSetState, MsgParmBool(false));
}

// ---- Layout and drawing ---------------------------------------------------------

void* CComboCtl::OnComboResize(MSGP)
{
    // A hidden combo is not laid out, and m_laidOut keeps its old value.
    if (!m_shown)
        return IM_RTN_NOTHING;
    if (Parent())
        m_draw = static_cast<IMObject*>(Parent()->Msg(MSG_CtlGetDraw, nullptr));
    // The base locate places the combo in the area and sets m_childArea to the combo's rect.
    Msg(MSG_CtlLocate, MPPTR);
    if (m_field) {
        // The field takes the whole combo height. The area is a copy because a top strip moves the
        // top edge of the rect it is given. Example: combo top 10, bottom 34 gives a field 24
        // high, and the copy's top becomes 35.
        const CTRLLOC fieldLoc{int32_t(CTRLLOC_TOP), 0, 0, 0, 0, m_rect.bottom - m_rect.top};
        m_field->CtlSetLoc(&fieldLoc);
        RECT area = m_childArea;
        m_field->CtlResize(&area);
    }
    m_laidOut = 1;
    return IM_RTN_NOTHING;
}

void* CComboCtl::OnComboDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    // The combo paints nothing itself: the style manager paints its children inside its rect.
    if (IMObject* style = pgp[hUIStyleMgr]) {
        MSGS_UIStyleRect m{this, &m_rect};
        style->Msg(MSG_UIStylePaintChildren, &m);
    }
    return IM_RTN_NOTHING;
}

void* CComboCtl::OnComboShow(MSGP)
{
    MPARMBOOL(show);
    // The base runs first, so m_shown and the children are updated before the drop-down is
    // handled.
    MSGFWDBASE(IComboCtl, MSG_CtlShow);
    if (!show) {
        CloseDropDown();
        return IM_RTN_NOTHING;
    }
    // An open drop-down is made the window manager's popup again and shown.
    if (m_open && m_popup) {
        if (IMObject* mgr = WinMgr())
            mgr->Msg(MSG_WinMgrSetPopup, static_cast<IMObject*>(m_popup));
        m_popup->WinShow();
    }
    return IM_RTN_NOTHING;
}

// ---- The tree protocol ------------------------------------------------------------

void* CComboCtl::OnClear()
{
    // With the count reset, the next item added shows in the field again.
    m_count = 0;
    ToList(MSG_TreeClear, nullptr);
    SetFieldText(u"");
    Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

// The field shows the first item added, though nothing is selected.
void* CComboCtl::OnAddItem(MSGP)
{
    MPARMPTR(const MSGS_TreeItem*, item);
    if (!item)
        return IM_RTN_NOTHING;
    // Post-increment: the first item sees 0, so it fills the field, and m_count becomes 1.
    if (m_count++ == 0)
        SetFieldText(item->text);
    ToList(MSG_TreeAddItem, MPPTR);
    return IM_RTN_NOTHING;
}

void* CComboCtl::OnSetCurSel(MSGP)
{
    ToList(MSG_TreeSetCurSel, MPPTR);
    // The parameter is an item index. The list's text for it fills the field, and a null text
    // clears the field.
    SetFieldText(static_cast<const char16_t*>(ToList(MSG_TreeGetItemText, MPPTR)));
    ShowButtonReleased();
    Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CComboCtl::OnListSelChanged(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    const uint32_t index = n->value;
    SetFieldText(static_cast<const char16_t*>(ToList(MSG_TreeGetItemText, MsgParm(index))));
    if (m_notify) {
        // The owner gets the combo's id with the list and the index, not the list's own id.
        MSGS_CtlNotify out{m_id, m_list, index};
        m_notify->Msg(MSG_TreeSelChanged, &out);
    }
    // Losing the focus closes the drop-down.
    if (m_field)
        m_field->Msg(MSG_CtlKillFocus, nullptr);
    return IM_RTN_NOTHING;
}

// The popup window went with the panel in it (another popup took its place
// or the window manager closed it): the combo forgets what is gone.
void* CComboCtl::OnListGone()
{
    // While closed, the panel is not in a popup, so the pointers are kept.
    if (!m_open)
        return IM_RTN_NOTHING;
    m_list = nullptr;
    m_panel = nullptr;
    m_popup = nullptr;
    m_open = false;
    pgp[hWinSys111] = nullptr;
    return IM_RTN_NOTHING;
}

void* CComboCtl::OnFieldEnter(MSGP)
{
    // The drop-down closes before the owner hears of Enter.
    CloseDropDown();
    if (m_notify)
        m_notify->Msg(MSG_EditEnter, MPPTR);
    return IM_RTN_NOTHING;
}

// ---- The drop-down -----------------------------------------------------------------

void* CComboCtl::OnDropButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    const bool down = n->down != 0;
    // A notice from another button, or one whose state matches m_open (such as a press while
    // open), closes the drop-down. Example: a press while closed passes; a release while open
    // passes and closes by the button.
    if (n->id != COMBO_BUTTON_ID || down == m_open) {
        CloseDropDown();
        return IM_RTN_NOTHING;
    }
    // The owner is told before the drop-down opens or closes by the button, with the list as the
    // parameter.
    if (m_notify)
        m_notify->Msg(MSG_TreeDropDown, m_list);
    // m_open is set before Open, whose failure paths set it back to false.
    m_open = down;
    if (m_open)
        Open();
    else
        CloseByButton();
    return IM_RTN_NOTHING;
}

void CComboCtl::Open()
{
    auto* mgr = GPObj<IWinMgr>(hWinMgr);
    // Needs the panel, the window manager and a window holding the combo. Otherwise the combo
    // stays closed.
    if (!m_panel || !mgr || !Msg(MSG_CtlWindow, nullptr)) {
        m_open = false;
        return;
    }
    // The popup's corner is the combo's bottom-left corner in screen coordinates. Its width is
    // right − left + 1: left 100 and right 299 give 200.
    tagPOINT corner{m_rect.left, m_rect.bottom};
    mgr->WinMgrClientToScreen(this, &corner);
    m_popup = MakeWindow(WT_POPUP, AsView<IControl>(pgp[hMouseWin]), corner.x, corner.y,
                         m_rect.right - m_rect.left + 1, int32_t(m_dropHeight), false, false);
    if (!m_popup) {
        m_open = false;
        return;
    }
    m_popup->Msg(MSG_WinSetAnimation, MsgParm(kDropAnimation));
    // The panel is attached and shown before the window is raised, registered as the popup and
    // shown.
    m_panel->Msg(MSG_CtlAttach, m_popup);
    m_panel->CtlShow(true);
    m_popup->WinSetLevel(kDropLevel);
    mgr->Msg(MSG_WinMgrSetPopup, static_cast<IMObject*>(m_popup));
    m_popup->WinShow();
    m_popup->WinRebuild();
}

void CComboCtl::CloseByButton()
{
    // The panel is detached before the popup is cancelled and closed, so the panel outlives its
    // window. m_open is already false when this runs, and the button is already up.
    if (m_panel) {
        m_panel->CtlShow(false);
        m_panel->Msg(MSG_CtlDetach, nullptr);
    }
    if (IMObject* mgr = WinMgr())
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    if (IWindow* popup = std::exchange(m_popup, nullptr))
        popup->WinClose();
}

void* CComboCtl::OnCloseDropDown()
{
    CloseDropDown();
    return IM_RTN_NOTHING;
}

void CComboCtl::CloseDropDown()
{
    // Does nothing when closed, so repeated close requests (Enter, then focus loss) do nothing
    // more.
    if (!m_open)
        return;
    m_open = false;
    if (m_panel) {
        m_panel->CtlShow(false);
        // The panel leaves the popup's tree before the window closes.
        m_panel->Msg(MSG_DbRemove, nullptr);
    }
    // m_popup is cleared before WinClose, so any message WinClose sends back finds no popup.
    if (IWindow* popup = std::exchange(m_popup, nullptr))
        popup->WinClose();
    if (IMObject* mgr = WinMgr())
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    // Skipped in the destructor, where the field may already be going.
    if (!m_closing) {
        ShowButtonReleased();
        if (m_field)
            m_field->Msg(MSG_CtlDraw, nullptr);
    }
}
