/*
 * A circular popup menu: entry 0 sits in a centre disc, and entries 1 up to kSectors sit around a
 * ring of equal sectors, in a square window placed around the point given to the factory.
 * MakePopupMenuC constructs and opens it. OnMouse maps the pointer to a sector with SectorAt and
 * repaints through OnDraw when the sector changes. On a button release it either opens a nested
 * circular menu owned by this one or runs the entry and ends the chain. Close requests go through
 * BeginClose and CloseWindowNow, the window's animation-closed message through CloseWindowNow
 * alone, and a child's cancel through CloseChild.
 */
#include "menu/CPopupMenuC.h"

#include <cmath>
#include <cstdlib>

#include "basekit/geometry/GeomBasic.h"
#include "basekit/rsc/IRscMgr.h"
#include "menu/CPopupKit.h"
#include "panekit/controls/Tooltip.h"
#include "panekit/images/IImageMgr.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

namespace {

// Angles here are in radians; PieSweep turns a sector's width into degrees times 10 for the pie
// slice.
constexpr double kTwoPi = 6.283185307;
constexpr double kPi = 3.141592654;
constexpr double kSectorRound = 0.49;
constexpr double kPieShift = 0.47;
constexpr uint32_t kCentreFill = 0x70FFFFFFu;
constexpr uint32_t kSectorFill = 0x80FFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kStockBackground = 6;
constexpr uint32_t kReturnImage = 21;
constexpr uint32_t kCheckedImage = 20;
constexpr uint32_t kBlendMode = 2;
constexpr int32_t kNameDrop = 6;      // an icon's name is written below the icon
constexpr const char16_t* kCustomBackground = u"%RscPath/customcmenu.png";

// A null image is skipped, so a missing resource or background leaves its place unpainted.
void Image(IDraw* d, IImage* image, int32_t x, int32_t y)
{
    if (!image)
        return;
    MSGS_DrawImage m{image, x, y};
    d->Msg(MSG_DrawImage, &m);
}

} // namespace

IControl* MakePopupMenuC(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu, uint32_t depth)
{
    // The popup starts with the reference returned to the caller. A failed open releases it and
    // returns null, which AdoptChild ignores.
    auto* popup = new CPopupMenuC(owner, set, menu, depth);
    if (!popup->Open(x, y)) {
        popup->Release();
        return nullptr;
    }
    return popup;
}

int32_t CPopupMenuC::SectorAt(int32_t dx, int32_t dy)
{
    // Inside the centre radius the point is sector 0, the centre entry.
    if (int32_t(Dist2Pts(0, 0, dx, dy)) < kCentreRadius)
        return 0;
    const double a = Angle(0, 0, dx, dy);
    // The angle, as a fraction of a turn scaled to sectors and rounded with 0.49, becomes a
    // 1-based index, so sector 1 is centred on angle 0. With 8 sectors, a quarter turn gives int(2
    // + 0.49) + 1 = 3. An angle close to a full turn rounds to kSectors + 1, which wraps back to
    // 1.
    const int32_t s = int32_t(a / kTwoPi * kSectors + kSectorRound) + 1;
    return s > kSectors ? 1 : s;
}

int32_t CPopupMenuC::PieSweep()
{
    // One sector's width in tenths of a degree: a full turn of 3600 divided by kSectors and
    // truncated.
    return int32_t(kTwoPi / kSectors * 180 / kPi * 10);
}

int32_t CPopupMenuC::PieStart(int32_t sector)
{
    const int32_t w = PieSweep();
    // Sector 1 starts 0.47 of a width before angle 0, so its slice lies close to where SectorAt
    // centres it; each later sector starts one width further on.
    return int32_t((sector - 1) * w - kPieShift * w);
}

CPopupMenuC::CPopupMenuC(IMObject* owner, uint32_t set, uint32_t menu, uint32_t depth)
    : CPopupMenu(owner, set, menu, depth)
{
}

CPopupMenuC::~CPopupMenuC()
{
    // A menu that never began closing tells its owner it has gone. Failed opens and closed menus
    // have m_closing set and send nothing.
    if (!m_closing)
        ToOwner(MSG_CtlMenuClose);
    if (m_background) {
        // Gives back the reference Open took from the image manager.
        if (auto* images = GPObj<IImageMgr>(hImageMgr))
            images->ImgMgrRelease(m_background);
    }
    m_background = nullptr;
}

void* CPopupMenuC::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_POPUP);
    case MSG_WinAniClosed: return OnCloseNow();
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnEscKey(MPPTR);
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlMenuClose: return OnClose();
    case MSG_CtlMenuCancel: return PassUpOrClose(MSG_CtlMenuChildCancel);
    case MSG_CtlTooltip: return OnTooltipAt(MPPTR);
    case MSG_CtlMenuEnd: return PassUpOrClose(MSG_CtlMenuEnd);
    case MSG_CtlMenuChildCancel: return OnChildCancel();
    case MSG_CtlSetUserData: m_target = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    }
    return CControl::Msg(MSGID, MPPTR);
}

bool CPopupMenuC::Open(int32_t x, int32_t y)
{
    // Any other popup still open closes before this one measures or opens.
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    // Sets the UI font on the owner's renderer.
    CPopupKit::MeasureDraw(m_owner);
    // Each menu holds its own reference to the custom background, so that
    // nested menus give back exactly what they took.
    if (auto* images = GPObj<IImageMgr>(hImageMgr))
        m_background = images->ImgMgrGet(kCustomBackground);
    const tagPOINT pt = CPopupKit::ToScreen(m_owner, x, y);
    // Collect(true) keeps the navigation entries; without any entries the menu marks itself
    // closing so its destructor stays silent.
    if (!Collect(true)) {
        m_closing = 1;
        return false;
    }
    // The window is kSize square, moved up and left by kHalf from the screen point.
    m_x = pt.x - kHalf;
    m_y = pt.y - kHalf;
    m_width = m_height = kSize;
    if (!OpenOwnWindow(m_x, m_y, kSize, kSize, 0, CPopupKit::kPopupLevel)) {
        m_closing = 1;
        return false;
    }
    // The pointer is captured and the menu pushed as modal only once its window exists.
    CPopupKit::SetCapture(this);
    PushModal(this);
    return true;
}

void* CPopupMenuC::OnCloseNow()
{
    // Keeps this popup alive through the window close, which drops the window's reference.
    auto self = Hold();
    CloseWindowNow();
    return IM_RTN_NOTHING;
}

void* CPopupMenuC::OnClose()
{
    // A second close while one is already underway does nothing.
    if (m_closing)
        return IM_RTN_NOTHING;
    auto self = Hold();
    BeginClose(true);
    CloseWindowNow();
    return IM_RTN_NOTHING;
}

void* CPopupMenuC::OnChildCancel()
{
    auto self = Hold();
    // The owner hears that this menu is the open one again before its submenu closes.
    ToOwner(MSG_CtlMenuSetOpen, static_cast<IControl*>(this));
    CloseChild();
    // The pointer is back over this menu.
    if (!m_closing)
        CPopupKit::SetCapture(this);
    return IM_RTN_NOTHING;
}

void CPopupMenuC::HideTooltip()
{
    if (IMObject* tip = pgp[hCurTooltip])
        tip->Msg(MSG_CtlHideTooltip, nullptr);
}

void* CPopupMenuC::OnTooltipAt(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, t);
    // Only ring entries with a label get a tooltip; the centre and sectors past the last entry get
    // none.
    if (!t || m_sector < 1 || m_sector >= m_count || !m_entries[m_sector]->label)
        return IM_RTN_NULL;
    return MakeTooltip(this, t->x + kTipDx, t->y + kTipDy, m_entries[m_sector]->label);
}

void* CPopupMenuC::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p || m_closing || !m_popWin)
        return IM_RTN_NOTHING;
    auto self = Hold();
    if (m_child) {
        PassToChild(p);
        return IM_RTN_NOTHING;
    }
    CPopupKit::Arrow();
    // The same centre and radius the drawing uses.
    m_outer = (m_rect.right - m_rect.left) / 2;
    m_cx = m_cy = m_outer + 1;
    // dy is flipped so that y counts upward from the centre, the same sense DrawRing uses when it
    // subtracts vy.
    const int32_t dx = p->x - m_cx, dy = m_cy - p->y;
    const int32_t d = int32_t(Dist2Pts(0, 0, dx, dy));
    const int32_t sector = SectorAt(dx, dy);
    // The previous sector decides below whether a repaint is needed.
    const int32_t previous = std::exchange(m_sector, sector);
    // Leaving the window or moving past the outer radius cancels: the first menu closes, and a
    // nested one reports a child cancel to its parent.
    if (p->code == MC_LEAVE || d > m_outer) {
        HideTooltip();
        PassUpOrClose(MSG_CtlMenuChildCancel);
        return IM_RTN_NOTHING;
    }
    // A nested menu also cancels once the pointer leaves its rectangle.
    if (m_depth > 0 && !InsideRect(p)) {
        PassUpOrClose(MSG_CtlMenuChildCancel);
        return IM_RTN_NOTHING;
    }
    const bool release = p->code == MC_LUP || p->code == MC_RUP;
    if (sector == 0 && release) {
        HideTooltip();
        // The centre entry's item, taken as an absolute value, is a menu number sent to the owner
        // and opened as a nested menu unless it is kMenuBar. With no owner, or for kMenuBar, the
        // chain ends and the statement is ended instead.
        const int32_t m = int32_t(std::abs(int64_t(m_entries[0]->item)));
        if (m_owner) {
            m_owner->Msg(MSG_DocMenuChosen, MsgParm(uint32_t(m)));
            if (m != kMenuBar) {
                OpenSubmenu(m, p);
                return IM_RTN_NOTHING;
            }
        }
        FindCanvas();
        PassUpOrClose(MSG_CtlMenuEnd);
        EndStatement();
        return IM_RTN_NOTHING;
    }
    // Repaints only when the sector changes, before a release acts on it.
    if (sector != previous)
        OnDraw();
    if (sector >= 1 && sector < m_count && release) {
        HideTooltip();
        const MENUITEM* e = m_entries[sector];
        // A negative item names a submenu by its negated number, so item -5 opens menu 5.
        if (e->item < 0) {
            OpenSubmenu(int32_t(-int64_t(e->item)), p);
            return IM_RTN_NOTHING;
        }
        RunEntry(e);
    }
    return IM_RTN_NOTHING;
}

// A nested circular menu is owned by the menu that opens it, so that its end
// and its cancel travel up the chain; it opens centred on the pointer.
void CPopupMenuC::OpenSubmenu(int32_t menu, const MOUSEPKT* p)
{
    // The owner hears the submenu's number before the submenu opens.
    ToOwner(MSG_DocMenuChosen, MsgParm(uint32_t(menu)));
    // The pointer's client point is passed on, and Open maps it to the screen through this menu's
    // window, so the submenu opens around the pointer.
    AdoptChild(MakePopupMenuC(this, p->x, p->y, m_set, uint32_t(menu), m_depth + 1));
}

void* CPopupMenuC::OnDraw()
{
    auto* d = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!m_shown || !m_laidOut || !d || !m_popWin)
        return IM_RTN_NOTHING;
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, d);
    d->Msg(MSG_DrawErase, nullptr);
    // Half the width is the outer radius; OnMouse computes the same radius and centre for
    // hit-testing.
    const int32_t r = (m_rect.right - m_rect.left) / 2;
    m_outer = r;
    m_cx = m_cy = r + 1;
    // The custom background taken in Open wins; without it the style's stock background image is
    // drawn.
    IImage* back = m_background;
    if (!back) {
        if (IUIStyleMgr* style = CPopupKit::Style())
            back = style->UIStyleGetImage(kStockBackground);
    }
    Image(d, back, m_rect.left, m_rect.top);
    // The highlight is the centre disc for sector 0 or a pie slice for a ring sector; any other
    // m_sector value draws no highlight.
    if (m_sector == 0) {
        d->DrawSetFillColor(kCentreFill);
        MSGS_DrawCircle disc{r, r, kCentreRadius};
        d->Msg(MSG_DrawFillCircle, &disc);
        d->DrawSetLineColor(kBlack);
        MSGS_DrawCircleAA ring{r, r, kCentreRadius, 1};
        d->Msg(MSG_DrawCircleAA, &ring);
    } else if (m_sector >= 1 && m_sector <= kSectors) {
        d->DrawSetFillColor(kSectorFill);
        d->DrawSetLineColor(0);
        MSGS_DrawArc pie{r, r - 1, r - kPieInset, PieStart(m_sector), PieSweep()};
        d->Msg(MSG_DrawFillPie, &pie);
    }
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    // The centre shows the return image, offset by kIconHalf around the centre point.
    Image(d, rsc ? static_cast<IImage*>(rsc->RscPtr(kReturnImage)) : nullptr, m_cx - kIconHalf, m_cy - kIconHalf);
    DrawRing(d, m_cx, m_cy, r - kRingInset);
    d->Msg(MSG_DrawSetBlendMode, MsgParm(kBlendMode));
    CPopupKit::Update(m_popWin);
    return IM_RTN_NOTHING;
}

void CPopupMenuC::DrawRing(IDraw* d, int32_t cx, int32_t cy, int32_t ring)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    // Icon positions come from one vector turned by a single sector per step with a fixed cosine
    // and sine. Sector i sits at angle (i - 1) * step from the right, counter-clockwise on screen
    // because y is cy - vy.
    const double step = kTwoPi / kSectors;
    const double c = std::cos(step), s = std::sin(step);
    double vx = ring, vy = 0;
    for (int32_t i = 1; i <= kSectors; ++i) {
        const int32_t x = int32_t(cx + vx - kIconHalf), y = int32_t(cy - vy - kIconHalf);
        // Sectors at or past m_count have no entry and get nothing drawn, but the vector still
        // turns.
        if (i < m_count) {
            const MENUITEM* e = m_entries[i];
            if (e->image) {
                Image(d, e->image, x, y);
                // The check image is drawn over a marked entry's icon, and only when the entry has
                // an image.
                if (e->flags & MIF_MARKED)
                    Image(d, rsc ? static_cast<IImage*>(rsc->RscPtr(kCheckedImage)) : nullptr, x, y);
            }
            if (e->iconName) {
                d->DrawSetTextColor(kBlack);
                d->DrawSetFillColor(kBlack);
                d->DrawSetLineColor(kBlack);
                if (IMObject* mgr = pgp[hWinMgr])
                    mgr->Msg(MSG_WinMgrSetUIFont, d);
                const SIZE size = CPopupKit::TextSize(d, e->iconName);
                // The name is centred horizontally on the icon and placed kNameDrop plus half the
                // text height below the icon's top edge.
                d->DrawText(x - size.cx / 2 + kIconHalf, y + size.cy / 2 + kNameDrop, e->iconName);
            }
        }
        const double nx = vx * c - vy * s, ny = vx * s + vy * c;
        vx = nx;
        vy = ny;
    }
}
