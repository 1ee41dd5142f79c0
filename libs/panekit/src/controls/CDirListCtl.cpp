#include "controls/CDirListCtl.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "controls/FolderText.h"
#include "controls/MakerFields.h"
#include "hostkit/Folders.h"
#include "hostkit/Utf.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/IScrollBarCtl.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kBarId = 2;
constexpr int32_t kBarHeight = 20;
constexpr double kBarPageStep = 1.0;
// The layout of the columns: the first baseline 17 pixels down, 20 pixels
// a row, 16 pixels between columns and 6 before the first.
constexpr int32_t kFirstBaseline = 17;
constexpr int32_t kRowStep = 20;
constexpr int32_t kColumnGap = 16;
constexpr int32_t kLeftMargin = 6;
constexpr int32_t kIconWidth = 20;
constexpr int32_t kIconInset = 2;
constexpr int32_t kClipRightInset = 4;
// The bar's strip inside the list's rectangle.
constexpr int32_t kBarInsetLeft = 3;
constexpr int32_t kBarInsetRight = 2;
constexpr int32_t kBarInsetBottom = 2;
constexpr uint32_t kBackground = 0xFFFFFFFFu;
constexpr uint32_t kListElement = UIE_GRID;
// Mouse code 1 is no event the list answers.
constexpr int32_t kIgnoredMouseCode = 1;

// Images of the framework resource script.
constexpr uint32_t kFolderImage = 12;
constexpr uint32_t kRemovableImage = 24;
constexpr uint32_t kOpticalImage = 25;
constexpr uint32_t kNetworkImage = 26;
constexpr uint32_t kFixedImage = 27;

// The user folders offered among the places, after the home folder.
constexpr std::string_view kUserFolderKeys[] = {"DESKTOP", "DOCUMENTS", "DOWNLOAD", "PICTURES",
                                                 "MUSIC", "VIDEOS", "PUBLICSHARE", "TEMPLATES"};

IImage* ResourceImage(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? static_cast<IImage*>(rsc->RscPtr(id)) : nullptr;
}

IImage* DriveImage(uint32_t kind)
{
    switch (kind) {
    case SYSDRIVE_REMOVABLE: return ResourceImage(kRemovableImage);
    case SYSDRIVE_FIXED: return ResourceImage(kFixedImage);
    case SYSDRIVE_OPTICAL: return ResourceImage(kOpticalImage);
    case SYSDRIVE_NETWORK: return ResourceImage(kNetworkImage);
    default: return nullptr;
    }
}

// A host path as a place: UTF-16, ending in "/" like a drive's root.
std::u16string PlaceRoot(const std::string& hostPath)
{
    std::u16string root = hk::Utf8ToUtf16(hostPath);
    if (root.empty() || root.back() != u'/')
        root += u'/';
    return root;
}

} // namespace

IDirListCtl* MakeDirListCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    if (!parent || !loc)
        return nullptr;
    return new CDirListCtl(parent, id, *loc);
}

IMObject* MakeDirListCtl(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeDirListCtl(parent, id, loc);
    });
}

CDirListCtl::CDirListCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IDirListCtl(parent, id)
{
    m_loc = loc;
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
    m_columnX.push_back(0);
    const CTRLLOC barLoc{int32_t(CTRLLOC_BOTTOM), 0, 0, 0, 0, kBarHeight};
    m_bar = MakeScrollBar(this, kBarId, &barLoc);
    if (m_bar) {
        m_bar->CtlSetNotify(this);
        m_bar->ScrollSetAux(kBarPageStep);
        m_bar->ScrollSetMaxQuiet(0.0);
    }
}

CDirListCtl::~CDirListCtl() = default;

void* CDirListCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_DIRLIST);
    case MSG_DirListSetPath: return OnSetPath(MPPTR);
    case MSG_DirListGetPath: return const_cast<char16_t*>(m_folder.c_str());
    case MSG_DirListSetPattern: return OnSetPattern(MPPTR);
    case MSG_DirListAddEntry: return OnAddEntry(MPPTR);
    case MSG_SysDriveFound: return OnDriveFound(MPPTR);
    case MSG_CtlResize: return OnListResize(MPPTR);
    case MSG_CtlMouse: return OnListMouse(MPPTR);
    case MSG_CtlDraw: return OnListDraw();
    case MSG_ScrollNotify: return OnScrollNotify();
    }
    if ((MSGID & MSGC_MASK) == MSGC_DIR)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(CControl, MSGID);
}

// ---- Listing ----------------------------------------------------------------

void CDirListCtl::Clear()
{
    m_entries.clear();
    ListingChanged();
}

// A folder given without its final "/" lists its parent: only the part up
// to the last "/" is enumerated, the rest is kept as the name part.
void* CDirListCtl::OnSetPath(MSGP)
{
    MPARMPTR(const char16_t*, folder);
    m_folder = FolderText(folder);
    Clear();
    if (m_folder.empty()) {
        m_namePart.clear();
        ListPlaces();
        if (m_listingPlaces)
            return IM_RTN_NOTHING;
        m_folder = u"/";   // no places could be listed: show the root
    }
    const size_t cut = m_folder.rfind(u'/');
    m_enumFolder = cut == std::u16string::npos ? std::u16string() : m_folder.substr(0, cut + 1);
    m_namePart = cut == std::u16string::npos ? m_folder : m_folder.substr(cut + 1);
    // The list reads the folder itself; a folder that cannot be read simply
    // delivers nothing. Every name matches here: the pattern only filters
    // what is drawn.
    if (auto* sys = GPObj<ISystem>(hSystem)) {
        MSGS_SysEnumFiles m{this, MSG_DirListAddEntry, m_enumFolder.c_str(), u"*", 0, 0};
        sys->SysEnumFiles(&m);
    }
    SortEntries();
    return IM_RTN_NOTHING;
}

// The places of the machine: the root, the home folder, the user folders
// that exist and the mounted volumes, in that order.
void CDirListCtl::ListPlaces()
{
    m_listingPlaces = 0;
    auto* sys = GPObj<ISystem>(hSystem);
    if (!sys)
        return;
    m_listingPlaces = 1;
    const bool listed = sys->SysEnumDrives(this);
    m_listingPlaces = listed ? 1 : 0;
    if (!listed) {
        Clear();
        return;
    }
    // The root comes first; the user's own folders go right after it.
    std::vector<Entry> mounts;
    if (!m_entries.empty())
        mounts.assign(m_entries.begin() + 1, m_entries.end());
    if (m_entries.size() > 1)
        m_entries.erase(m_entries.begin() + 1, m_entries.end());
    ListingChanged();
    IImage* folderImage = ResourceImage(kFolderImage);
    const std::string home = hk::HomeFolder();
    if (!home.empty() && sys->SysIsFolder(hk::Utf8ToUtf16(home).c_str()))
        AddPlace(PlaceRoot(home), folderImage);
    for (std::string_view key : kUserFolderKeys) {
        const std::string folder = hk::UserFolder(key);
        if (!folder.empty() && sys->SysIsFolder(hk::Utf8ToUtf16(folder).c_str()))
            AddPlace(PlaceRoot(folder), folderImage);
    }
    for (Entry& e : mounts)
        AddPlace(e.name, e.icon);
}

void CDirListCtl::AddPlace(const std::u16string& root, IImage* icon)
{
    for (const Entry& e : m_entries)
        if (e.name == root)
            return;
    Entry e;
    e.name = root;
    e.icon = icon;
    e.isDir = 1;
    e.choosable = IsChoosableName(root) ? 1 : 0;
    m_entries.push_back(std::move(e));
    ListingChanged();
}

void* CDirListCtl::OnDriveFound(MSGP)
{
    MPARMPTR(const MSGS_SysDriveFound*, d);
    if (!d || !d->root || !m_listingPlaces)
        return IM_RTN_NOTHING;
    std::u16string root = FolderText(d->root);
    if (root.empty() || root.back() != u'/')
        root += u'/';
    AddPlace(root, DriveImage(d->kind));
    return IM_RTN_NOTHING;
}

void* CDirListCtl::OnAddEntry(MSGP)
{
    MPARMPTR(const MSGS_SysFileFound*, f);
    if (!f || !f->path)
        return IM_RTN_NOTHING;
    if (f->bits & (SYSFILE_HIDDEN | SYSFILE_FOLDER_END))
        return IM_RTN_NOTHING;
    // Back to the first column; the bar redraws only when it moves.
    if (m_bar && m_bar->ScrollGetPos() != 0.0)
        m_bar->ScrollSetPos(0.0);
    m_firstColumn = 1;
    const std::u16string_view path(f->path);
    const size_t cut = path.find_last_of(u"/\\");
    Entry e;
    e.name = std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
    e.isDir = (f->bits & SYSFILE_FOLDER_START) ? 1 : 0;
    e.icon = e.isDir ? ResourceImage(kFolderImage) : nullptr;
    e.readOnly = (f->bits & SYSFILE_READONLY) ? 1 : 0;
    e.choosable = IsChoosableName(e.name) ? 1 : 0;
    m_entries.push_back(std::move(e));
    ListingChanged();
    return IM_RTN_NOTHING;
}

// A folder's order on disk is not fixed: the listing is sorted by name,
// letters compared without regard to case first.
void CDirListCtl::SortEntries()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return FolderNameLess(a.name, b.name); });
    ListingChanged();
}

void* CDirListCtl::OnSetPattern(MSGP)
{
    MPARMPTR(const char16_t*, pattern);
    const std::u16string_view next = pattern ? pattern : u"";
    if (next == m_pattern)
        return IM_RTN_NOTHING;
    m_pattern = next;
    for (Entry& e : m_entries)
        e.matchKnown = 0;
    ListingChanged();
    return IM_RTN_NOTHING;
}

// An entry's answer is kept until the pattern changes. Without the
// services nothing matches, and nothing is kept: the layout is made again
// on the next draw.
bool CDirListCtl::Matches(Entry& e)
{
    if (e.matchKnown)
        return e.matched != 0;
    if (m_pattern.empty())
        return false;
    IMObject* svc = pgp[hServices];
    if (!svc) {
        m_matchesUndecided = 1;
        return false;
    }
    MSGS_SvcMatchList m{m_pattern.c_str(), e.name.c_str()};
    e.matched = MsgBool(svc->Msg(MSG_SvcMatchList, &m)) ? 1 : 0;
    e.matchKnown = 1;
    return e.matched != 0;
}

// ---- Layout and drawing ------------------------------------------------------------

void* CDirListCtl::OnListResize(MSGP)
{
    CControl::Msg(MSG_CtlResize, MPPTR);
    if (!m_shown || !m_bar)
        return IM_RTN_NOTHING;
    RECT strip{m_rect.left + kBarInsetLeft, m_rect.top, m_rect.right - kBarInsetRight,
               m_rect.bottom - kBarInsetBottom};
    m_bar->CtlResize(&strip);
    return IM_RTN_NOTHING;
}

int32_t CDirListCtl::ScrollOffset() const
{
    const size_t k = size_t(m_firstColumn - 1);
    return k < m_columnX.size() ? m_columnX[k] : 0;
}

void* CDirListCtl::OnListDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    const RECT area = m_childArea;
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (style)
        style->UIStyleBeginPaint(this, kListElement);
    draw->DrawSetFillColor(kBackground);
    draw->DrawFillRect(m_rect);
    draw->DrawSetTextColor(m_color3);
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, draw);

    const RECT clip{area.left, area.top, area.right - kClipRightInset, area.bottom};
    draw->DrawClipPush();
    draw->DrawClipRect(clip);
    LayOutAll(draw, area);
    // Only the entries in sight are drawn, in the order they were laid out;
    // a column none of whose entries DrawEntry would draw (they share the
    // column's left edge) is passed over whole.
    const int64_t s = ScrollOffset();
    for (size_t k = 0; k < m_columnFirst.size(); ++k) {
        const size_t from = m_columnFirst[k];
        const size_t to = k + 1 < m_columnFirst.size() ? m_columnFirst[k + 1] : m_order.size();
        if (from >= to)
            continue;
        if (int64_t(m_entries[m_order[from]].rect.left) - s - m_columnMargin[k] > clip.right)
            continue;
        if (int64_t(m_columnReach[k]) - s < clip.left)
            continue;
        for (size_t i = from; i < to; ++i)
            DrawEntry(draw, m_entries[m_order[i]], clip);
    }
    draw->DrawClipPop();

    if (style) {
        style->UIStylePaintBorder(kUIStateBody);
        style->UIStylePaintGlyph(kUIStateBody);
    }
    draw->DrawSaveRectMargin(m_rect);
    if (m_bar)
        m_bar->ScrollSetMax(double(m_columns - 1));
    return IM_RTN_NOTHING;
}

CDirListCtl::FontKey CDirListCtl::CurrentFont(IDraw* draw)
{
    FontKey key;
    key.font = draw->DrawGetFont();
    key.lineHeight = draw->DrawGetLineHeight();
    draw->DrawTextSize(u"Wg0.", &key.probe);
    return key;
}

// Folders first, then the files the pattern lets through, each group in
// the listing's order. Every entry is laid out (the columns, the bar and
// the hit test need them all): the scroll offset, the place of the first
// visible column, is known only once the columns before it are laid out.
void CDirListCtl::LayOutAll(IDraw* draw, const RECT& area)
{
    const FontKey font = CurrentFont(draw);
    if (!(font == m_font)) {
        for (Entry& e : m_entries)
            e.measured = 0;
        m_font = font;
        m_laidOutValid = 0;
    }
    const RECT& was = m_laidOutArea;
    if (m_laidOutValid && was.left == area.left && was.top == area.top && was.right == area.right &&
        was.bottom == area.bottom)
        return;
    m_x = area.left + kLeftMargin;
    m_y = area.top + kFirstBaseline;
    m_widest = 0;
    m_columns = 1;
    m_columnX.assign(1, 0);
    m_order.clear();
    m_columnFirst.assign(1, 0);
    m_columnMargin.assign(1, 0);
    m_columnReach.assign(1, INT64_MIN);
    m_matchesUndecided = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].isDir)
            LayOut(draw, i, area);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.isDir)
            continue;
        if (!Matches(e)) {
            e.filteredOut = 1;
            continue;
        }
        LayOut(draw, i, area);
    }
    m_laidOutArea = area;
    m_laidOutValid = m_matchesUndecided ? 0 : 1;
}

// Places one entry at the cursor and moves the cursor down, or to the top
// of the next column when the next row would not fit.
void CDirListCtl::LayOut(IDraw* draw, size_t index, const RECT& area)
{
    Entry& e = m_entries[index];
    e.filteredOut = 0;
    e.column = m_columns;
    if (!e.measured) {
        e.size = SIZE{};
        draw->DrawTextSize(e.name.c_str(), &e.size);
        e.measured = 1;
    }
    const SIZE size = e.size;
    int32_t w = size.cx;
    if (e.icon)
        w += kIconWidth;
    m_widest = std::max(m_widest, w);
    e.rect = RECT{m_x, m_y - size.cy, m_x + w, m_y};
    m_order.push_back(uint32_t(index));
    const int64_t margin = int64_t(e.rect.bottom) - e.rect.top;
    m_columnMargin.back() = std::max(m_columnMargin.back(), margin);
    m_columnReach.back() = std::max(m_columnReach.back(), int64_t(e.rect.right) + margin);
    m_y += kRowStep;
    if (m_y + 1 > area.bottom) {
        ++m_columns;
        m_x += m_widest + kColumnGap;
        m_columnX.push_back(m_x - area.left - kLeftMargin);
        m_y = area.top + kFirstBaseline;
        m_widest = 0;
        m_columnFirst.push_back(uint32_t(m_order.size()));
        m_columnMargin.push_back(0);
        m_columnReach.push_back(INT64_MIN);
    }
}

// An entry in a column scrolled out of sight, or not yet reached, would
// draw only clipped pixels: it is passed over. Its line height is kept as a
// margin on either side for glyphs reaching past their measured width.
void CDirListCtl::DrawEntry(IDraw* draw, const Entry& e, const RECT& clip)
{
    const int32_t s = ScrollOffset();
    const int64_t margin = int64_t(e.rect.bottom) - e.rect.top;
    if (int64_t(e.rect.left) - s - margin > clip.right || int64_t(e.rect.right) - s + margin < clip.left)
        return;
    int32_t textX = e.rect.left - s;
    if (e.icon) {
        draw->DrawImage(e.icon, e.rect.left - s + kIconInset, e.rect.top + kIconInset);
        textX += kIconWidth;
    }
    draw->DrawText(textX, e.rect.bottom, e.name.c_str());
}

void* CDirListCtl::OnScrollNotify()
{
    if (m_bar)
        m_firstColumn = int32_t(m_bar->ScrollGetPos()) + 1;
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

// ---- The mouse ---------------------------------------------------------------------

void* CDirListCtl::OnListMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p || p->code == MC_LEAVE || p->code == MC_WHEEL || p->code == kIgnoredMouseCode)
        return IM_RTN_NOTHING;
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetCursor, MsgParm(uint32_t(CSR_ARROW)));
    if (p->code != MC_LDOWN)
        return IM_RTN_NOTHING;
    // The last entry drawn under the pointer; an entry never drawn has an
    // empty rectangle and is never hit.
    IMObject* svc = pgp[hServices];
    const int32_t s = ScrollOffset();
    const Entry* hit = nullptr;
    for (const Entry& e : m_entries) {
        if (e.filteredOut)
            continue;
        const RECT r{e.rect.left - s, e.rect.top, e.rect.right - s, e.rect.bottom};
        MSGS_SvcPtInRect in{p->x, p->y, &r};
        if (r.right > r.left && svc && MsgBool(svc->Msg(MSG_SvcPtInRect, &in)))
            hit = &e;
    }
    if (!hit || !hit->choosable || !m_parent)
        return IM_RTN_NOTHING;
    // The parent may list another folder in answer: send a copy.
    const std::u16string name = hit->name;
    MSGS_DirListFileChosen chosen{name.c_str(), hit->isDir, hit->readOnly};
    m_parent->Msg(MSG_DirListFileChosen, &chosen);
    return IM_RTN_NOTHING;
}
