/*
 * Paints the bar entries of one menu set and turns pointer events over them into opening, closing
 * or running menus. Each draw rebuilds m_entryLeft, m_entryWidth and m_entry, and mouse handling
 * hit-tests against what the last draw left there, so a press before the first draw finds no
 * entry. The open drop-down is held in m_popup with one reference: CloseOpenMenu and OpenMenu
 * clear the field before telling the old popup to close, and OnMenuClose covers a popup that
 * closes itself. Capture goes through the window manager while the pointer is on an entry and is
 * released once no entry is hot.
 */
#include "menu/CMenuBar.h"

#include <cstdlib>
#include <string>

#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/TplFields.h"
#include "panekit/menu/IPopupMenu.h"
#include "panekit/render/IDraw.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/WinIds.h"

namespace {

// The style element whose background, border, line and glyph frame the bar.
constexpr uint32_t kBarElement = 4;
constexpr uint32_t kBarLineKind = 2;
// Entry states: plain, under the pointer, its menu open.
constexpr uint32_t kStatePlain = 0;
constexpr uint32_t kStateHot = 1;
constexpr uint32_t kStateOpen = 2;
// The labels are clipped this far inside both ends of the bar.
constexpr int32_t kClipInset = 2;
// An entry's hit span starts this far right of its label's pen.
constexpr int32_t kSpanShift = 2;
// A label's cell reaches this far beyond its text: the style's lead in
// front of the text and as much behind it.
constexpr int32_t kCellPad = 4;

} // namespace

IControl* MakeMenuBar(IControl* parent, uint32_t id, uint32_t set)
{
    if (!parent)
        return nullptr;
    auto* bar = new CMenuBar(parent, id, set);
    // One reference for the caller, one for the parent's tree.
    bar->AddRef();
    return bar;
}

// Reads the id, then the set, as two integers; *cursor moves on only when both parse, so a failed
// parse leaves the caller's cursor where it was.
IMObject* MakeMenuBar(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = parentTop ? *parentTop : nullptr;
    const char16_t* c = cursor ? *cursor : nullptr;
    int32_t id = 0, set = 0;
    if (!parent || !TplInt(&c, &id) || !TplInt(&c, &set))
        return nullptr;
    *cursor = c;
    return new CMenuBar(parent, static_cast<uint32_t>(id), static_cast<uint32_t>(set));
}

CMenuBar::CMenuBar(IMObject* parent, uint32_t id, uint32_t set) : CControl(parent, id), m_set(set)
{
    m_loc = CTRLLOC{};
    m_loc.type = CTRLLOC_TOP;   // size 0: the default strip height
    // The bar's window is kept unreferenced and later published as the menu-bar window and given
    // focus when a popup closes.
    m_barWindow = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
}

CMenuBar::~CMenuBar()
{
    if (m_popup)
        m_popup->Release();
}

void* CMenuBar::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_MENUBAR);
    case MSG_WinFrameTakesMouse: return OnCancelCapture();
    case MSG_WinMgrCloseDropDowns: return OnCloseDropDowns();
    case MSG_CtlLocate: return OnBarLocate(MPPTR);
    case MSG_CtlMouse: return OnBarMouse(MPPTR);
    case MSG_CtlKey: return OnBarKey();
    case MSG_CtlDraw: return OnBarDraw();
    case MSG_CtlMenuClose: return OnMenuClose();
    case MSG_CtlMenuCancel: return OnMenuCancel();
    case MSG_CtlMenuSetOpen: return OnMenuSetOpen(MPPTR);
    case MSG_CtlMenuEnd: return OnMenuEnd();
    }
    return MSGFWDBASE(CControl, MSGID);
}

// ---- Helpers -------------------------------------------------------------------

bool CMenuBar::MenusInUse()
{
    const SESSIONDATA* data = KvSession();
    return !data || data->mainMenu != 0;
}

void CMenuBar::Redraw()
{
    Msg(MSG_CtlChanged, MsgParm(1));
}

void CMenuBar::SetCapture(IMObject* holder)
{
    if (IMObject* wm = pgp[hWinMgr])
        wm->Msg(MSG_WinMgrSetCapture, holder);
}

void CMenuBar::CloseOpenMenu()
{
    if (!m_openMenu || !m_popup)
        return;
    m_popupHasMouse = 0;
    // The field is cleared before the close message, so a popup that answers with MSG_CtlMenuClose
    // finds nothing left to release; the local ObjRef takes over the bar's reference and drops it
    // at scope end.
    ObjRef<IControl> popup(m_popup);
    m_popup = nullptr;
    popup->Msg(MSG_CtlMenuClose, nullptr);
    m_openMenu = 0;
    m_hot = -1;
    Redraw();
    SetCapture(nullptr);
}

void CMenuBar::OpenMenu(int32_t menu)
{
    // Opening needs a hot entry, because the popup's x comes from that entry's span: with
    // m_rect.left 10 and m_entryLeft 6 it opens at x 16, on the bar's bottom edge.
    if (menu == m_openMenu || m_hot < 0 || m_hot >= m_count)
        return;
    m_changed = 1;
    m_popupHasMouse = 0;
    m_openX = m_rect.left + m_entryLeft[m_hot];
    if (m_popup) {
        ObjRef<IControl> old(m_popup);
        m_popup = nullptr;
        old->Msg(MSG_CtlMenuClose, nullptr);
    }
    m_openMenu = menu;
    // Null when the menu has no entries: the bar stays in tracking mode and
    // opens the menus of the entries the pointer crosses.
    m_popup = MakePopupMenuD(this, m_openX, m_rect.bottom, m_set, static_cast<uint32_t>(menu), 0);
}

// ---- Messages ------------------------------------------------------------------

void* CMenuBar::OnCancelCapture()
{
    CloseOpenMenu();
    m_hot = -1;
    Redraw();
    SetCapture(nullptr);
    return IM_RTN_NOTHING;
}

void* CMenuBar::OnCloseDropDowns()
{
    CloseOpenMenu();
    return IM_RTN_NOTHING;
}

void* CMenuBar::OnBarLocate(MSGP)
{
    IMObject* parent = Parent();
    // With no session data the menus count as in use; only a session whose mainMenu is 0 makes the
    // bar unregister from its parent and skip layout.
    if (!MenusInUse()) {
        if (parent)
            parent->Msg(MSG_WinSetMenuBar, nullptr);
        return IM_RTN_NOTHING;
    }
    if (parent)
        parent->Msg(MSG_WinSetMenuBar, this);
    return OnLocate(MPPTR);
}

void* CMenuBar::OnBarKey()
{
    // Keys are not handled; they only cause a repaint.
    Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CMenuBar::OnBarDraw()
{
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    // m_changed is cleared only when a paint actually happens.
    if (!m_shown || !m_laidOut || !MenusInUse() || !style || !draw)
        return IM_RTN_NOTHING;
    m_changed = 0;
    MSGS_UIStyleBeginPaint begin{this, UIE_MENUBAR};
    // The inset the style returns is where the first label's pen starts.
    const int32_t inset = MsgI32(style->Msg(MSG_UIStyleBeginPaint, &begin));
    style->Msg(MSG_UIStylePaintBack, MsgParm(kBarElement));
    draw->DrawSaveRect(m_rect);
    draw->DrawClipPush();
    draw->DrawClipRect(RECT{m_rect.left + kClipInset, m_rect.top, m_rect.right - kClipInset, m_rect.bottom});
    auto* menus = GPObj<IMenuMgr>(hMenuMgr);
    // The records are fetched anew on every paint because the set can be reparsed and replaced
    // between paints.
    m_records = menus ? menus->MenuMgrGetSet(m_set) : nullptr;
    m_count = 0;
    int32_t pen = m_rect.left + inset;
    // The walk stops at the terminator record (menu 0) or at kMaxEntries; records of other menus
    // and the navigation entry get no cell.
    for (MENUITEM* r = m_records; r && r->menu != 0 && m_count < kMaxEntries; ++r) {
        if (r->menu != kMenuBar || r->id == kMenuIdNavigation)
            continue;
        // The hot entry paints as open while any menu is open, otherwise as hot; every other entry
        // paints plain.
        const uint32_t state = m_count != m_hot ? kStatePlain : m_openMenu ? kStateOpen : kStateHot;
        const char16_t* label = r->label ? r->label : u"";
        // Each entry gets a cell of its own at the pen: the style returns
        // its pen to the element's start once an element is painted, so the
        // bar moves the pen itself.
        SIZE size{0, 0};
        draw->DrawTextSize(label, &size);
        RECT cell{pen, m_rect.top, pen + size.cx + kCellPad, m_rect.bottom};
        MSGS_UIStyleSetElement element{UIE_MENUBAR, state, &cell};
        style->Msg(MSG_UIStyleSetElement, &element);
        MSGS_UIStylePaintText text{state, label, 0};
        const int32_t after = MsgI32(style->Msg(MSG_UIStylePaintText, &text));
        style->Msg(MSG_UIStylePaint, MsgParm(state));
        // Spans are stored relative to the bar's left edge: with left 10, inset 4 and pen 14, the
        // first entry gets 14 - 10 - 4 + 2 = 2, and if the style ends its text at 50 the width is
        // 50 - 14 + 1 = 37, so the hit span is 2 up to 39.
        m_entryLeft[m_count] = pen - m_rect.left - inset + kSpanShift;
        m_entryWidth[m_count] = after - pen + 1;
        m_entry[m_count] = r;
        pen = after;
        ++m_count;
    }
    draw->DrawClipPop();
    // Without records the border, line and glyph are not painted.
    if (!m_records)
        return IM_RTN_NOTHING;
    style->Msg(MSG_UIStylePaintBorder, MsgParm(kBarElement));
    MSGS_UIStylePaintLine line{kBarElement, kBarLineKind};
    style->Msg(MSG_UIStylePaintLine, &line);
    style->Msg(MSG_UIStylePaintGlyph, MsgParm(kBarElement));
    return IM_RTN_NOTHING;
}

void* CMenuBar::OnBarMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, p);
    if (!p || !m_shown || !MenusInUse())
        return IM_RTN_NOTHING;
    // A drag of the window by the bar goes on until its release.
    if (m_dragging) {
        DoWinDrag(p);
        return IM_RTN_NOTHING;
    }
    // The popup's messages may release the bar's last outside reference.
    ObjRef<IMObject> self(this);
    AddRef();
    m_changed = 0;
    if (IMObject* wm = pgp[hWinMgr])
        wm->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    pgp[hMenuBarWin] = m_barWindow;
    // All four edges count as inside.
    const bool inside =
        p->x >= m_rect.left && p->x <= m_rect.right && p->y >= m_rect.top && p->y <= m_rect.bottom;
    if (inside)
        MouseOnBar(p);
    else
        MouseBelowBar(p);
    return IM_RTN_NOTHING;
}

void CMenuBar::MouseOnBar(MOUSEPKT* p)
{
    // The pointer has come back from the popup, so the open menu closes before the bar handles the
    // event.
    if (m_popupHasMouse)
        CloseOpenMenu();
    if (p->code == MC_LEAVE || p->code == MC_RUP) {
        SetCapture(nullptr);
        const bool hadHot = m_hot >= 0;
        m_hot = -1;
        CloseOpenMenu();
        if (hadHot)
            Redraw();
        return;
    }
    // A right press acts as a left press; a right release was already handled above like a leave.
    const int32_t code = p->code == MC_RDOWN ? MC_LDOWN : p->code;
    SetCapture(this);
    if (IMObject* docs = pgp[hDocMgr])
        docs->Msg(MSG_DMgrWindowActive, this);
    if (code == MC_LDOWN) {
        m_pressed = 1;
        m_changed = 1;
    } else if (code == MC_LUP) {
        m_pressed = 0;
        m_changed = 1;
    }
    const int32_t d = p->x - m_rect.left;
    int32_t hot = -1;
    // Where spans overlap, the later entry wins.
    for (int32_t i = 0; i < m_count; ++i)
        if (m_entryLeft[i] <= d && d < m_entryLeft[i] + m_entryWidth[i])
            hot = i;
    if (hot != m_hot)
        m_changed = 1;
    m_hot = hot;
    // Off every entry the menu closes, and a left press that the services confirm lies in the
    // bar's rect starts a window drag.
    if (hot < 0) {
        SetCapture(nullptr);
        CloseOpenMenu();
        Redraw();
        IMObject* svc = pgp[hServices];
        MSGS_SvcPtInRect in{p->x, p->y, &m_rect};
        if (code == MC_LDOWN && svc && svc->Msg(MSG_SvcPtInRect, &in)) {
            MOUSEPKT press = *p;
            press.code = MC_LDOWN;
            DoWinDrag(&press);
        }
        return;
    }
    MENUITEM* entry = m_entry[hot];
    // A press while a popup is open only closes it.
    if (code == MC_LDOWN && m_popup) {
        CloseOpenMenu();   // a second click on the bar closes the menu
        return;
    }
    if (code == MC_LDOWN) {
        if (m_openMenu) {
            CloseOpenMenu();
        } else if (entry->item >= 0) {
            if (IMObject* scripts = pgp[hScriptMgr]; scripts && entry->command) {
                std::u16string command(entry->command);
                scripts->Msg(MSG_ScriptRunText, command.data());
            }
        } else {
            OpenMenu(-entry->item);
        }
    }
    // While a menu stays open the bar follows the pointer: moving onto another entry opens that
    // entry's menu, and OpenMenu ignores the menu already open.
    if (m_openMenu && m_hot >= 0)
        OpenMenu(std::abs(m_entry[m_hot]->item));
    if (m_changed)
        Redraw();
}

void CMenuBar::MouseBelowBar(MOUSEPKT* p)
{
    // Only points below the bar go to an open popup; the point is mapped from the bar's client
    // space through the screen into the popup's, and the packet is retargeted at the popup.
    if (m_popup && p->y > m_rect.bottom) {
        tagPOINT pt{p->x, p->y};
        if (IMObject* wm = pgp[hWinMgr]) {
            MSGS_WinMgrMapPoint toScreen{this, &pt};
            wm->Msg(MSG_WinMgrClientToScreen, &toScreen);
            MSGS_WinMgrMapPoint toPopup{m_popup, &pt};
            wm->Msg(MSG_WinMgrScreenToClient, &toPopup);
        }
        Redraw();
        m_popupHasMouse = 1;
        MOUSEPKT moved = *p;
        moved.x = pt.x;
        moved.y = pt.y;
        moved.control = m_popup;
        // The ObjRef adopts this extra reference, so the popup outlives its own mouse handling
        // even if it drops the bar's reference.
        ObjRef<IControl> popup(m_popup);
        m_popup->AddRef();
        popup->Msg(MSG_CtlMouse, &moved);
        return;
    }
    // Elsewhere off the bar the hot entry is cleared and capture is released.
    if (IMObject* wm = pgp[hWinMgr])
        wm->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    SetCapture(nullptr);
    m_hot = -1;
    Redraw();
}

void* CMenuBar::OnMenuClose()
{
    // The popup closed itself: it is forgotten without being told anything.
    if (m_popup)
        m_popup->Release();
    m_popup = nullptr;
    m_openMenu = 0;
    m_hot = -1;
    m_popupHasMouse = 0;
    Redraw();
    SetCapture(nullptr);
    // Focus goes back to the bar's window once the popup is gone.
    if (m_barWindow)
        m_barWindow->Msg(MSG_WinSetFocus, nullptr);
    return IM_RTN_NOTHING;
}

void* CMenuBar::OnMenuCancel()
{
    CloseOpenMenu();
    return IM_RTN_NOTHING;
}

void* CMenuBar::OnMenuSetOpen(MSGP)
{
    MPARMPTR(IControl*, popup);
    // A different popup takes a reference before the old one is released; passing the popup
    // already held changes nothing and adds no reference.
    if (popup && popup != m_popup) {
        popup->AddRef();
        if (m_popup)
            m_popup->Release();
        m_popup = popup;
    }
    return IM_RTN_NOTHING;
}

void* CMenuBar::OnMenuEnd()
{
    CloseOpenMenu();
    return IM_RTN_NOTHING;
}
