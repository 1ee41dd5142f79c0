/*
 * Shows a folder path as one line of text beside an up-one-level icon button that it creates as
 * its child and listens to. A set-path message stores the path after passing it through
 * FolderText, and a get-path message hands back a pointer into the stored string. Any button
 * notice from the icon cuts the path to its parent folder and sends that path to the parent with
 * the same set-path message. Drawing fills the rectangle, writes the text, paints the style frame
 * and then lets the icon draw itself on top.
 */
#include "controls/CDirPathCtl.h"

#include "controls/FolderText.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kUpImage = 5;   // the style manager's stock up-one-level image
constexpr CTRLLOC kUpLoc{int32_t(CTRLLOC_PARENT), 8.0f, 5.0f, 24.0f, 21.0f, 0};
constexpr int32_t kTextLeft = 30;
constexpr int32_t kTextHeight = 15;
constexpr int32_t kBaselineLift = 2;
constexpr uint32_t kPathBackground = 0xFFFFFFFFu;
constexpr uint32_t kPaintElement = UIE_GRID;

} // namespace

IDirPathCtl* MakeDirPathCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    // Returns null without a parent or a location; otherwise the control gets its own copy of
    // *loc.
    if (!parent || !loc)
        return nullptr;
    return new CDirPathCtl(parent, id, *loc);
}

IMObject* MakeDirPathCtl(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeDirPathCtl(parent, id, loc);
    });
}

CDirPathCtl::CDirPathCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IDirPathCtl(parent, id)
{
    m_loc = loc;
    // The fourth colour is copied from the parent once, at construction.
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
    // The icon's id is one above this control's; if making it fails, the control lives on without
    // an icon.
    m_up = MakeIconCtl(this, id + 1, &kUpLoc, nullptr, false);
    if (!m_up)
        return;
    // With this control as the icon's notify target, a press arrives here as MSG_BtnNotify, which
    // the dispatcher routes to OnUpLevel.
    m_up->CtlSetNotify(this);
    // The icon keeps a copy of the stock image.
    if (auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr))
        if (IImage* image = style->UIStyleGetImage(kUpImage))
            m_up->BtnSetImage(image);
}

CDirPathCtl::~CDirPathCtl() = default;

void* CDirPathCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_DIRPATH);
    case MSG_DirSetPath: return OnSetPath(MPPTR);
    // The pointer points into m_path and stays valid only until a set-path or an up-level changes
    // it.
    case MSG_DirGetPath: return const_cast<char16_t*>(m_path.c_str());
    case MSG_CtlDraw: return OnPathDraw();
    case MSG_BtnNotify: return OnUpLevel();
    }
    // Unhandled directory and button messages are answered as ignored here instead of going on to
    // CControl.
    if ((MSGID & MSGC_MASK) == MSGC_DIR || (MSGID & MSGC_MASK) == MSGC_BUTTON)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(CControl, MSGID);
}

void* CDirPathCtl::OnSetPath(MSGP)
{
    MPARMPTR(const char16_t*, path);
    m_path = FolderText(path);
    return IM_RTN_NOTHING;
}

std::u16string CDirPathCtl::ParentFolder(const std::u16string& path)
{
    if (path.size() < 2)
        return {};
    // The backward search starts at the second-to-last character, so a trailing slash is skipped:
    // for u"/a/b/" (size 5) it starts at index 3, finds the slash at 2 and gives u"/a/"; u"/a"
    // gives u"/"; u"ab" gives empty.
    const size_t cut = path.rfind(u'/', path.size() - 2);
    return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

// Whether the icon went down or up, the path goes one folder up; the parent
// lists the new folder and redraws both controls.
void* CDirPathCtl::OnUpLevel()
{
    m_path = ParentFolder(m_path);
    if (m_parent) {
        // A copy is sent, so the parent may set this control's path again during the call without
        // freeing the text it is reading.
        const std::u16string path = m_path;
        m_parent->Msg(MSG_DirSetPath, const_cast<char16_t*>(path.c_str()));
    }
    return IM_RTN_NOTHING;
}

void* CDirPathCtl::OnPathDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    draw->DrawRestoreRect(m_rect);
    if (style)
        style->UIStyleBeginPaint(this, kPaintElement);
    draw->DrawSetFillColor(kPathBackground);
    draw->DrawFillRect(m_rect);
    if (m_up)
        if (const RECT* icon = m_up->CtlGetRect())
            draw->DrawSaveRectMargin(*icon);
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, draw);
    SIZE size{};
    draw->DrawTextSize(m_path.c_str(), &size);
    draw->DrawSetTextColor(m_color3);
    // Centres a 15-unit text line and lifts it by 2: for top 100 and bottom 130, (30 - 15) / 2 =
    // 7, so the baseline is 130 - 7 - 2 = 121.
    const int32_t baseline = m_rect.bottom - (m_rect.bottom - m_rect.top - kTextHeight) / 2 - kBaselineLift;
    draw->DrawText(m_rect.left + kTextLeft, baseline, m_path.c_str());
    if (style) {
        style->UIStylePaintBorder(kUIStateBody);
        style->UIStylePaintGlyph(kUIStateBody);
    }
    // The icon is drawn last, so it lies over the filled background.
    if (m_up)
        m_up->CtlDraw();
    return IM_RTN_NOTHING;
}
