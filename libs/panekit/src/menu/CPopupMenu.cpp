/*
 * Shared machinery of the popup menus: collecting one menu's records from the menu manager's set,
 * measuring and painting rows, and moving chosen entries, cancels and ends along the owner chain.
 * A popup fills m_entries with Collect before MeasureRows sizes rows from them. RowAt and RowRect
 * then map between pixels and row indices with the same m_rowHeight. A menu closes in a set order:
 * BeginClose drops modality, marks m_closing and closes the submenu, and then CloseWindowNow
 * cancels the popups and closes its own window.
 */
#include "menu/CPopupMenu.h"

#include <algorithm>

#include "basekit/queue/IMsgQueue.h"
#include "basekit/rsc/IRscMgr.h"
#include "basekit/scripts/IScriptMgr.h"
#include "menu/CPopupKit.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

CPopupMenu::CPopupMenu(IMObject* owner, uint32_t set, uint32_t menu, uint32_t depth)
    : CPopupCtl(nullptr, kPopupMenuId), m_owner(owner), m_set(set), m_menu(menu), m_depth(depth)
{
}

CPopupMenu::~CPopupMenu()
{
    // Only the held reference is dropped here; the destructor sends the child no close message.
    if (m_child)
        m_child->Release();
    m_child = nullptr;
}

bool CPopupMenu::Collect(bool withNavigation)
{
    auto* menus = GPObj<IMenuMgr>(hMenuMgr);
    const MENUITEM* e = menus ? menus->MenuMgrGetSet(m_set) : nullptr;
    if (!e)
        return false;
    // The set is a run of records ended by one whose menu is 0, and records of other menus are
    // skipped. With 70 matching records, for example, the first 64 are kept and the loop stops.
    for (; e->menu != 0; ++e) {
        if (uint32_t(e->menu) != m_menu || (!withNavigation && e->id == kMenuIdNavigation))
            continue;
        // The entries past the table's end are not shown.
        if (m_count == kMaxEntries)
            break;
        m_entries[m_count++] = e;
    }
    return m_count > 0;
}

void CPopupMenu::MeasureRows(IDraw* measure, bool accelerators)
{
    for (int32_t i = 0; i < m_count; ++i) {
        const MENUITEM* e = m_entries[i];
        if (e->label) {
            const SIZE size = CPopupKit::TextSize(measure, e->label);
            // The row height follows the widest label's height.
            if (size.cx > m_widest) {
                m_widest = size.cx;
                m_rowHeight = int32_t(size.cy * CPopupKit::kRowSpacing);
            }
        }
        if (accelerators && e->accelText) {
            // Set by any entry with accelerator text, even one whose measured width is 0.
            m_anyAccel = true;
            m_widestAccel = std::max(m_widestAccel, int32_t(CPopupKit::TextSize(measure, e->accelText).cx));
        }
    }
}

void* CPopupMenu::PassUpOrClose(uint32_t toOwner)
{
    if (m_depth == 0)
        return Msg(MSG_CtlMenuClose, nullptr);
    ToOwner(toOwner);
    return IM_RTN_NOTHING;
}

void* CPopupMenu::OnEscKey(MSGP)
{
    // Only the low 16 bits of the key parameter are compared; higher bits are ignored.
    if ((MsgU32(MPPTR) & 0xFFFF) != KEY_ESC)
        return IM_RTN_FALSE;
    // Keeps this popup alive while the cancel may close its window and drop that window's
    // reference.
    auto self = Hold();
    Msg(MSG_CtlMenuCancel, nullptr);
    return IM_RTN_TRUE;
}

void CPopupMenu::ToOwner(uint32_t id, void* parm)
{
    if (m_owner)
        m_owner->Msg(id, parm);
}

void CPopupMenu::FindCanvas()
{
    if (IMObject* docs = pgp[hDocMgr])
        docs->Msg(MSG_DMgrFindCanvas, static_cast<IMObject*>(this));
}

void CPopupMenu::RunCommand(const MENUITEM* e)
{
    // A null entry or a missing command runs an empty text rather than passing null.
    const char16_t* text = e && e->command ? e->command : u"";
    auto* parm = const_cast<char16_t*>(text);
    // A nonzero answer from the target means it took the command, and the script manager then
    // never sees it.
    if (m_target && m_target->Msg(MSG_ScriptRunText, parm))
        return;
    if (IMObject* scripts = pgp[hScriptMgr])
        scripts->Msg(MSG_ScriptRunText, parm);
}

void CPopupMenu::EndStatement()
{
    if (m_target)
        m_target->Msg(MSG_ScriptEndStmt, nullptr);
    if (IMObject* scripts = pgp[hScriptMgr])
        scripts->Msg(MSG_ScriptEndStmt, nullptr);
}

void CPopupMenu::CloseChild()
{
    // m_child is cleared before the child hears the close, so a message coming back from it during
    // the close finds no child to close again.
    IControl* child = std::exchange(m_child, nullptr);
    if (!child)
        return;
    child->Msg(MSG_CtlMenuClose, nullptr);
    child->Release();
}

void CPopupMenu::AdoptChild(IControl* child)
{
    if (!child)
        return;
    // The earlier submenu closes first; the new child's reference is the one its factory returned.
    CloseChild();
    m_child = child;
    child->Msg(MSG_CtlSetUserData, m_target);
}

void CPopupMenu::BeginClose(bool dropCapture)
{
    PushModal(nullptr);
    m_closing = 1;
    if (dropCapture)
        CPopupKit::SetCapture(nullptr);
    CloseChild();
}

void CPopupMenu::CloseWindowNow()
{
    // Marked closing first, so that mouse packets or closes arriving while the popups are
    // cancelled are ignored.
    m_closing = 1;
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    CloseOwnWindow();
}

void CPopupMenu::RunEntry(const MENUITEM* e)
{
    // The owner hears the item, the canvas is found and the chain is told to end; only then does
    // the command run.
    ToOwner(MSG_DocMenuChosen, MsgParm(uint32_t(e->item)));
    FindCanvas();
    PassUpOrClose(MSG_CtlMenuEnd);
    RunCommand(e);
}

int32_t CPopupMenu::RowMenuCode(int32_t code)
{
    // MC_RUP becomes MC_LUP and is kept. MC_LUP passes even though it lies outside
    // MC_MOVE..MC_RDRAG, and any other code outside that range gives -1.
    if (code == MC_RDOWN)
        code = MC_LDOWN;
    if (code == MC_RUP)
        code = MC_LUP;
    if (code != MC_LUP && (code < MC_MOVE || code > MC_RDRAG))
        return -1;
    return code;
}

void CPopupMenu::SetHotRow(int32_t row)
{
    // Repainting only on change keeps a pointer moving within one row from redrawing on every
    // packet.
    if (row == m_hot)
        return;
    m_hot = row;
    Msg(MSG_CtlDraw, nullptr);
    CPopupKit::Update(m_popWin);
}

bool CPopupMenu::InsideRect(const MOUSEPKT* p) const
{
    // Inclusive on all four edges, so the right and bottom pixels count as inside.
    return p->x >= m_rect.left && p->x <= m_rect.right && p->y >= m_rect.top && p->y <= m_rect.bottom;
}

void CPopupMenu::PassToChild(const MOUSEPKT* p)
{
    MOUSEPKT q = *p;
    // The screen sx, sy stay as they are; only the client point, target control and window are
    // rewritten for the child.
    const tagPOINT pt = CPopupKit::ToClient(m_child, p->sx, p->sy);
    q.x = pt.x;
    q.y = pt.y;
    q.control = m_child;
    q.window = m_child->CtlWindow();
    m_child->Msg(MSG_CtlMouse, &q);
}

void CPopupMenu::PushModal(IMObject* o)
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrPushModal, o);
}

int32_t CPopupMenu::RowAt(int32_t y, int32_t rows) const
{
    // Rows that were never measured have no height, and this guard also keeps the division below
    // from dividing by zero.
    if (m_rowHeight <= 0)
        return -1;
    // Truncated toward zero: up to a row height less 3 above the top still
    // counts as the first row.
    const int32_t row = (y - m_rect.top - kRowHit) / m_rowHeight;
    // With top 0 and row height 26, y from 1 to 28 gives row 0 and y 29 gives row 1.
    return row >= 0 && row < rows ? row : -1;
}

RECT CPopupMenu::RowRect(int32_t row, int32_t inset) const
{
    // Rows start kRowsTop below the top and stack without gaps, and the -1 keeps a row's bottom
    // off the next row's top. For top 0, height 26 and row 2, the row spans 56 to 81.
    const int32_t top = m_rect.top + kRowsTop + row * m_rowHeight;
    return RECT{m_rect.left + inset, top, m_rect.right - inset, top + m_rowHeight - 1};
}

void CPopupMenu::DrawRows(int32_t rows, int32_t mid, uint32_t midText, bool accelerators, bool factoryMark)
{
    IUIStyleMgr* style = CPopupKit::Style();
    // Nothing is painted before the control is shown and laid out, or without a style manager or a
    // window of its own.
    if (!m_shown || !m_laidOut || !style || !m_popWin)
        return;
    // The inset returned by the style narrows every row rectangle on both sides.
    const int32_t inset = style->UIStyleBeginPaint(this, kStyleElement);
    style->UIStylePaintBack(kFrameElement);
    if (auto* d = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr)))
        d->Msg(MSG_DrawSaveRect, &m_rect);
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    // With factoryMark set, the factory entry's mark comes from the target's answer rather than
    // from its MIF_MARKED flag.
    const bool factory = factoryMark && m_target && m_target->Msg(MSG_EntIsFactory, nullptr);
    for (int32_t r = 0; r < rows; ++r) {
        const uint32_t state = r == m_hot ? 1 : 0;
        RECT rr = RowRect(r, inset);
        MSGS_UIStyleSetElement el{kStyleElement, state, &rr};
        style->Msg(MSG_UIStyleSetElement, &el);
        if (r == mid) {
            style->UIStylePaintIcon(state);
            style->UIStylePaintText(state, rsc ? rsc->RscText(midText) : u"", 0);
        } else {
            // Rows below the mid row move one entry back, because the mid row has no record of its
            // own.
            const MENUITEM* e = m_entries[mid >= 0 && r > mid ? r - 1 : r];
            if (e->label) {
                const bool marked = factoryMark && e->id == kMenuIdFactory ? factory : (e->flags & MIF_MARKED) != 0;
                // A marked entry shows the check image instead of its own; without a resource
                // manager it keeps its own image.
                auto* image = marked && rsc ? static_cast<IImage*>(rsc->RscPtr(kCheckImage)) : e->image;
                style->UIStylePaintImage(state, image, 0);
                style->UIStylePaintText(state, e->label, 0);
                if (accelerators && e->accelText)
                    style->UIStylePaintText(state, e->accelText, 2);
            } else {
                // An entry without a label is painted as a separator line.
                style->UIStylePaintLine(state, 0);
            }
        }
        style->UIStylePaint(state);
    }
    style->UIStylePaintBorder(kFrameElement);
    style->UIStylePaintGlyph(kFrameElement);
}
