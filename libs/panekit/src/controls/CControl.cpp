/*
 * Implements the base control: a tree node that answers the common control messages, lays itself
 * out from its CTRLLOC inside the area its parent hands down, hit-tests points, and passes window,
 * draw and dialog requests up the tree. A resize runs locate, which may cut a docked strip off the
 * shared area, then hands the child area to each child in order. Hit tests use a HitTable kept on
 * each parent. Any change to a child's rect, visibility, hit-test mode, children or place in the
 * tree marks the parent's table stale, and the next find rebuilds it. Window and draw objects are
 * fetched from the parent on demand and cached until the parent changes.
 */
#include "panekit/controls/CControl.h"
#include "panekit/controls/Tooltip.h"

#include <cmath>
#include <typeinfo>

#include "basekit/queue/IMsgQueue.h"
#include "basekit/strings/IStr.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

namespace {

// The mask passed with every DbFindParent and DbFindChild here.
constexpr uint32_t kAllBits = 0xFFFFFFFFu;
// CTRLLOC_SCALED coordinates are ten-thousandths of the area: 2500 over a width of 400 is 100
// pixels.
constexpr float kScaledUnits = 10000.0f;
constexpr uint32_t kColorSlots = 5;   // 0, 1, 3 and 4; 2 does not exist

// The one window drag under way: its last screen point and the control that
// held the mouse capture before it.
struct WinDrag {
    int32_t x = 0;
    int32_t y = 0;
    IMObject* previousCapture = nullptr;
};

// One record, made on first use and shared by all controls.
WinDrag& TheWinDrag()
{
    static WinDrag drag;
    return drag;
}

// v + (v < 0 ? far : near): a negative value counts from the far edge.
int32_t FromEdge(int32_t v, int32_t nearEdge, int32_t farEdge)
{
    // Example: v −10 with far edge 500 gives 490; v 20 with near edge 100 gives 120.
    return v + (v < 0 ? farEdge : nearEdge);
}

} // namespace

CControl::CControl(IMObject* parent, uint32_t id) : IControl(parent, id)
{
    // The parent saw a node that was not a control yet.
    HitTableChanged(parent);
    m_tooltip = MakeStr();
    if (parent)
        m_window = static_cast<IMObject*>(parent->Msg(MSG_CtlWindow, nullptr));
}

CControl::~CControl()
{
    // Until the tree unlinks it, the parent's hit test must not keep it.
    m_gone = 1;
    ParentHitTableChanged();
    if (m_tooltip)
        m_tooltip->Release();
    m_tooltip = nullptr;
    m_shown = 0;
    // The delete-notify target is told with this control as the parameter.
    if (m_delNotify)
        m_delNotify->Msg(MSG_CtlDelNotify, this);
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrForgetControl, this);
}

void* CControl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CtlRelocate: return OnRelocate();
    case MSG_CtlResize: return OnResize(MPPTR);
    case MSG_CtlLocate: return OnLocate(MPPTR);
    case MSG_CtlFindXY: return OnFindXY(MPPTR);
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnKey(MPPTR);
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlShow: return OnShow(MPPTR);
    case MSG_CtlSetLoc: return OnSetLoc(MPPTR);
    case MSG_CtlGetRect: return &m_rect;
    case MSG_CtlSRect: return OnSRect(MPPTR);
    case MSG_CtlRefresh: return OnRefresh();
    case MSG_CtlSetFocus: m_focus = 1; Msg(MSG_CtlDraw, nullptr); return IM_RTN_NOTHING;
    case MSG_CtlKillFocus: m_focus = 0; Msg(MSG_CtlDraw, nullptr); return IM_RTN_NOTHING;
    case MSG_CtlSetNotify: return OnSetNotify(MPPTR);
    case MSG_CtlGetNotify: return m_notify;
    case MSG_CtlSetUserData: m_userData = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlBeginDraw: return OnBeginDraw();
    case MSG_CtlEndDraw: return OnEndDraw();
    case MSG_CtlTooltip: return OnTooltip(MPPTR);
    case MSG_CtlGetLoc: return &m_loc;
    case MSG_CtlAskClosing: return OnAskClosing();
    case MSG_CtlDetach: return OnDetach();
    case MSG_CtlAttach: return OnAttach(MPPTR);
    case MSG_CtlSetEndDlg: return OnSetEndDlg(MPPTR);
    case MSG_CtlSetDefault: return OnSetDefault(MPPTR);
    case MSG_CtlSetDelNotify: return OnSetDelNotify(MPPTR);
    case MSG_CtlWindow: return OnCtlWindow();
    case MSG_CtlGetDraw: return OnGetDraw();
    case MSG_CtlSetDraw: m_draw = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlGetFrameStyle: return MRTNVAL(m_frameStyle);
    case MSG_CtlSetFrameStyle: m_frameStyle = MsgI32(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlUpdate: return OnCtlUpdate();
    case MSG_CtlSetTooltip: return OnSetTooltip(MPPTR);
    case MSG_CtlNoOp1:
    case MSG_CtlNoOp2: return IM_RTN_NOTHING;
    // Sets the closing flag, so the answer is always true.
    case MSG_CtlSetClosing: m_closing = 1; return OnAskClosing();
    case MSG_CtlHasFocus: return MRTNVAL(m_focus);
    case MSG_CtlParentChanged: return OnParentChanged();
    case MSG_CtlSetColor: return OnSetColor(MPPTR);
    case MSG_CtlGetColor4: return MRTNVAL(m_color4);
    case MSG_CtlSetColor4: m_color4 = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlSetColor3: m_color3 = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlGetTag: return MRTNVAL(m_tag);
    case MSG_CtlSetTag: m_tag = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlIsControl: return IM_RTN_TRUE;
    case MSG_CtlInvalidateLoc: return OnInvalidateLoc();
    case MSG_CtlChanged: return OnCtlChanged(MPPTR);
    case MSG_CtlCanDraw: return OnCtlCanDraw(MPPTR);
    case MSG_CtlIsDrawable: return OnIsDrawable();
    case MSG_CtlGetChildArea: return &m_childArea;
    case MSG_CtlGetInnerRect: return &m_inner;
    case MSG_CtlReframeParent: return OnCtlReframeParent();
    case MSG_CtlUseUIStyle: m_useStyle = 1; return IM_RTN_NOTHING;
    case MSG_CtlReqDlgEnd: return OnReqDlgEnd();
    case MSG_CtlReqDlgTab: return OnReqDlgTab();
    case MSG_WinClose: return OnClose();
    case MSG_ImgPresent: return OnPresent();
    case MSG_DlgRedraw: return OnDlgRedraw();
    case MSG_DbInsNext:
    case MSG_DbInsAfter:
    case MSG_DbInsBefore:
    case MSG_DbMoveToFirst:
    case MSG_DbMoveToLast:
    case MSG_DbRemove: return OnTreeMove(MSGID, MPPTR);
    case MSG_DbAppend:
    case MSG_DbAppendSL:
    case MSG_DbDelSL: return OnTreeChildren(MSGID, MPPTR);
    }
    return MSGFWDBASE(CDbObject, MSGID);
}

void* CControl::OnTreeMove(uint32_t id, MSGP)
{
    // Marked before the move for the parent it leaves and after it for the one it joins, each only
    // while the control is in the tree.
    ParentHitTableChanged();
    void* answer = MSGFWDBASE(CDbObject, id);
    ParentHitTableChanged();
    return answer;
}

// Whether this control has children decides how its parent tests it.
void* CControl::OnTreeChildren(uint32_t id, MSGP)
{
    void* answer = MSGFWDBASE(CDbObject, id);
    // The control's own table is stale because its children changed. Its parent's is stale too,
    // because having children decides whether the parent asks it by message.
    m_hits.state = HitTable::kStale;
    ParentHitTableChanged();
    return answer;
}

void CControl::HitTableChanged(IMObject* node)
{
    // Nodes that are not CControls, null included, are ignored.
    if (auto* c = dynamic_cast<CControl*>(node))
        c->m_hits.state = HitTable::kStale;
}

// Only a control in the tree has a parent that is sure to exist: one taken
// out of it keeps its parent's address, which may have gone since.
void CControl::ParentHitTableChanged()
{
    if (m_prior)
        HitTableChanged(m_parent);
}

void CControl::SetRect(const RECT& r)
{
    // An unchanged rect leaves the parent's table alone.
    if (r.left == m_rect.left && r.top == m_rect.top && r.right == m_rect.right && r.bottom == m_rect.bottom)
        return;
    m_rect = r;
    ParentHitTableChanged();
}

void CControl::SetOwnHitTest()
{
    // From now on the parent's hit test sends this control MSG_CtlFindXY instead of reading its
    // rect.
    m_ownHitTest = 1;
    ParentHitTableChanged();
}

void CControl::SendChildren(uint32_t msg, void* parm)
{
    IDbObject* end = DbSLEnd();
    // Goes from DbFirstSL along DbNextMain up to DbSLEnd, and also stops at a null link.
    for (IDbObject* c = DbFirstSL(); c && c != end; c = c->DbNextMain())
        c->Msg(msg, parm);
}

void* CControl::OnRelocate()
{
    // Re-runs the layout with the control's current rect as the area.
    m_childArea = m_rect;
    Msg(MSG_CtlResize, &m_childArea);
    return IM_RTN_NOTHING;
}

void* CControl::OnResize(MSGP)
{
    MPARMPTR(RECT*, area);
    // A hidden control is not laid out, and m_laidOut keeps its old value.
    if (!m_shown)
        return IM_RTN_NOTHING;
    if (m_parent)
        m_draw = static_cast<IMObject*>(m_parent->Msg(MSG_CtlGetDraw, nullptr));
    // Locate takes this control's place from the caller's area, which may be the parent's
    // m_childArea, and resets this control's own child area.
    Msg(MSG_CtlLocate, area);
    // Children are handed the child area one after another: docked children
    // cut their strips off it.
    IDbObject* end = DbSLEnd();
    for (IDbObject* c = DbFirstSL(); c && c != end; c = c->DbNextMain())
        c->Msg(MSG_CtlResize, &m_childArea);
    m_laidOut = 1;
    return IM_RTN_NOTHING;
}

void* CControl::OnLocate(MSGP)
{
    MPARMPTR(RECT*, a);
    if (!a)
        return IM_RTN_NOTHING;
    uint32_t size = uint32_t(m_loc.size);
    // A size of 0 means one line of the UI font plus kStripPad, or kDefaultStripNoDraw when there
    // is no draw object.
    if (size == 0) {
        size = kDefaultStripNoDraw;
        if (m_draw) {
            // The UI font is set on the draw object first, so the line height is that font's.
            if (IMObject* mgr = pgp[hWinMgr])
                mgr->Msg(MSG_WinMgrSetUIFont, m_draw);
            size = MsgU32(m_draw->Msg(MSG_DrawGetLineHeight, nullptr)) + kStripPad;
        }
    }
    float x1 = m_loc.x1, y1 = m_loc.y1, x2 = m_loc.x2, y2 = m_loc.y2;
    // A coordinate of −1 is derived from the other one and the size: x2 200 with size 24 gives x1
    // 176.
    if (x1 == -1.0f)
        x1 = x2 - float(size);
    if (x2 == -1.0f)
        x2 = x1 + float(size);
    if (y1 == -1.0f)
        y1 = y2 - float(size);
    if (y2 == -1.0f)
        y2 = y1 + float(size);
    // Kept for the style fit, because the docked cases change the area in place.
    const RECT before = *a;
    const RECT* inner = m_parent ? static_cast<RECT*>(m_parent->Msg(MSG_CtlGetInnerRect, nullptr)) : nullptr;
    // The parent's inner rect, or all zeros when there is no parent or no answer.
    const RECT pin = inner ? *inner : RECT{};
    const int32_t s = int32_t(size);
    // Starts from the current rect, so an unknown type keeps it, and CENTERED overwrites only what
    // it computes.
    RECT r = m_rect;
    switch (uint32_t(m_loc.type)) {
    case CTRLLOC_ALL: r = *a; break;
    case CTRLLOC_LEFT:
        // The strip is cut with a one-pixel gap. Area left 0 with s 24 gives the rect 0..24, and
        // the area's left becomes 25. The other docked sides work the same way.
        r = RECT{a->left, a->top, a->left + s, a->bottom};
        a->left = r.right + 1;
        break;
    case CTRLLOC_TOP:
        r = RECT{a->left, a->top, a->right, a->top + s};
        a->top = r.bottom + 1;
        break;
    case CTRLLOC_RIGHT:
        r = RECT{a->right - s, a->top, a->right, a->bottom};
        a->right = r.left - 1;
        break;
    case CTRLLOC_BOTTOM:
        r = RECT{a->left, a->bottom - s, a->right, a->bottom};
        a->bottom = r.top - 1;
        break;
    case CTRLLOC_CENTERED: {
        // Here x2 and y2 are the width and height. Area 0..300 with w 100 gives 100..200. A
        // negative left or top (a box wider than the area) falls back to the full area on that
        // axis.
        const int32_t w = int32_t(x2), h = int32_t(y2);
        r.left = a->left + (a->right - a->left - w) / 2;
        r.right = r.left + w;
        r.top = a->top + (a->bottom - a->top - h) / 2;
        r.bottom = r.top + h;
        if (r.left < 0) {
            r.left = a->left;
            r.right = a->right;
        }
        if (r.top < 0) {
            r.top = a->top;
            r.bottom = a->bottom;
        }
        break;
    }
    case CTRLLOC_PARENT:
        // Coordinates count from the parent's inner rect; negative ones count back from its right
        // or bottom edge.
        r = RECT{FromEdge(int32_t(x1), pin.left, pin.right), FromEdge(int32_t(y1), pin.top, pin.bottom),
                 FromEdge(int32_t(x2), pin.left, pin.right), FromEdge(int32_t(y2), pin.top, pin.bottom)};
        break;
    case CTRLLOC_SCALED: {
        const float w = float(a->right - a->left), h = float(a->bottom - a->top);
        // Example: area left 0, width 400, x1 2500 and x2 7500 give left 100 and right 300.
        r = RECT{int32_t(float(a->left) + x1 * w / kScaledUnits), int32_t(float(a->top) + y1 * h / kScaledUnits),
                 int32_t(float(a->left) + x2 * w / kScaledUnits), int32_t(float(a->top) + y2 * h / kScaledUnits)};
        break;
    }
    case CTRLLOC_WINDOW: {
        // Non-negative values are used as they are; negative ones count back from the inner rect's
        // right or bottom.
        auto far = [](int32_t v, int32_t edge) { return v < 0 ? v + edge : v; };
        r = RECT{far(int32_t(x1), pin.right), far(int32_t(y1), pin.bottom), far(int32_t(x2), pin.right),
                 far(int32_t(y2), pin.bottom)};
        break;
    }
    case CTRLLOC_ARECT:
        // Like CTRLLOC_PARENT, but measured from the area handed in.
        r = RECT{FromEdge(int32_t(x1), a->left, a->right), FromEdge(int32_t(y1), a->top, a->bottom),
                 FromEdge(int32_t(x2), a->left, a->right), FromEdge(int32_t(y2), a->top, a->bottom)};
        break;
    default: break;
    }
    if (m_useStyle) {
        if (IMObject* style = pgp[hUIStyleMgr]) {
            RECT copy = before;
            struct {
                IMObject* control;
                RECT* rect;
                RECT* area;
            } fit{this, &r, &copy};
            // The style manager may change r. It gets a copy of the area as it was before this
            // control's cut.
            style->Msg(MSG_UIStyleFitRect, &fit);
        }
    }
    SetRect(r);
    // Inner rect and child area restart as the final rect, ready for this control's own children.
    m_inner = m_childArea = m_rect;
    m_located = 1;
    return IM_RTN_NOTHING;
}

// A window may hold thousands of controls, and a mouse move hit-tests them
// all: a message to each costs far more than the few fields it reads. The
// classes met are kept for the one walk so that each is checked once.
struct CControl::ControlTypes {
    static constexpr size_t kKept = 8;
    const std::type_info* type[kKept] = {};
    bool control[kKept] = {};
    size_t count = 0;

    bool IsControl(CDbObject* o)
    {
        // The dynamic type, so subclasses of one class are cached apart.
        const std::type_info* t = &typeid(*o);
        for (size_t k = 0; k < count; ++k)
            if (type[k] == t)
                return control[k];
        const bool is = dynamic_cast<CControl*>(o) != nullptr;
        // Past eight classes, results are no longer cached and each new class costs a
        // dynamic_cast.
        if (count < kKept) {
            type[count] = t;
            control[count++] = is;
        }
        return is;
    }
};

bool CControl::PlainChildHit(CDbObject* child, const MSGS_CtlFindXY& pt, void*& hit, ControlTypes& types)
{
    // True means the fields settled it (hit set or null). False means the child must be asked by
    // message: non-controls, own hit testers and shown children that have children.
    if (!types.IsControl(child))
        return false;
    auto* c = static_cast<CControl*>(child);
    if (c->m_ownHitTest)
        return false;
    hit = nullptr;
    // A hidden child is settled as no hit.
    if (!c->m_shown)
        return true;
    if (c->m_slEnd && c->m_next != c->m_slEnd)
        return false;
    const RECT& r = c->m_rect;
    // Right and bottom edges are outside: with left 0 and right 100, x 100 misses.
    if (r.left <= pt.x && pt.x < r.right && r.top <= pt.y && pt.y < r.bottom)
        hit = static_cast<IControl*>(c);
    return true;
}

// Children drawn last lie on top: the block is walked backwards. The walk
// reads the links itself; only children that have children of their own,
// answer the hit test themselves or are not controls are asked.
void* CControl::WalkChildren(CDbObject* from, MSGS_CtlFindXY* pt)
{
    // A fresh cache for each walk.
    ControlTypes types;
    for (CDbObject* o = from; o && o != this; o = o->TreePrior()) {
        // The walk meets deeper descendants too. Only direct children are tested.
        if (o->TreeParent() != this)
            continue;
        void* hit = nullptr;
        if (!PlainChildHit(o, *pt, hit, types))
            hit = o->Msg(MSG_CtlFindXY, pt);
        if (hit)
            return hit;
    }
    return IM_RTN_NULL;
}

// The table in the walk's order, built by the rules of PlainChildHit.
void CControl::RebuildHitTable()
{
    HitTable& t = m_hits;
    t.rects.clear();
    t.plain.clear();
    t.asked.clear();
    // The build counter lets WalkTable notice a rebuild during a message it sent.
    ++t.builds;
    t.state = HitTable::kKept;
    // No child block gives an empty kept table.
    if (!m_slEnd)
        return;
    ControlTypes types;
    for (CDbObject* o = m_slEnd->TreePrior(); o && o != this; o = o->TreePrior()) {
        if (o->TreeParent() != this)
            continue;
        if (!types.IsControl(o)) {
            // A non-control child makes every find use the plain walk until the table is marked
            // stale.
            t.state = HitTable::kWalk;
            return;
        }
        auto* c = static_cast<CControl*>(o);
        if (c->m_gone) {
            // Its destruction will change the children again; walk till then.
            t.state = HitTable::kStale;
            return;
        }
        if (c->m_ownHitTest) {
            // Each asked child records the number of rects before it. Example: children A, B, C,
            // with B asked, give rects [C, A] and B at 1. The walk tests C, asks B, then tests A.
            t.asked.push_back(HitTable::Asked{uint32_t(t.rects.size()), c});
            continue;
        }
        // Hidden children get no entry at all.
        if (!c->m_shown)
            continue;
        if (c->m_slEnd && c->m_next != c->m_slEnd) {
            t.asked.push_back(HitTable::Asked{uint32_t(t.rects.size()), c});
            continue;
        }
        t.rects.push_back(c->m_rect);
        t.plain.push_back(c);
    }
}

// A child asked by message may change the children under the walk; the
// walk then goes on over the tree's links from that child, as the walk
// without a table would.
void* CControl::WalkTable(MSGS_CtlFindXY* pt)
{
    const HitTable& t = m_hits;
    const uint32_t build = t.builds;
    const int32_t x = pt->x, y = pt->y;
    size_t i = 0;
    for (size_t next = 0;; ++next) {
        // Re-read on each pass, after any message sent to a child.
        const RECT* rects = t.rects.data();
        const size_t stop = next < t.asked.size() ? t.asked[next].at : t.rects.size();
        for (; i < stop; ++i) {
            const RECT& r = rects[i];
            if (r.left <= x && x < r.right && r.top <= y && y < r.bottom)
                return static_cast<IControl*>(t.plain[i]);
        }
        if (next >= t.asked.size())
            return IM_RTN_NULL;
        CControl* child = t.asked[next].child;
        if (void* hit = child->Msg(MSG_CtlFindXY, pt))
            return hit;
        // If the asked child left the table stale or rebuilt it, the walk goes on from that child
        // over the links.
        if (t.state != HitTable::kKept || t.builds != build)
            return WalkChildren(child->TreePrior(), pt);
    }
}

void* CControl::OnFindXY(MSGP)
{
    MPARMPTR(MSGS_CtlFindXY*, pt);
    // A hidden control hits nothing, its children included.
    if (!m_shown || !pt)
        return IM_RTN_NULL;
    if (m_slEnd) {
        // The table is rebuilt lazily, on the first find after a change.
        if (m_hits.state == HitTable::kStale)
            RebuildHitTable();
        void* hit = m_hits.state == HitTable::kKept ? WalkTable(pt) : WalkChildren(m_slEnd->TreePrior(), pt);
        if (hit)
            return hit;
    }
    // The control itself is hit only when no child took the point.
    if (m_rect.left <= pt->x && pt->x < m_rect.right && m_rect.top <= pt->y && pt->y < m_rect.bottom)
        return static_cast<IControl*>(this);
    return IM_RTN_NULL;
}

void* CControl::OnMouse(void*)
{
    ShowArrow();
    return IM_RTN_NOTHING;
}

void CControl::ShowArrow()
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
}

void CControl::CaptureMouse(bool on)
{
    // Turning capture off clears it for everyone, not only for this control.
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetCapture, on ? static_cast<IMObject*>(this) : nullptr);
}

void CControl::EndDialogIfMarked()
{
    // Sends the parent MSG_DlgEnd with this control's id, only when MSG_CtlSetEndDlg has marked
    // it.
    if (m_endDlg && m_parent)
        m_parent->Msg(MSG_DlgEnd, MsgParm(m_id));
}

void* CControl::OnKey(MSGP)
{
    // Only the low 16 bits hold the key. Esc asks the system to quit and is answered true; other
    // keys answer false.
    if ((MsgU32(MPPTR) & 0xFFFF) != KEY_ESC)
        return IM_RTN_FALSE;
    if (IMObject* sys = pgp[hSystem])
        sys->Msg(MSG_SysQuit, nullptr);
    return IM_RTN_TRUE;
}

void* CControl::OnDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    IMObject* draw = static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr));
    IMObject* image = draw ? static_cast<IMObject*>(draw->Msg(MSG_DrawGetImage, nullptr)) : nullptr;
    // Image updates are locked while the children draw and unlocked after.
    if (image)
        image->Msg(MSG_ImgLockUpdate, nullptr);
    DbSendImmediate(MSG_CtlDraw, nullptr);
    if (image)
        image->Msg(MSG_ImgUnlockUpdate, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnShow(MSGP)
{
    MPARMBOOL(show);
    // A show matching the current state does nothing, with no redraw and no message to the
    // children.
    if ((m_shown != 0) == show)
        return IM_RTN_NOTHING;
    m_shown = show ? 1 : 0;
    // The parent's table is marked stale and the children follow the same state; only showing
    // redraws.
    ParentHitTableChanged();
    SendChildren(MSG_CtlShow, MsgParmBool(show));
    if (show)
        Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnSetLoc(MSGP)
{
    MPARMPTR(const CTRLLOC*, loc);
    if (loc)
        m_loc = *loc;
    // A null location keeps m_loc but still marks the control for locating again.
    m_located = 0;
    return IM_RTN_NOTHING;
}

void* CControl::OnSRect(MSGP)
{
    MPARMPTR(RECT*, out);
    if (!out)
        return IM_RTN_NOTHING;
    // Without a window manager the corners stay in client coordinates.
    tagPOINT a{m_rect.left, m_rect.top}, b{m_rect.right, m_rect.bottom};
    if (IMObject* mgr = pgp[hWinMgr]) {
        MSGS_WinMgrMapPoint ma{this, &a}, mb{this, &b};
        mgr->Msg(MSG_WinMgrClientToScreen, &ma);
        mgr->Msg(MSG_WinMgrClientToScreen, &mb);
    }
    *out = RECT{a.x, a.y, b.x, b.y};
    return IM_RTN_NOTHING;
}

void* CControl::OnRefresh()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    if (IMObject* win = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr)))
        win->Msg(MSG_WinUpdate, nullptr);
    return IM_RTN_NOTHING;
}

// The tooltip window is a control of its own, made by the tooltip factory;
// until that exists a hovered control has no tooltip to open, and the
// request is answered 0 as for a control without tooltip text.
// The tooltip opens 12 pixels right of and 23 below the point.
void* CControl::OnTooltip(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, t);
    constexpr int32_t kTipRight = 12;
    constexpr int32_t kTipDown = 23;
    // A control with no tooltip text, or not in a window, opens nothing.
    if (!t || !m_tooltip || m_tooltip->StrLength() == 0 || !Msg(MSG_CtlWindow, nullptr))
        return IM_RTN_NOTHING;
    MakeTooltip(this, t->x + kTipRight, t->y + kTipDown, m_tooltip->StrText());
    return IM_RTN_NOTHING;
}

void* CControl::OnSetTooltip(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!m_tooltip)
        return IM_RTN_NOTHING;
    // A null text clears the tooltip.
    if (text)
        m_tooltip->StrSet(text);
    else
        m_tooltip->StrClear();
    return IM_RTN_NOTHING;
}

void* CControl::OnAttach(MSGP)
{
    MPARMPTR(IMObject*, parent);
    if (!parent)
        return IM_RTN_NOTHING;
    // Appended as the new parent's last child. Layout flags are cleared, the cached window and
    // draw are dropped through the children, and the direct children must be located again.
    parent->Msg(MSG_DbAppend, this);
    m_located = 0;
    m_laidOut = 0;
    Msg(MSG_CtlParentChanged, nullptr);
    SendChildren(MSG_CtlInvalidateLoc, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnDetach()
{
    Msg(MSG_DbRemove, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnParentChanged()
{
    m_window = nullptr;
    m_draw = nullptr;
    // Passed down, so the whole subtree drops its cached window and draw.
    SendChildren(MSG_CtlParentChanged, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnSetEndDlg(MSGP)
{
    MPARMBOOL(on);
    m_endDlg = on ? 1 : 0;
    return IM_RTN_NOTHING;
}

void* CControl::OnSetDefault(MSGP)
{
    MPARMBOOL(on);
    m_default = on ? 1 : 0;
    return IM_RTN_NOTHING;
}

void* CControl::OnSetNotify(MSGP)
{
    IMObject* previous = m_notify;
    m_notify = static_cast<IMObject*>(MPPTR);
    // Answers the previous target, so a caller can restore it.
    return previous;
}

void* CControl::OnSetDelNotify(MSGP)
{
    m_delNotify = static_cast<IMObject*>(MPPTR);
    return IM_RTN_NOTHING;
}

void* CControl::OnCtlWindow()
{
    // Found through the parent once, then cached; m_parent != this stops a node looking at itself.
    if (!m_window && m_parent && m_parent != this)
        m_window = static_cast<IMObject*>(m_parent->Msg(MSG_CtlWindow, nullptr));
    return m_window;
}

void* CControl::OnGetDraw()
{
    if (!m_draw && m_parent && m_parent != this)
        m_draw = static_cast<IMObject*>(m_parent->Msg(MSG_CtlGetDraw, nullptr));
    return m_draw;
}

void* CControl::OnCtlUpdate()
{
    IMObject* win = this;
    // A window updates itself; other controls find the nearest window above them.
    if (MsgU32(Msg(MSG_DbOType, nullptr)) != DBOTYPE_WINDOW)
        win = DbFindParent(DBOTYPE_WINDOW, kAllBits);
    if (win)
        win->Msg(MSG_WinUpdate, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnAskClosing()
{
    if (m_closing)
        return IM_RTN_TRUE;
    IMObject* win = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
    // Without a window, or when the control is its own window, the answer is false.
    if (win && win != this)
        return MRTNVAL(MsgBool(win->Msg(MSG_WinIsClosing, nullptr)) ? 1 : 0);
    return IM_RTN_FALSE;
}

void* CControl::OnSetColor(MSGP)
{
    MPARMPTR(const MSGS_CtlSetColor*, m);
    // Indices 5 and up are ignored, and so is 2, which has no slot.
    if (!m || m->index >= kColorSlots)
        return IM_RTN_NOTHING;
    switch (m->index) {
    case 0: m_color0 = m->color; break;
    case 1: m_color1 = m->color; break;
    case 3: m_color3 = m->color; break;
    case 4: m_color4 = m->color; break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

void* CControl::OnCtlChanged(MSGP)
{
    MPARMBOOL(reframe);
    IMObject* win = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
    // Nothing happens unless the window is drawable. A reframe also goes up to the parent and
    // refreshes the window.
    if (!win || !MsgBool(win->Msg(MSG_CtlIsDrawable, nullptr)))
        return IM_RTN_NOTHING;
    Msg(MSG_CtlDraw, nullptr);
    if (reframe) {
        Msg(MSG_CtlReframeParent, nullptr);
        Msg(MSG_CtlRefresh, nullptr);
    }
    return IM_RTN_NOTHING;
}

void* CControl::OnCtlCanDraw(MSGP)
{
    if (IMObject* win = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr)))
        win->Msg(MSG_CtlCanDraw, MsgParmBool(MPPTR != nullptr));
    return IM_RTN_NOTHING;
}

void* CControl::OnIsDrawable()
{
    IMObject* win = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
    // A control with no window counts as drawable.
    if (!win)
        return IM_RTN_TRUE;
    return MRTNVAL(MsgBool(win->Msg(MSG_CtlIsDrawable, nullptr)) ? 1 : 0);
}

void* CControl::OnCtlReframeParent()
{
    if (m_parent && m_parent != this)
        m_parent->Msg(MSG_CtlReframeParent, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnReqDlgEnd()
{
    IDbObject* win = DbFindParent(DBOTYPE_WINDOW, kAllBits);
    IDbObject* dlg = win ? win->DbFindChild(DBOTYPE_DIALOG, kAllBits) : nullptr;
    auto* mq = GPObj<IMsgQueue>(hMsgQueue);
    // Posting lets this control's own handling finish before the dialog and
    // its controls go away.
    if (dlg && mq)
        mq->MQPost(dlg, MSG_DlgEnd);
    return IM_RTN_NOTHING;
}

void* CControl::OnReqDlgTab()
{
    IDbObject* win = DbFindParent(DBOTYPE_WINDOW, kAllBits);
    IDbObject* dlg = win ? win->DbFindChild(DBOTYPE_DIALOG, kAllBits) : nullptr;
    auto* mq = GPObj<IMsgQueue>(hMsgQueue);
    // The request is posted with this control's id and pointer.
    if (dlg && mq) {
        const MSGS_CtlReqDlgTab rec{m_id, this};
        mq->MQPost(dlg, MSG_CtlReqDlgTab, sizeof rec, &rec);
    }
    return IM_RTN_NOTHING;
}

void* CControl::OnClose()
{
    if (IMObject* win = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr)))
        win->Msg(MSG_WinClose, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnBeginDraw()
{
    if (IMObject* d = static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr))) {
        d->Msg(MSG_DrawClipPush, nullptr);
        // Clips to the inner rect. Each begin pushes a clip that the matching end must pop.
        d->Msg(MSG_DrawClipRect, &m_inner);
    }
    return IM_RTN_NOTHING;
}

void* CControl::OnEndDraw()
{
    if (IMObject* d = static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr)))
        d->Msg(MSG_DrawClipPop, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnDlgRedraw()
{
    // The request travels up to the dialog.
    if (m_parent && m_parent != this)
        m_parent->Msg(MSG_DlgRedraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CControl::OnInvalidateLoc()
{
    m_located = 0;
    // Both flags are cleared, so draw and refresh skip the control until its next layout.
    m_laidOut = 0;
    return IM_RTN_NOTHING;
}

void* CControl::OnPresent()
{
    if (IMObject* d = static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr)))
        d->Msg(MSG_DrawSwapSaved, nullptr);
    return IM_RTN_NOTHING;
}

// The base ignores child moves and child locates.
void* CControl::ChildMove(void*, int32_t, int32_t)
{
    return IM_RTN_NOTHING;
}

void* CControl::ChildLocate(void*)
{
    return IM_RTN_NOTHING;
}

void* CControl::DoWinDrag(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    IMObject* mgr = pgp[hWinMgr];
    if (!p || !mgr)
        return IM_RTN_NOTHING;
    WinDrag& drag = TheWinDrag();
    IMObject* win = p->window;
    switch (p->code) {
    // Remembers the capture held before, takes the capture, records the screen point, and makes
    // the window translucent while dragging.
    case MC_LDOWN:
        if (!win)
            break;
        drag.previousCapture = static_cast<IMObject*>(mgr->Msg(MSG_WinMgrGetCapture, nullptr));
        mgr->Msg(MSG_WinMgrSetCapture, this);
        m_dragging = 1;
        drag.x = p->sx;
        drag.y = p->sy;
        win->Msg(MSG_WinSetTranslucency, MsgParm(2));
        mgr->Msg(MSG_WinMgrSetDragging, MsgParmBool(true));
        break;
    case MC_LDRAG: {
        // Moves the window by the change since the last point. Last (100, 50) and now (105, 48)
        // give a move of (5, −2). The point is recorded even when nothing moves.
        const int32_t dx = p->sx - drag.x, dy = p->sy - drag.y;
        drag.x = p->sx;
        drag.y = p->sy;
        if ((dx == 0 && dy == 0) || !win)
            break;
        int32_t origin[2] = {0, 0};
        win->Msg(MSG_WinGetOrigin, origin);
        int32_t to[2] = {origin[0] + dx, origin[1] + dy};
        win->Msg(MSG_WinMove, to);
        break;
    }
    case MC_LUP:
        m_dragging = 0;
        // Gives the capture back to whoever held it before the drag, then makes the window opaque
        // again.
        mgr->Msg(MSG_WinMgrSetCapture, drag.previousCapture);
        if (win)
            win->Msg(MSG_WinSetTranslucency, MsgParm(0));
        mgr->Msg(MSG_WinMgrSetDragging, MsgParmBool(false));
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}
