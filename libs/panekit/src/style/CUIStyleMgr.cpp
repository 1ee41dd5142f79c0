/*
 * Keeps named style sets and paints controls with the current one. Each set is a block that holds
 * the single-element records first and then the element-by-state records. The current style is two
 * pointer arrays, m_singles and m_states, aimed at the selected block, or at the built-in tables
 * while the constructor builds its blocks. Whole-control messages (PaintCtlBack, BeginPaint) set
 * the shared m_control, m_draw, m_rect and m_element that every primitive reads, so they must come
 * before item paints. Items advance m_left from the left and m_right from the right. Between
 * SetElement and Paint, items are only measured and queued, so the element's highlight can be
 * sized to its content before the content is painted over it.
 */
#include "style/CUIStyleMgr.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "basekit/rsc/IRscMgr.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "panekit/controls/IControl.h"
#include "panekit/images/IBkImage.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/WinIds.h"

namespace {

// Background kinds.
enum : uint32_t {
    // Values of a record's back field as Back switches on them; any other value paints no
    // background.
    BACK_GRADIENT_AB = 1,
    BACK_GRADIENT_BA = 2,
    BACK_SOLID = 7,
    BACK_RESTORE = 8,
    BACK_INSET_AB = 9,
    BACK_INSET_BA = 10,
    BACK_ERASE = 11,
};
// Border kinds.
enum : uint32_t {
    // Values of a record's border field as Border switches on them; others draw no border.
    BORDER_STOCK6 = 1,
    BORDER_OUTLINE = 2,
    BORDER_ROUNDED = 3,
    BORDER_THREE = 4,
    BORDER_BEVEL = 5,
    BORDER_INSET_OUTLINE = 6,
    BORDER_INSET_STOCK6 = 7,
    BORDER_SIDE_LINE = 8,
    BORDER_STOCK3 = 9,
};
// Glyph kinds.
enum : uint32_t {
    // Values of a record's glyph field as Glyph switches on them; others draw nothing.
    GLYPH_GLOW6 = 1,
    GLYPH_SHADE10 = 3,
    GLYPH_INSET_GLOW6 = 4,
    GLYPH_GLOW3 = 5,
};
// Flags of a record.
constexpr uint32_t kFlagInsetGradient = 0x1;

constexpr int32_t kRoundRadius = 8;
constexpr uint32_t kStockSecond = 0xFF000000u;
constexpr int32_t kStockSize6 = 6;
constexpr int32_t kStockSize3 = 3;
constexpr int32_t kStockSize10 = 10;
constexpr int32_t kShadeVariant = 3;

// Cursor that whole-control and item paints start from; an element with its own rectangle starts
// from kElementCursor instead.
constexpr int32_t kCursorStart = 8;
constexpr int32_t kElementCursor = 2;
constexpr int32_t kTextGap = 10;
constexpr int32_t kTightShift = 8;
constexpr int32_t kTightGap = 5;
constexpr int32_t kWrapInset = 4;
constexpr int32_t kImageMax = 16;
constexpr int32_t kImageGap = 8;
constexpr int32_t kTightImageGap = 4;
constexpr int32_t kNoImageSpace = 24;
constexpr int32_t kIconSpace = 24;
constexpr int32_t kIconHeight = 14;
constexpr int32_t kHighlightPad = 5;
constexpr int32_t kInsetX = 6;
constexpr int32_t kInsetY = 3;
constexpr int32_t kFitX = 6;
constexpr int32_t kFitY = 3;

// Resource drawn by Icon, recoloured with kMarkColor under kMarkBlendMode.
constexpr uint32_t kImgMark = 44;
constexpr uint32_t kMarkColor = 0xFFFFC0A8u;
constexpr uint32_t kMarkBlendMode = 1;

constexpr uint32_t kFlagPopupImage2 = 0x10;

RECT Inset(const RECT& r, const UIPARTSTYLE& R)
{
    // The record's four inset fields shrink each side; for example insets of 2 turn {0,0,100,20}
    // into {2,2,98,18}.
    return RECT{r.left + R.insetLeft, r.top + R.insetTop, r.right - R.insetRight, r.bottom - R.insetBottom};
}

// Set blocks come from the system object's memory service.
void* BlockAlloc(size_t size)
{
    ISystem* sys = KvSystem();
    // Null without a system object. BuildBlock then returns null, and the constructor skips that
    // set.
    return sys ? sys->SysAlloc(size) : nullptr;
}
void BlockFree(void* block)
{
    if (ISystem* sys = KvSystem(); sys && block)
        sys->SysFree(block);
}

IImage* RscImage(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? static_cast<IImage*>(rsc->RscPtr(id)) : nullptr;
}

} // namespace

IMObject* MakeUIStyleMgr()
{
    // The constructor stores itself in pgp[hUIStyleMgr], and the caller receives the object from
    // that slot.
    new CUIStyleMgr();
    return pgp[hUIStyleMgr];
}

CUIStyleMgr::CUIStyleMgr()
{
    // m_sets must exist before OnAddSet, which returns without storing when it is null.
    m_name = MakeStr();
    m_sets = MakeNameTree();
    pgp[hUIStyleMgr] = this;
    // Both "Default" and "Dark Gradients" are copies of built-in set A, and "Light Blue" is a copy
    // of set B. Each block is a copy taken by BuildBlock.
    PointAtBuiltIn(UIDataSet::A);
    MSGS_UIStyleAddSet set{u"Default", BuildBlock()};
    if (set.block)
        OnAddSet(&set);
    set = {u"Dark Gradients", BuildBlock()};
    if (set.block)
        OnAddSet(&set);
    PointAtBuiltIn(UIDataSet::B);
    set = {u"Light Blue", BuildBlock()};
    if (set.block)
        OnAddSet(&set);
    // Points the current style at the stored block, not at the built-in tables, and repaints the
    // open controls.
    OnSelect(const_cast<char16_t*>(u"Dark Gradients"));
}

CUIStyleMgr::~CUIStyleMgr()
{
    // The tree owns each block as a value, so each block is freed before the tree is released.
    if (m_sets) {
        const uint32_t n = m_sets->NameCount();
        for (uint32_t i = 0; i < n; ++i)
            BlockFree(m_sets->NameValueAt(i));
        m_sets->Release();
    }
    if (m_name)
        m_name->Release();
    // Clears the global slot only when it still points here, so a newer manager stays registered.
    if (pgp[hUIStyleMgr] == this)
        pgp[hUIStyleMgr] = nullptr;
}

void* CUIStyleMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // Empty text when the name string could not be made.
    case MSG_UIStyleGetName: return const_cast<char16_t*>(m_name ? m_name->StrText() : u"");
    case MSG_UIStyleLoad: return IM_RTN_NOTHING;   // no style files exist
    case MSG_UIStyleAddSet: return OnAddSet(MPPTR);
    case MSG_UIStyleSave: return IM_RTN_NOTHING;
    case MSG_UIStyleApply: return OnApply();
    case MSG_UIStyleFillList: return OnFillList(MPPTR);
    case MSG_UIStyleSelect: return OnSelect(MPPTR);
    case MSG_UIStylePaintCtlBack: return OnPaintCtlBack(MPPTR);
    case MSG_UIStylePaintCtlFrame: return OnPaintCtlFrame(MPPTR);
    case MSG_UIStylePaintCaption: return OnPaintCaption(MPPTR);
    case MSG_UIStyleCaptionHitTest: return OnCaptionHitTest(MPPTR);
    case MSG_UIStyleInsetRect: return OnInsetRect(MPPTR);
    case MSG_UIStyleFitRect: return OnFitRect(MPPTR);
    case MSG_UIStylePaintChildren: return OnPaintChildren(MPPTR);
    case MSG_UIStylePaintCaptionBack: return OnPaintCaptionBack(MPPTR);
    case MSG_UIStylePaintCaptionFrame: return OnPaintCaptionFrame(MPPTR);
    case MSG_UIStyleCaptionHeight: return MRTNVAL(28);
    case MSG_UIStyleGetColor: return OnGetColor(MPPTR);
    case MSG_UIStyleGetImage: return OnGetImage(MPPTR);
    case MSG_UIStyleTextHeight: return OnTextHeight();
    // A non-zero colour replaces each record's text colour in Text; zero returns to the record
    // colours.
    case MSG_UIStyleSetTextColor: m_textOverride = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_UIStyleBeginPaint: return OnBeginPaint(MPPTR);
    case MSG_UIStyleSetElement: return OnSetElement(MPPTR);
    case MSG_UIStylePaint: return OnPaint(MPPTR);
    // Only the pointer is kept; primitives read it later, so the caller's rectangle must outlive
    // the paints that use it.
    case MSG_UIStyleSetRect: m_rect = static_cast<RECT*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_UIStylePaintBack: return OnPaintBack(MPPTR);
    case MSG_UIStylePaintGlyph: return OnPaintGlyph(MPPTR);
    case MSG_UIStylePaintBorder: return OnPaintBorder(MPPTR);
    case MSG_UIStylePaintText: return OnPaintText(MPPTR);
    case MSG_UIStylePaintImage: return OnPaintImage(MPPTR);
    case MSG_UIStylePaintIcon: return OnPaintIcon(MPPTR);
    case MSG_UIStylePaintLine: return OnPaintLine(MPPTR);
    case MSG_UIStylePaintGroupBox: return OnPaintGroupBox(MPPTR);
    case MSG_UIStylePaintTreeRow: return OnPaintTreeRow(MPPTR);
    case MSG_UIStyleHitExpander: return OnHitExpander(MPPTR);
    case MSG_UIStylePaintListRow: return OnPaintListRow(MPPTR);
    case MSG_UIStylePaintScrollBar: return OnPaintScrollBar(MPPTR);
    case MSG_UIStyleHitScrollBar: return OnHitScrollBar(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_MDMSkipAtrs: return IM_RTN_TRUE;
    }
    return IM_RTN_IGNORED;
}

// ---- Style sets -------------------------------------------------------------

const UIPARTSTYLE* CUIStyleMgr::Rec(uint32_t element, uint32_t state) const
{
    // Element-by-state records sit row by row, at element * kUIStates + state. Single elements
    // follow the state elements, take no state, and have one record each. Anything past them gives
    // null.
    if (element < kUIStateElements)
        return state < kUIStates ? m_states[element * kUIStates + state] : nullptr;
    if (element < kUIStateElements + kUISingleElements)
        return &m_singles[element - kUIStateElements]->part;
    return nullptr;
}

void CUIStyleMgr::PointAtBuiltIn(UIDataSet set)
{
    for (uint32_t e = 0; e < kUIStateElements; ++e)
        for (uint32_t s = 0; s < kUIStates; ++s)
            m_states[e * kUIStates + s] = &BuiltInRecord(set, e, s);
    for (uint32_t i = 0; i < kUISingleElements; ++i)
        m_singles[i] = &BuiltInSingle(set, kUIStateElements + i);
}

// Records live in the block at the offsets its layout fixes; the block is
// aligned for words, so the records are read in place.
void CUIStyleMgr::PointAtBlock(uint8_t* block)
{
    // The layout matches BuildBlock, with the single records first and then the state records row
    // by row, so PointAtBlock(BuildBlock()) reads the same records as before.
    for (uint32_t i = 0; i < kUISingleElements; ++i)
        m_singles[i] = reinterpret_cast<const UIPARTSTYLE2*>(block + i * kUISingleRecordBytes);
    uint8_t* states = block + kUISingleElements * kUISingleRecordBytes;
    for (uint32_t j = 0; j < kUIStateElements * kUIStates; ++j)
        m_states[j] = reinterpret_cast<const UIPARTSTYLE*>(states + j * kUIStateRecordBytes);
}

uint8_t* CUIStyleMgr::BuildBlock()
{
    auto* block = static_cast<uint8_t*>(BlockAlloc(kUIStyleSetBytes));
    if (!block)
        return nullptr;
    for (uint32_t i = 0; i < kUISingleElements; ++i)
        std::memcpy(block + i * kUISingleRecordBytes, m_singles[i], kUISingleRecordBytes);
    uint8_t* states = block + kUISingleElements * kUISingleRecordBytes;
    for (uint32_t j = 0; j < kUIStateElements * kUIStates; ++j)
        std::memcpy(states + j * kUIStateRecordBytes, m_states[j], kUIStateRecordBytes);
    return block;
}

void* CUIStyleMgr::OnAddSet(MSGP)
{
    MPARMPTR(const MSGS_UIStyleAddSet*, m);
    // On success the tree owns m->block; the manager frees it later.
    if (!m || !m->name || !m->block || !m_sets)
        return IM_RTN_NOTHING;
    void* old = m_sets->NameGet(m->name);
    m_sets->NameSet(m->name, m->block);
    // A replaced block is given back unless the current style still reads it.
    if (old && old != m->block) {
        // A block begins with its first single record, so this pointer tells whether the current
        // style reads the old block. If it does, the style is moved to the new block before the
        // old one is freed.
        if (reinterpret_cast<const void*>(m_singles[0]) == old)
            PointAtBlock(static_cast<uint8_t*>(m->block));
        BlockFree(old);
    }
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnSelect(MSGP)
{
    MPARMPTR(const char16_t*, given);
    if (!given)
        return IM_RTN_NOTHING;
    // The name may be the text of one of the strings it is copied into.
    const std::u16string name(given);
    // The name is stored even when no set has it; the style then stays as it was and nothing
    // repaints.
    if (m_name)
        m_name->StrSet(name.c_str());
    if (SESSIONDATA* s = KvSession(); s && s->uiStyleName)
        s->uiStyleName->StrSet(name.c_str());
    auto* block = static_cast<uint8_t*>(m_sets ? m_sets->NameGet(name.c_str()) : nullptr);
    if (!block)
        return IM_RTN_NOTHING;
    PointAtBlock(block);
    OnApply();
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnApply()
{
    IDbObject* list = GPObj<IDbObject>(hCtlList);
    if (!list)
        return IM_RTN_NOTHING;
    IDbObject* end = list->DbSLEnd();
    // The list is walked from its first node up to its end mark; closing windows are skipped, and
    // every other node repaints its frame and content.
    for (IDbObject* n = list->DbNext(); n && n != end; n = n->DbNext()) {
        if (MsgBool(n->Msg(MSG_WinIsClosing, nullptr)))
            continue;
        n->Msg(MSG_WinPaintFrame, nullptr);
        n->Msg(MSG_CtlRefresh, nullptr);
    }
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnFillList(MSGP)
{
    MPARMPTR(IMObject*, list);
    // The list is remembered even when it is null.
    m_list = list;
    if (!list || !m_sets)
        return IM_RTN_NOTHING;
    list->Msg(MSG_TreeClear, nullptr);
    const uint32_t n = m_sets->NameCount();
    for (uint32_t i = 0; i < n; ++i) {
        // Items come in the tree's own order.
        MSGS_TreeItem item{m_sets->NameAt(i), 0, nullptr, 0, 1};
        list->Msg(MSG_TreeAddItem, &item);
    }
    const char16_t* current = m_name ? m_name->StrText() : u"";
    // Whatever index the list answers for the current name is selected, so the list shows the
    // current style.
    void* index = list->Msg(MSG_TreeFindText, const_cast<char16_t*>(current));
    list->Msg(MSG_TreeSetCurSel, index);
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnDataChanged(MSGP)
{
    // Reacts only when the changed object is the current name string, and copies it into the
    // session.
    if (MPPTR && MPPTR == m_name) {
        const std::u16string name(m_name->StrText());
        if (SESSIONDATA* s = KvSession(); s && s->uiStyleName)
            s->uiStyleName->StrSet(name.c_str());
    }
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnGetColor(MSGP)
{
    MPARMPTR(const MSGS_UIStyleGetColor*, m);
    const UIPARTSTYLE* R = m ? Rec(m->element, m->state) : nullptr;
    if (!R)
        return IM_RTN_NOTHING;
    // Index 0 to 4 picks the text, line, border, A or B colour; any other index, or an element or
    // state out of range, gives nothing.
    switch (m->index) {
    case 0: return MsgParm(R->textColor);
    case 1: return MsgParm(R->lineColor);
    case 2: return MsgParm(R->borderColor);
    case 3: return MsgParm(R->colorA);
    case 4: return MsgParm(R->colorB);
    default: return IM_RTN_NOTHING;
    }
}

void* CUIStyleMgr::OnGetImage(MSGP)
{
    switch (MsgU32(MPPTR)) {
    case 0:
    case 2: return RscImage(79);
    case 1: return RscImage(78);
    case 3: return RscImage(91);
    case 4: return RscImage(92);
    case 5: return RscImage(13);
    // Which of the two resources is used depends on a flag of the window element's first-state
    // record.
    case 6: return RscImage((Rec(UIE_WINDOW, 0)->flags & kFlagPopupImage2) ? 67 : 34);
    default: return IM_RTN_NOTHING;
    }
}

void* CUIStyleMgr::OnTextHeight()
{
    const SESSIONDATA* s = KvSession();
    // 0 when there is no session.
    return MRTNVAL(s ? s->textHeight : 0);
}

// ---- Whole-control parts ----------------------------------------------------

void CUIStyleMgr::SetControl(IMObject* control)
{
    m_control = control;
    // Every primitive draws through m_draw, so a control without a drawing object makes them
    // return early.
    m_draw = control ? static_cast<IDraw*>(control->Msg(MSG_CtlGetDraw, nullptr)) : nullptr;
}

void CUIStyleMgr::SetUIFont()
{
    // Called before each text measurement, so sizes are taken in the window manager's UI font.
    if (IMObject* mgr = pgp[hWinMgr]; mgr && m_draw)
        mgr->Msg(MSG_WinMgrSetUIFont, m_draw);
}

void* CUIStyleMgr::OnPaintCtlBack(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintCtl*, m);
    if (!m || !m->control || !m->rect)
        return IM_RTN_NOTHING;
    SetControl(m->control);
    m_rect = m->rect;
    m_element = m->element;
    // Both cursors restart at kCursorStart, and the same value is returned as where content
    // begins.
    m_left = m_right = kCursorStart;
    if (!m_draw)
        return IM_RTN_NOTHING;
    Back(kUIStateBody);
    // The painted background is saved in the drawing object after Back paints it.
    m_draw->DrawSaveBits();
    return MRTNVAL(kCursorStart);
}

void* CUIStyleMgr::OnPaintCtlFrame(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintCtl*, m);
    if (!m || !m->control || !m->rect)
        return IM_RTN_NOTHING;
    SetControl(m->control);
    m_rect = m->rect;
    m_element = m->element;
    Border(kUIStateBody);
    Glyph(kUIStateBody);
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnInsetRect(MSGP)
{
    MPARMPTR(const MSGS_UIStyleRect*, m);
    // Example: {0,0,100,50} becomes {6,3,94,47}.
    if (m && m->rect)
        *m->rect = RECT{m->rect->left + kInsetX, m->rect->top + kInsetY, m->rect->right - kInsetX,
                        m->rect->bottom - kInsetY};
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnFitRect(MSGP)
{
    MPARMPTR(const MSGS_UIStyleFitRect*, m);
    if (!m || !m->rect || !m->area)
        return IM_RTN_NOTHING;
    RECT& r = *m->rect;
    const RECT& a = *m->area;
    // Width and height count both edge pixels, so {10,0,20,0} is 11 wide.
    const int32_t w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    // The rect is pushed back inside the area, keeping a margin of kFitX; the right edge is tested
    // first. Example: rect 90..120 in area 0..100 gives 126 > 100, so right becomes 94 and left 94
    // - 31 = 63.
    if (r.right + kFitX > a.right) {
        r.right = a.right - kFitX;
        r.left = r.right - w;
    }
    // When the rect is too wide for the area, left is fitted first and the right edge is then
    // clipped to the margin.
    if (r.left - kFitX < a.left) {
        r.left = a.left + kFitX;
        r.right = r.left + w;
        if (r.right + kFitX > a.right)
            r.right = a.right - kFitX;
    }
    if (r.bottom + kFitY > a.bottom) {
        r.bottom = a.bottom - kFitY;
        r.top = r.bottom - h;
    }
    if (r.top - kFitY < a.top) {
        r.top = a.top + kFitY;
        r.bottom = r.top + h;
        if (r.bottom + kFitY > a.bottom)
            r.bottom = a.bottom - kFitY;
    }
    return IM_RTN_NOTHING;
}

// The children paint through this manager too: the element, rectangle and
// control of the paint that asked are put back afterwards.
void* CUIStyleMgr::OnPaintChildren(MSGP)
{
    MPARMPTR(const MSGS_UIStyleRect*, m);
    if (!m || !m->control || !m->rect)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(m->control->Msg(MSG_CtlGetDraw, nullptr));
    IImage* image = draw ? draw->DrawGetImage() : nullptr;
    if (!image)
        return IM_RTN_NOTHING;
    RECT inner = *m->rect;
    MSGS_UIStyleRect in{m->control, &inner};
    OnInsetRect(&in);
    draw->DrawSaveRect(inner);
    // The children's paints reset the shared control, drawing object, rect and element, so these
    // are kept here and put back afterwards.
    IMObject* control = m_control;
    IDraw* keptDraw = m_draw;
    RECT* rect = m_rect;
    const uint32_t element = m_element;
    // Image updates stay locked while the children draw and unlock afterwards.
    image->Msg(MSG_ImgLockUpdate, nullptr);
    AsView<IDbObject>(m->control)->DbSendImmediate(MSG_CtlDraw, nullptr);
    image->Msg(MSG_ImgUnlockUpdate, nullptr);
    m_control = control;
    m_draw = keptDraw;
    m_rect = rect;
    m_element = element;
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintCaptionBack(MSGP)
{
    MPARMPTR(const MSGS_UIStyleRect*, m);
    if (!m || !m->control || !m->rect)
        return IM_RTN_NOTHING;
    const RECT r = *m->rect;
    if (auto* draw = static_cast<IDraw*>(m->control->Msg(MSG_CtlGetDraw, nullptr)))
        draw->DrawSaveRect(RECT{r.left - 2, r.top, r.right, r.bottom + 2});
    // m_strip is a member because OnPaintCtlBack keeps a pointer to it in m_rect; a local
    // rectangle would leave m_rect dangling after return.
    m_strip = RECT{r.left, r.top - 2, r.right + 2, r.bottom};
    MSGS_UIStylePaintCtl back{m->control, &m_strip, UIE_CAPTIONSTRIP};
    OnPaintCtlBack(&back);
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintCaptionFrame(MSGP)
{
    MPARMPTR(const MSGS_UIStyleRect*, m);
    if (!m || !m->control || !m->rect)
        return IM_RTN_NOTHING;
    const RECT r = *m->rect;
    // Same as the caption background, but the frame strip reaches 7 pixels up and right.
    m_strip = RECT{r.left, r.top - 7, r.right + 7, r.bottom};
    MSGS_UIStylePaintCtl frame{m->control, &m_strip, UIE_CAPTIONSTRIP};
    OnPaintCtlFrame(&frame);
    return IM_RTN_NOTHING;
}

// ---- Item parts ---------------------------------------------------------------

void* CUIStyleMgr::OnBeginPaint(MSGP)
{
    MPARMPTR(const MSGS_UIStyleBeginPaint*, m);
    if (!m || !m->control)
        return IM_RTN_NOTHING;
    SetControl(m->control);
    // m_rect points at the control's own rect, so later item paints measure against it.
    m_rect = static_cast<RECT*>(m->control->Msg(MSG_CtlGetRect, nullptr));
    m_element = m->element;
    const UIPARTSTYLE* body = Rec(m_element, kUIStateBody);
    if (m_draw && m_rect) {
        // Every paint starts on the background the window saved; a frame or
        // glow reaches two pixels beyond the control.
        if (body && (body->border == BORDER_STOCK6 || body->glyph == GLYPH_GLOW6))
            m_draw->DrawRestoreRectMargin(*m_rect);
        else
            m_draw->DrawRestoreRect(*m_rect);
    }
    m_left = kCursorStart;
    // The right cursor starts at 0 here, while the left starts at kCursorStart.
    m_right = 0;
    SetUIFont();
    return MRTNVAL(kCursorStart);
}

void* CUIStyleMgr::OnSetElement(MSGP)
{
    MPARMPTR(const MSGS_UIStyleSetElement*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // The previous element is put back by OnPaint, so an element paints inside its control's
    // element.
    m_prevElement = m_element;
    m_element = m->element;
    // From here until OnPaint, Text, Image, Icon and Line only measure and queue.
    m_collecting = 1;
    m_elemRect = nullptr;
    // An element with its own rectangle paints there. The control's rect is kept in m_savedRect,
    // and the cursors restart.
    if (m->rect) {
        m_elemRect = m->rect;
        m_savedRect = m_rect;
        m_rect = m->rect;
        m_left = kElementCursor;
        m_right = 0;
    }
    m_content = m_rect ? *m_rect : RECT{};
    // Without its own rectangle the element starts at the current cursor. Example: rect left 100
    // and m_left 8 give a content left, and return value, of 108.
    if (!m->rect)
        m_content.left += m_left;
    m_queued = 0;
    // The cursors as they stand now are restored by OnPaint once the element is done.
    m_markLeft = m_left;
    m_markRight = m_right;
    return MRTNVAL(m_content.left);
}

void* CUIStyleMgr::OnPaint(MSGP)
{
    const uint32_t state = MsgU32(MPPTR);
    // Collecting stops first, so the replayed items below are drawn and not queued again.
    m_collecting = 0;
    if (!m_elemRect) {
        // The highlight ends a little after the text.
        m_content.left -= kHighlightPad;
        m_content.right = m_lastX - kHighlightPad;
    }
    RECT* remembered = m_rect;
    // Back, Border and Glyph read m_rect, so it is pointed at the content rectangle for these
    // three calls and then put back.
    m_rect = &m_content;
    Back(state);
    Border(state);
    Glyph(state);
    m_rect = remembered;
    // Each item is replayed with the cursors of its first call, so it lands where it was measured.
    for (uint32_t i = 0; i < m_queued; ++i) {
        const Item& item = m_queue[i];
        m_left = item.left;
        m_right = item.right;
        switch (item.kind) {
        case ItemKind::Text: Text(item.state, static_cast<const char16_t*>(item.what), item.arg); break;
        case ItemKind::Image: Image(item.state, static_cast<IImage*>(const_cast<void*>(item.what)), item.arg); break;
        case ItemKind::Icon: Icon(item.state); break;
        case ItemKind::Line: Line(item.state, item.arg); break;
        }
    }
    m_queued = 0;
    m_left = m_markLeft;
    m_right = m_markRight;
    // Only an element with its own rectangle put the control's rect aside; that rect is restored
    // now.
    if (m_savedRect) {
        m_rect = m_savedRect;
        m_savedRect = nullptr;
        m_elemRect = nullptr;
    }
    m_element = m_prevElement;
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintBack(MSGP)
{
    Back(MsgU32(MPPTR));
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintGlyph(MSGP)
{
    Glyph(MsgU32(MPPTR));
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintBorder(MSGP)
{
    Border(MsgU32(MPPTR));
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintText(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintText*, m);
    return m ? MRTNVAL(Text(m->state, m->text, m->align)) : IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintImage(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintImage*, m);
    return m ? MRTNVAL(Image(m->state, m->image, m->align)) : IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintIcon(MSGP)
{
    return MRTNVAL(Icon(MsgU32(MPPTR)));
}

void* CUIStyleMgr::OnPaintLine(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintLine*, m);
    return m ? MRTNVAL(Line(m->state, m->kind)) : IM_RTN_NOTHING;
}

// An open element keeps its content for later; an eleventh item is refused
// so that the queue is never overrun.
bool CUIStyleMgr::Queue(ItemKind kind, uint32_t state, const void* what, uint32_t arg, int32_t left, int32_t right)
{
    // False outside an element, so the caller draws at once. Inside one the call reports true even
    // when the queue is full, and such an item is not drawn.
    if (!m_collecting)
        return false;
    if (m_queued < kMaxQueued)
        m_queue[m_queued++] = Item{kind, state, what, arg, left, right};
    return true;
}

// ---- Primitives -------------------------------------------------------------

void CUIStyleMgr::Back(uint32_t state)
{
    const UIPARTSTYLE* R = Rec(m_element, state);
    if (!R || !m_draw || !m_rect)
        return;
    // Back may point m_rect at the local inset rectangle for Glyph, so the original pointer is
    // kept to put back.
    RECT* whole = m_rect;
    const RECT r = *whole;
    RECT i = Inset(r, *R);
    const int32_t mode = int32_t(R->gradientMode);
    switch (R->back) {
    case BACK_GRADIENT_AB: m_draw->DrawGradient(mode, R->colorA, R->colorB, r); break;
    case BACK_GRADIENT_BA: m_draw->DrawGradient(mode, R->colorB, R->colorA, r); break;
    case BACK_INSET_AB: m_draw->DrawGradient(mode, R->colorA, R->colorB, i); break;
    case BACK_INSET_BA: m_draw->DrawGradient(mode, R->colorB, R->colorA, i); break;
    case BACK_SOLID:
        m_draw->DrawSetFillColor(R->colorA);
        m_draw->DrawFillRect(r);
        break;
    case BACK_RESTORE: m_draw->DrawRestoreRect(r); break;
    case BACK_ERASE: m_draw->DrawErase(); break;
    default: break;
    }
    // With this flag the inset area is saved and repainted with the A-to-B gradient, and the glyph
    // is drawn into it while m_rect points at the inset.
    if (R->flags & kFlagInsetGradient) {
        m_draw->DrawSaveRect(i);
        m_rect = &i;
        m_draw->DrawGradient(mode, R->colorA, R->colorB, i);
        Glyph(state);
        m_rect = whole;
    }
}

void CUIStyleMgr::Border(uint32_t state)
{
    const UIPARTSTYLE* R = Rec(m_element, state);
    if (!R || !m_draw || !m_rect)
        return;
    const RECT r = *m_rect;
    const RECT i = Inset(r, *R);
    switch (R->border) {
    // Stock round frames of size 6 or 3, in the border colour with kStockSecond as the second
    // colour.
    case BORDER_STOCK6: m_draw->DrawStockRound(r, R->borderColor, kStockSecond, kStockSize6, 1); break;
    case BORDER_OUTLINE:
        m_draw->DrawSetLineColor(R->borderColor);
        m_draw->DrawRects(r, 1);
        break;
    case BORDER_ROUNDED:
        m_draw->DrawSetLineColor(R->borderColor);
        m_draw->DrawRoundRect(r.left, r.top, r.right, r.bottom, kRoundRadius);
        break;
    case BORDER_THREE: {
        // The whole rectangle and the control's inner rectangle and child area.
        RECT three[3] = {r, r, r};
        // Each of the three rectangles falls back to the whole rect when the control gives none.
        if (m_control) {
            if (auto* inner = static_cast<RECT*>(m_control->Msg(MSG_CtlGetInnerRect, nullptr)))
                three[1] = *inner;
            if (auto* area = static_cast<RECT*>(m_control->Msg(MSG_CtlGetChildArea, nullptr)))
                three[2] = *area;
        }
        m_draw->DrawSetLineColor(R->borderColor);
        // The array's three rectangles are drawn in one call.
        m_draw->DrawRects(three[0], 3);
        break;
    }
    case BORDER_BEVEL: m_draw->DrawFrame(int32_t(R->bevel), r); break;
    case BORDER_INSET_OUTLINE:
        m_draw->DrawSetLineColor(R->borderColor);
        m_draw->DrawRects(i, 1);
        break;
    case BORDER_INSET_STOCK6: m_draw->DrawStockRound(i, R->borderColor, kStockSecond, kStockSize6, 2); break;
    case BORDER_SIDE_LINE:
        m_draw->DrawSetLineColor(R->lineColor);
        // Unlike the other borders, this one uses the record's line colour.
        SideLine();
        break;
    case BORDER_STOCK3: m_draw->DrawStockRound(r, R->borderColor, kStockSecond, kStockSize3, 1); break;
    default: break;
    }
}

void CUIStyleMgr::Glyph(uint32_t state)
{
    const UIPARTSTYLE* R = Rec(m_element, state);
    if (!R || !m_draw || !m_rect)
        return;
    const RECT r = *m_rect;
    switch (R->glyph) {
    // Glyphs restore or mask rounded stock shapes over the rect; the inset glow uses the record's
    // insets.
    case GLYPH_GLOW6: m_draw->DrawStockRoundRestore(r, kStockSize6, 0); break;
    case GLYPH_SHADE10: m_draw->DrawStockRoundMask(r, kStockSize10, kShadeVariant); break;
    case GLYPH_INSET_GLOW6: m_draw->DrawStockRoundRestore(Inset(r, *R), kStockSize6, 0); break;
    case GLYPH_GLOW3: m_draw->DrawStockRoundRestore(r, kStockSize3, 0); break;
    default: break;
    }
}

int32_t CUIStyleMgr::Text(uint32_t state, const char16_t* text, uint32_t align)
{
    // Without a rect, drawing object or text, nothing is measured and the cursors stay put.
    if (!m_draw || !m_rect || !text)
        return 0;
    const UIPARTSTYLE* R = Rec(m_element, state);
    // The cursors before this call are what Queue keeps, so the replay measures the same position
    // again.
    const int32_t left = m_left, right = m_right;
    SetUIFont();
    SIZE size{0, 0};
    m_draw->DrawTextSize(text, &size);
    const RECT r = *m_rect;
    const int32_t w = size.cx, h = size.cy;
    // Example: rect top 0, bottom 20 and text height 13 give y = 20 - (20 - 13 + 1) / 2 = 16.
    const int32_t y = r.bottom - (r.bottom - r.top - h + 1) / 2;
    int32_t x = r.left, answer = 0;
    // Left: x is at the cursor, which then moves past the text plus kTextGap. Example: r.left 0,
    // m_left 8, width 40 give x 8, m_left 58 and an answer of 58.
    switch (align) {
    case UIALIGN_TIGHT:
        x = r.left + m_left - kTightShift;
        m_left += w + kTightGap;
        answer = r.left + m_left;
        break;
    // Centred text moves no cursor; the answer is its right edge.
    case UIALIGN_CENTER:
        x = r.left + (r.right - r.left - w + 1) / 2;
        answer = x + w;
        break;
    case UIALIGN_RIGHT:
        x = r.right - m_right - w;
        m_right += w + kTextGap;
        answer = r.right - m_right;
        break;
    // Wrapped text keeps the cursors, answers 0 and is drawn inside the rect, inset by kWrapInset.
    case UIALIGN_WRAP: break;
    default:
        x = r.left + m_left;
        m_left += w + kTextGap;
        answer = r.left + m_left;
        break;
    }
    // OnPaint ends the highlight relative to this value.
    m_lastX = answer;
    const uint32_t color = m_textOverride ? m_textOverride : (R ? R->textColor : 0);
    // Queued content is painted later with the cursors of this call.
    if (Queue(ItemKind::Text, state, text, align, left, right))
        return answer;
    m_draw->DrawSetTextColor(color);
    if (align == UIALIGN_WRAP)
        m_draw->DrawTextInRect(RECT{r.left + kWrapInset, r.top + kWrapInset, r.right - kWrapInset, r.bottom - kWrapInset},
                               text);
    else
        m_draw->DrawText(x, y, text);
    return answer;
}

int32_t CUIStyleMgr::Image(uint32_t state, IImage* image, uint32_t align)
{
    // A missing image still moves the left cursor by kNoImageSpace, even while collecting, and
    // nothing is queued.
    if (!image) {
        m_left += kNoImageSpace;
        return 0;
    }
    if (!m_rect)
        return 0;
    const IMGBITS* bits = image->ImgGetBits();
    if (!bits)
        return 0;
    const RECT r = *m_rect;
    // Images are placed as if at most kImageMax square; larger bits only count as kImageMax.
    const int32_t w = int32_t(std::min<uint32_t>(bits->width, kImageMax));
    const int32_t h = int32_t(std::min<uint32_t>(bits->height, kImageMax));
    int32_t y = r.top + (r.bottom - r.top - h + 2) / 2;
    int32_t x = r.left, answer = 0;
    const int32_t left = m_left, right = m_right;
    switch (align) {
    case UIALIGN_TIGHT:
        x = r.left + m_left - kTightShift;
        y += 1;
        m_left += w + kTightImageGap;
        answer = r.left + m_left;
        break;
    case UIALIGN_CENTER:
        // Centred images are shifted by the left cursor; the answer is r.left + w + kImageGap, and
        // no cursor moves.
        x = r.left + (r.right - r.left - w + 1) / 2 + m_left;
        answer = r.left + w + kImageGap;
        break;
    case UIALIGN_RIGHT:
        x = r.right - m_right - w;
        m_right += w + kImageGap;
        answer = r.right - m_right;
        break;
    default:   // left; a wrapped image has no place of its own and goes left too
        x = r.left + m_left;
        m_left += w + kImageGap;
        answer = r.left + m_left;
        break;
    }
    if (Queue(ItemKind::Image, state, image, align, left, right))
        return answer;
    if (m_draw)
        m_draw->DrawImage(image, x, y);
    return answer;
}

int32_t CUIStyleMgr::Icon(uint32_t state)
{
    // Icon is not checked against m_draw until drawing, so the cursor advances by kIconSpace even
    // without one.
    if (!m_rect)
        return 0;
    const RECT r = *m_rect;
    const int32_t x = r.left + m_left;
    const int32_t y = r.top + (r.bottom - r.top - kIconHeight) / 2;
    const int32_t left = m_left;
    m_left += kIconSpace;
    if (Queue(ItemKind::Icon, state, nullptr, 0, left, m_right))
        return r.left + m_left;
    IImage* mark = RscImage(kImgMark);
    if (m_draw && mark) {
        // The blend mode is restored after drawing and recolouring is switched off again.
        m_draw->DrawSetImageColors(kMarkColor, kMarkColor);
        const uint32_t mode = m_draw->DrawGetBlendMode();
        m_draw->DrawSetBlendMode(kMarkBlendMode);
        m_draw->DrawSetRecolor(true);
        m_draw->DrawImage(mark, x + 8, y + 5);
        m_draw->DrawSetBlendMode(mode);
        m_draw->DrawSetRecolor(false);
    }
    return r.left + m_left;
}

int32_t CUIStyleMgr::Line(uint32_t state, uint32_t kind)
{
    const UIPARTSTYLE* R = Rec(m_element, state);
    if (!R || !m_rect)
        return 0;
    const RECT i = Inset(*m_rect, *R);
    // Only the vertical line answers a value, the inset height; the others answer 0.
    const int32_t answer = kind == 1 ? i.bottom - i.top : 0;
    if (Queue(ItemKind::Line, state, nullptr, kind, m_left, m_right) || !m_draw)
        return answer;
    m_draw->DrawSetLineColor(R->lineColor);
    // Kind 0 is a horizontal line through the middle, 1 a vertical line through the middle, 2 a
    // line along the inset bottom, and 3 the side line.
    switch (kind) {
    case 0: {
        const int32_t m = i.top + (i.bottom - i.top) / 2;
        m_draw->DrawLine(i.left + 2, m, i.right - 1, m);
        break;
    }
    case 1: {
        const int32_t c = i.left + (i.right - i.left) / 2;
        m_draw->DrawLine(c, i.top + 2, c, i.bottom - 1);
        break;
    }
    case 2: m_draw->DrawLine(i.left, i.bottom, i.right + 1, i.bottom); break;
    case 3: SideLine(); break;
    default: break;
    }
    return answer;
}

// A line along the side of the control that faces the middle of its parent.
void CUIStyleMgr::SideLine()
{
    if (!m_control || !m_draw)
        return;
    auto* own = static_cast<RECT*>(m_control->Msg(MSG_CtlGetRect, nullptr));
    auto* node = AsView<IDbObject>(m_control);
    IDbObject* parent = node->DbParent();
    auto* outer = parent ? static_cast<RECT*>(parent->Msg(MSG_CtlGetRect, nullptr)) : nullptr;
    if (!own || !outer)
        return;
    const RECT c = *own, p = *outer;
    // A control wider than it is tall gets a horizontal line, otherwise a vertical one. Example:
    // parent top 0 and bottom 100 put the middle at 50. A control with bottom 20 lies above it and
    // gets its line at y 20; otherwise the line goes on the control's top.
    if (c.right - c.left >= c.bottom - c.top) {
        const int32_t y = c.bottom < p.top + (p.bottom - p.top) / 2 ? c.bottom : c.top;
        m_draw->DrawLine(c.left, y, c.right + 1, y);
    } else {
        const int32_t x = c.right < p.left + (p.right - p.left) / 2 ? c.right : c.left;
        m_draw->DrawLine(x, c.top, x, c.bottom + 1);
    }
}
