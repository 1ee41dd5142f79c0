/*
 * A multi-line text editor control that edits and draws a text buffer of TXCELL records, each
 * holding a character, colour, line number and cached pixel width. Edits go through the buffer,
 * then Edited renumbers lines, marks new cells for measuring and recolours only the changed
 * stretch where it can. Drawing measures pending cells (LayoutMetrics) and walks rows from
 * m_topLine. HitTest, CaretX and ColumnSearch convert between pixels and cell indexes with the
 * same cached widths. Mouse, key, wheel, scroll-bar and timer messages move the caret or selection
 * or m_topLine, then ask the parent to redraw. A clone shares the buffer, so several splitter
 * sections can show one text.
 */
#include "controls/textedit/CTextEdit.h"

#include <algorithm>
#include <new>

#include "panekit/clipboard/IClipboard.h"
#include "panekit/dialogs/FileDialogs.h"
#include "panekit/dialogs/FindDlgs.h"
#include "panekit/fonts/IFTFont.h"
#include "panekit/menu/IPopupMenu.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWindow.h"

namespace {

constexpr char16_t kFontFace[] = u"DejaVuSansMono.ttf";
constexpr uint32_t kCellSize = sizeof(TXCELL);
constexpr uint32_t kScrollBarId = 2;
constexpr int32_t kScrollBarSize = 20;
constexpr double kScrollAux = 8.0;
constexpr int32_t kFrameStyle = 1;
constexpr uint32_t kBackground = 0xFFFFFFFF;
constexpr uint32_t kTypedColor = 0xFF000000;
constexpr uint32_t kPlainColor = 0xFF000000;   // what colouring leaves plain text
constexpr uint32_t kNumberColor = 0xFFE0A080;
constexpr uint32_t kCaretColor = 0xFFFF00FF;
constexpr uint32_t kSelectionColor = 0xFFFFD9BB;
constexpr uint32_t kRuleColor = 0xFF808080;
constexpr int32_t kNumberAnchor = 2;     // right edge at x
constexpr int32_t kTabSpaces = 4;
constexpr int32_t kGutterSpaces = 5;
constexpr int32_t kTextInset = 4;        // from the gutter to the text, for hits and columns
constexpr int32_t kRowTop = 2;           // the first row below the control's top
constexpr int32_t kCaretDrop = 5;        // caret and selection start below the row's top
// Line-feed cells are given one of these widths, far wider than any row. As a result, hit tests
// and column searches that reach a line feed stop on it.
constexpr int32_t kLineFeedRenumbered = 16384;
constexpr int32_t kLineFeedMeasured = 65536;
constexpr int32_t kAutoscrollStep = 2;
constexpr int32_t kWheelLines = 5;
constexpr int32_t kMinHeightLines = 2;
constexpr uint32_t kEditKeyMask = 0xFFFF;
constexpr uint32_t kCloneId = 5;
constexpr CTRLLOC kCloneLoc{0, 16.0F, 10.0F, -10.0F, -10.0F, 0};

// ASCII letters, digits, '_' and '$' only. Word selection and the colouring break test both use
// this set.
bool IsWordChar(uint16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

// Special keys arrive as codes of their own, never as characters to insert.
bool IsKeyCode(uint32_t k)
{
    return (k >= KEY_UP && k <= KEY_HELP) || (k >= KEY_F1 && k <= KEY_F16);
}

}  // namespace

// ---- Making and ending ---------------------------------------------------------

namespace {

ITextEdit* NewTextEdit(IControl* parent, uint32_t id, const CTRLLOC* loc, ITxBfr* buffer, IStr* path)
{
    if (!parent || !loc || !buffer)
        return nullptr;
    IArray* cells = buffer->TxBfrGetArray();
    // The element size must match TXCELL, because Cells() reads the array data directly as TXCELL
    // records.
    if (!cells || cells->ArrayElemSize() != kCellSize)
        return nullptr;
    auto* e = new (std::nothrow) CTextEdit(parent, id, *loc, buffer, path);
    if (e && !e->Valid()) {
        e->Msg(MSG_DbRemove, nullptr);
        e->Release();
        return nullptr;
    }
    return e;
}

}  // namespace

ITextEdit* MakeTextEdit(IControl* parent, uint32_t id, const CTRLLOC* loc)
{
    // This is the editor's own buffer. The constructor takes the editor's reference to it, and the
    // new editor is then given the window manager's focus.
    ObjRef<ITxBfr> buffer(MakeTxBfr(kCellSize));
    ITextEdit* e = NewTextEdit(parent, id, loc, buffer.Get(), nullptr);
    if (e) {
        if (IWinMgr* wm = KvWinMgr())
            wm->Msg(MSG_WinMgrSetFocus, e);
    }
    return e;
}

ITextEdit* MakeTextEdit(IControl* parent, uint32_t id, const CTRLLOC* loc, ITxBfr* buffer, IStr* path)
{
    return NewTextEdit(parent, id, loc, buffer, path);
}

CTextEdit::CTextEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc, ITxBfr* buffer, IStr* path)
    : ITextEdit(parent, id)
{
    m_loc = loc;
    m_frameStyle = kFrameStyle;
    m_color4 = kBackground;
    m_buffer = buffer;
    // The buffer may be shared with clones, so each editor holds its own reference.
    m_buffer->AddRef();
    m_path = path ? MakeStr(path) : MakeStr();
    m_scratch = MakeStr();
    m_findText = MakeStr();
    m_replaceText = MakeStr();
    const CTRLLOC barLoc{int32_t(CTRLLOC_RIGHT), 0, 0, 0, 0, kScrollBarSize};
    // The scroll bar notifies this editor, which reads the new position in OnScrollNotify.
    m_scrollBar = MakeScrollBar(this, kScrollBarId, &barLoc);
    if (m_scrollBar)
        m_scrollBar->CtlSetNotify(this);
}

CTextEdit::~CTextEdit()
{
    // Timers and the capture name this editor: none may outlive it.
    StopAutoscroll();
    if (m_menuPending) {
        if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
            timers->TimeRemove(kTextEditMenuTimer);
    }
    // Focus is cleared only if this editor holds it.
    if (pgp[hFocusCtl] == this) {
        if (IWinMgr* wm = KvWinMgr())
            wm->Msg(MSG_WinMgrSetFocus, nullptr);
    }
    for (IStr* s : {m_path, m_scratch, m_findText, m_replaceText})
        if (s)
            s->Release();
    if (m_buffer)
        m_buffer->Release();
    if (m_colourScratch)
        m_colourScratch->Release();
}

void* CTextEdit::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_MLTEXT);
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnKey(MPPTR);
    case MSG_CtlDraw: return OnDraw();
    case MSG_WinMgrAppActivate: return OnAppActivate(MPPTR);
    case MSG_ScrollNotify: return OnScrollNotify();
    case MSG_TimeTick: return OnTimeTick(MPPTR);
    case MSG_MLTextIsTextEdit: return IM_RTN_TRUE;
    case MSG_MLTextLoad: return OnLoad(MPPTR);
    case MSG_MLTextStore: return OnStore(MPPTR);
    case MSG_MLTextShowChar: return OnShowChar(MPPTR);
    case MSG_CtlSetFilePath: return OnSetFilePath(MPPTR);
    case MSG_CtlGetFilePath: return const_cast<char16_t*>(m_path->StrText());
    case MSG_PSSetSection: return OnSetSection(MPPTR);
    case MSG_PSCloneSection: return OnClone();
    // m_lineHeight is set at the first draw, so before then the minimum is 0.
    case MSG_PSSectionMinHeight: return MRTNVAL(kMinHeightLines * m_lineHeight);
    case MSG_ProjectSet: m_project = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_ProjectGet: return m_project;
    case MSG_WinDrop: return OnDrop(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_CtlDoAction: return OnDoAction(MPPTR);
    case MSG_DlgFileResult: return OnFileResult(MPPTR);
    case MSG_DlgFindText: return OnFindText(MPPTR);
    case MSG_DlgReplaceText: return OnReplaceText(MPPTR);
    }
    const uint32_t area = MSGID & MSGC_MASK;
    if (area == MSGC_CTL || area == MSGC_DBOBJ || area == MSGC_DBOTYPE)
        return MSGFWDBASE(ITextEdit, MSGID);
    return IM_RTN_IGNORED;
}

bool& CTextEdit::IgnoreLeft()
{
    // A left double click and the opening of the find or replace dialog ask
    // every editor of the process to ignore the next left release or drag.
    static bool ignore = false;
    return ignore;
}

// ---- Cells ---------------------------------------------------------------------

TXCELL* CTextEdit::Cells()
{
    // Callers fetch this pointer again after a buffer change rather than keeping it across an
    // insert or delete.
    return static_cast<TXCELL*>(m_buffer->TxBfrGetArray()->ArrayData());
}

int32_t CTextEdit::Count()
{
    return int32_t(m_buffer->TxBfrGetLength());
}

int32_t CTextEdit::LineCount()
{
    const int32_t n = Count();
    return n > 0 ? Cells()[n - 1].line : 1;
}

int32_t CTextEdit::FirstOfLine(int32_t l)
{
    const TXCELL* cells = Cells();
    const TXCELL* end = cells + Count();
    return int32_t(std::lower_bound(cells, end, l, [](const TXCELL& c, int32_t v) { return c.line < v; }) - cells);
}

TXBFRSEL CTextEdit::Sel()
{
    const TXBFRSEL* s = m_buffer->TxBfrGetSel();
    // If the buffer has no selection, caret 0 with an empty selection is used.
    return s ? *s : TXBFRSEL{0, 0, 0};
}

// ---- Loading and storing -------------------------------------------------------

void* CTextEdit::OnLoad(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_FALSE;
    // The buffer is cleared before the copy is attempted, so a failed copy leaves an empty text.
    m_buffer->TxBfrClear();
    ObjRef<IStr> copy(MakeStr(text));
    if (!copy)
        return IM_RTN_FALSE;
    // Line ends are normalised to LF, so every line break is exactly one '\n' cell.
    copy->StrSetLineEnds(STR_LE_LF);
    const uint32_t n = copy->StrLength();
    auto* cells = n ? static_cast<TXCELL*>(m_buffer->TxBfrGrow(n)) : nullptr;
    if (cells) {
        const char16_t* s = copy->StrText();
        int32_t line = 1;
        for (uint32_t i = 0; i < n; ++i) {
            const bool lf = s[i] == u'\n';
            // Widths start at 0 and are measured at the next draw. Lines are counted from 1.
            cells[i] = TXCELL{s[i], 0, kTypedColor, line, lf ? kLineFeedRenumbered : 0};
            line += lf ? 1 : 0;
        }
    }
    m_buffer->TxBfrSetCaret(0);
    // Resetting the measured size forces every cell to be measured at the next layout.
    m_measuredSize = 0;
    m_topLine = 1;
    Recolour();
    return IM_RTN_TRUE;
}

void* CTextEdit::OnStore(MSGP)
{
    MPARMPTR(IStr*, target);
    if (!target)
        return IM_RTN_FALSE;
    target->StrClear();
    const int32_t n = Count();
    target->StrReserve(uint32_t(n));
    const TXCELL* cells = Cells();
    // Whole runs at a time: a text of a million cells is stored in a few steps.
    constexpr int32_t kRun = 4096;
    char16_t run[kRun];
    for (int32_t i = 0; i < n;) {
        // Cells are copied in runs of at most 4096 characters, so the stack buffer is never
        // overrun.
        const int32_t k = std::min(kRun, n - i);
        for (int32_t j = 0; j < k; ++j)
            run[j] = cells[i + j].ch;
        target->StrAppendN(run, uint32_t(k));
        i += k;
    }
    // Stored line ends follow m_lfSaves.
    target->StrSetLineEnds(m_lfSaves ? STR_LE_LF : STR_LE_CRLF2);
    return IM_RTN_TRUE;
}

void* CTextEdit::OnSetFilePath(MSGP)
{
    MPARMPTR(const char16_t*, text);
    m_path->StrSet(text);
    m_path->StrExpandPath();
    m_measuredSize = 0;
    Recolour();
    // The notify target, such as a splitter page, gets the full path as its tooltip and the file
    // name as its tree text. The row index 0 here is replaced by the page with its own row.
    if (m_notify) {
        m_notify->Msg(MSG_CtlSetTooltip, const_cast<char16_t*>(text));
        ObjRef<IStr> name(MakeStr(text));
        if (name) {
            const char16_t* part = name->StrFileName();
            MSGS_TreeSetItemText item{part ? part : u"", 0};
            m_notify->Msg(MSG_TreeSetItemText, &item);
        }
    }
    return IM_RTN_NOTHING;
}

void* CTextEdit::OnSetSection(MSGP)
{
    MPARMINT(section);
    // OnMouse defers the context menu only when this number is above 0.
    m_section = section;
    return IM_RTN_NOTHING;
}

void* CTextEdit::OnClone()
{
    // The clone is built on this editor's buffer and path and also gets the same project. Null is
    // returned if it cannot be made.
    auto* clone = static_cast<CTextEdit*>(MakeTextEdit(this, kCloneId, &kCloneLoc, m_buffer, m_path));
    if (clone)
        clone->Msg(MSG_ProjectSet, m_project);
    return static_cast<IControl*>(clone);
}

void* CTextEdit::OnShowChar(MSGP)
{
    MPARMINT(index);
    ScrollTo(index);
    ParentRedraw();
    return IM_RTN_NOTHING;
}

// ---- Renumbering ---------------------------------------------------------------

void CTextEdit::Edited(int32_t at, int32_t inserted, int32_t removed)
{
    // Only the new cells need their advance while the font size stays; a
    // deletion moves any cells still waiting, so then all are measured again.
    if (removed > 0 && m_dirtyFrom <= m_dirtyTo)
        m_measuredSize = 0;
    // The pending range [m_dirtyFrom, m_dirtyTo) is empty whenever from > to. Worked example:
    // inserting 1 at 10 into an empty range gives [10,11); a later insert at 5 gives [5,12), since
    // the earlier cells moved one place right.
    if (inserted > 0) {
        if (m_dirtyFrom > m_dirtyTo) {
            m_dirtyFrom = at;
            m_dirtyTo = at + inserted;
        } else {
            m_dirtyFrom = std::min(m_dirtyFrom, at);
            m_dirtyTo = std::max(m_dirtyTo + inserted, at + inserted);
        }
    }
    Renumber(at, inserted);
    RecolourAround(at, inserted);
}

void CTextEdit::Renumber(int32_t from, int32_t inserted)
{
    TXCELL* cells = Cells();
    const int32_t n = Count();
    from = std::clamp(from, 0, n);
    const int32_t editEnd = std::min(from + std::max(inserted, 0), n);
    // Numbering resumes from the cell before the edit, plus one if that cell is a line feed.
    int32_t line = from > 0 ? cells[from - 1].line + (cells[from - 1].ch == u'\n' ? 1 : 0) : 1;
    // The lines before the edit keep their numbers. Every cell after the
    // edit moves by the same count of lines, so once one of them already
    // holds the number it should, all that follow do too.
    for (int32_t i = from; i < n; ++i) {
        TXCELL& c = cells[i];
        // Trace: inserting '\n' at 1 in "ab\ncd" renumbers b to 2, the old line feed to 2, and c
        // and d to 3, then stops at the end. Typing a letter inside a line stops at the first cell
        // after it.
        if (i >= editEnd && c.line == line)
            break;
        c.line = line;
        // Every line feed reached is given the renumbered width marker.
        if (c.ch == u'\n') {
            c.width = kLineFeedRenumbered;
            line += 1;
        }
    }
}

void CTextEdit::RenumberAll()
{
    TXCELL* cells = Cells();
    const int32_t n = Count();
    int32_t line = 1;
    for (int32_t i = 0; i < n; ++i) {
        cells[i].line = line;
        if (cells[i].ch == u'\n') {
            cells[i].width = kLineFeedRenumbered;
            line += 1;
        }
    }
}

void CTextEdit::Recolour()
{
    TxBfrColorSyntax(m_path->StrFileExt(), m_buffer);
}

void CTextEdit::RecolourAround(int32_t at, int32_t inserted)
{
    // Colouring is one walk from the start of the text. A cell it left
    // plain that can neither start nor end a comment, a literal or a word
    // leaves the walk in plain text with no word open. So the cells between
    // the last such cell before the edit and the first such old cell after
    // it are coloured on their own; when that last cell comes out plain
    // again, nothing after it can change. Otherwise the whole text is
    // coloured again.
    const char16_t* ext = m_path->StrFileExt();
    // Without a file extension nothing is coloured at all.
    if (!ext || !ext[0])
        return;
    if (!m_colourScratch)
        m_colourScratch = MakeTxBfr(sizeof(TXCELL));
    TXCELL* cells = Cells();
    const int32_t n = Count();
    at = std::clamp(at, 0, n);
    int32_t from = at;
    while (from > 0 && !IsPlainBreak(cells[from - 1]))
        --from;
    int32_t to = std::min(at + std::max(inserted, 0), n);
    while (to < n && !IsPlainBreak(cells[to]))
        ++to;
    // The break cell after the edit is included in the stretch, so its new colour can be checked
    // below.
    const bool endsOnBreak = to < n;
    if (endsOnBreak)
        ++to;
    if (!m_colourScratch) {
        Recolour();
        return;
    }
    m_colourScratch->TxBfrClear();
    m_colourScratch->TxBfrAppend(cells + from, uint32_t(to - from));
    // If the stretch cannot be copied whole, the whole text is coloured instead.
    if (int32_t(m_colourScratch->TxBfrGetLength()) != to - from) {
        Recolour();
        return;
    }
    TxBfrColorSyntax(ext, m_colourScratch);
    const auto* coloured = static_cast<const TXCELL*>(m_colourScratch->TxBfrGetArray()->ArrayData());
    // If the closing break no longer comes out plain, the edit changed what follows, so the whole
    // text is coloured again.
    if (endsOnBreak && coloured[to - from - 1].color != kPlainColor) {
        Recolour();
        return;
    }
    for (int32_t i = from; i < to; ++i)
        cells[i].color = coloured[i - from].color;
}

bool CTextEdit::IsPlainBreak(const TXCELL& c)
{
    // Characters that can open or close a comment, string, escape or directive are never treated
    // as breaks.
    if (c.color != kPlainColor || IsWordChar(c.ch))
        return false;
    switch (c.ch) {
    case u'/':
    case u'*':
    case u'"':
    case u'\'':
    case u'\\':
    case u'#':
        return false;
    }
    return true;
}

void CTextEdit::ParentRedraw()
{
    if (IMObject* parent = Parent())
        parent->Msg(MSG_CtlChanged, MsgParmBool(true));
}

// ---- Layout and drawing --------------------------------------------------------

bool CTextEdit::LayoutMetrics(IDraw* draw)
{
    // Line height equals the font size. A tab is 4 spaces wide and the gutter is 5 spaces wide.
    draw->DrawSetFont(kFontFace, m_fontSize, 0, false, false);
    m_font = draw->DrawGetFont();
    if (!m_font)
        return false;
    m_lineHeight = m_fontSize;
    m_spaceWidth = MsgI32(m_font->Msg(MSG_FontCharWidth, MsgParm(u' ')));
    m_tabWidth = kTabSpaces * m_spaceWidth;
    m_gutterWidth = kGutterSpaces * m_spaceWidth;
    // A size of 0 set after a load, a path change or a deletion forces a full measure. Otherwise
    // only the pending range is measured.
    if (m_measuredSize != m_fontSize) {
        Measure(0, Count());
        m_measuredSize = m_fontSize;
    } else if (m_dirtyFrom <= m_dirtyTo) {
        Measure(m_dirtyFrom, m_dirtyTo);
    }
    // Leaves the pending range empty (1 > 0).
    m_dirtyFrom = 1;
    m_dirtyTo = 0;
    return true;
}

void CTextEdit::Measure(int32_t from, int32_t to)
{
    TXCELL* cells = Cells();
    to = std::min(to, Count());
    for (int32_t i = std::max(from, 0); i < to; ++i) {
        TXCELL& c = cells[i];
        // Indexes are clipped to 0..Count().
        c.width = c.ch == u'\n' ? kLineFeedMeasured : MsgI32(m_font->Msg(MSG_FontCharWidth, MsgParm(c.ch)));
    }
}

int32_t CTextEdit::TextX0() const
{
    return m_rect.left + m_gutterWidth + m_fontSize / 5;
}

void* CTextEdit::OnDraw()
{
    // A page of a print job has its own rectangle: the editor need not be on
    // the screen to print.
    if (!m_printing && (!m_shown || !m_laidOut))
        return IM_RTN_NOTHING;
    // Nothing is drawn until a draw object exists and a font has been set.
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw || !LayoutMetrics(draw))
        return IM_RTN_NOTHING;
    draw->DrawClipPush();
    draw->DrawClipRect(m_rect);
    if (!m_printing) {
        draw->DrawSetFillColor(m_color4);
        draw->DrawFillRect(m_rect);
    }
    draw->DrawSetTextColor(m_color3);
    // When printing, rows start below the page header. On screen they start just under the top.
    const int32_t header = m_printing ? DrawPageHeader(draw) : 0;
    DrawRows(draw, m_printing ? header : m_rect.top + kRowTop);
    draw->DrawSetFillColor(kRuleColor);
    // The gutter rule is drawn 2 pixels left of the text area.
    const int32_t ruleX = m_rect.left + m_gutterWidth - 2;
    draw->DrawSetLineColor(kRuleColor);
    draw->DrawLine(ruleX, m_rect.top + 1 + header, ruleX, m_rect.bottom);
    draw->DrawClipPop();
    if (!m_printing)
        DrawScrollState(draw);
    return IM_RTN_NOTHING;
}

void CTextEdit::DrawRows(IDraw* draw, int32_t top)
{
    const int32_t n = Count();
    const TXCELL* cells = Cells();
    const int32_t x0 = TextX0();
    // A row starts only while its top is at or above this value, leaving one font height at the
    // bottom, or two when printing.
    const int32_t limit = m_rect.bottom - m_fontSize - (m_printing ? m_fontSize : 0);
    const int32_t numberX = m_rect.left + m_gutterWidth - 6 * m_fontSize / 20;
    const int32_t right = m_rect.right - 1;
    m_visibleLines = 0;
    // The walk starts at the first cell of the top line and stops past m_lastLine or below the
    // limit.
    int32_t i = FirstOfLine(m_topLine);
    int32_t y = top;
    int32_t x = x0;
    bool rowOpen = false;
    bool stopped = false;
    // Tracks the renderer's colour so a new colour is set only when a cell's colour differs.
    uint32_t textColor = 0;   // the renderer's text colour as this walk left it
    draw->DrawSetTextColor(textColor);
    for (; i < n; ++i) {
        const TXCELL& c = cells[i];
        if (c.line > m_lastLine) {
            stopped = true;
            break;
        }
        if (!rowOpen) {
            if (y > limit) {
                stopped = true;
                break;
            }
            // Each row opens with its line number, right-anchored at the gutter.
            StrFormat(m_scratch, u"i", u"%1", c.line);
            draw->DrawSetTextColor(kNumberColor);
            draw->DrawTextAnchored(numberX, y + m_fontSize - 1, kNumberAnchor, m_scratch->StrText());
            textColor = kNumberColor;
            m_visibleLines += 1;
            rowOpen = true;
            x = x0;
        }
        // The caret is drawn before the cell it stands at, only on screen and only while the
        // application is active.
        if (!m_printing && m_active && m_buffer->TxBfrIsCaretAt(i))
            DrawCaret(draw, x, y);
        int32_t width = c.width;
        if (width == 0 && c.ch != u'\t' && c.ch != u'\n') {
            // A sibling section put this cell in since this editor measured.
            width = MsgI32(m_font->Msg(MSG_FontCharWidth, MsgParm(c.ch)));
            const_cast<TXCELL&>(c).width = width;
        }
        if (c.ch == u'\t') {
            // A tab stretches to the next tab stop measured from the text's left edge. For
            // example, with a tab width of 32 and x - x0 = 10 it is 22 wide, and the width is
            // cached in the cell.
            width = m_tabWidth > 0 ? m_tabWidth - (x - x0) % m_tabWidth : 0;
            const_cast<TXCELL&>(c).width = width;
        }
        if (!m_printing && m_buffer->TxBfrIsSelected(i)) {
            // Selection fills stop at the right edge.
            const int32_t fillRight = int32_t(std::min<int64_t>(int64_t(x) + width, right));
            draw->DrawSetFillColor(kSelectionColor);
            draw->DrawFillRect(RECT{x, y + kCaretDrop, fillRight, y + m_lineHeight + kCaretDrop - 1});
        }
        // A line feed ends the row without drawing a character.
        if (c.ch == u'\n') {
            y += m_lineHeight;
            rowOpen = false;
        } else {
            if (c.ch != u'\t') {
                if (c.color != textColor) {
                    textColor = c.color;
                    draw->DrawSetTextColor(textColor);
                }
                MSGS_FontDrawCharAt at{draw, c.ch, x, y + m_fontSize - 1};
                m_font->Msg(MSG_FontDrawCharAt, &at);
            }
            // x is capped at INT32_MAX / 2 so very long lines cannot overflow it.
            x = int32_t(std::min<int64_t>(int64_t(x) + width, INT32_MAX / 2));
        }
    }
    // Page Up and Page Down, and keeping the caret in view, take the rows
    // the control can show, however few lines the text has.
    if (!m_printing && m_lineHeight > 0 && limit >= top)
        m_visibleLines = std::max(m_visibleLines, (limit - top) / m_lineHeight + 1);
    // A caret at the very end of the text is drawn after the walk. This happens only if the walk
    // reached the end.
    if (!stopped && !m_printing && m_active && m_buffer->TxBfrIsCaretAt(n)) {
        // After a final line feed the caret stands at the start of the row below.
        if (!rowOpen)
            x = x0;
        if (rowOpen || y <= limit)
            DrawCaret(draw, x, y);
    }
}

void CTextEdit::DrawCaret(IDraw* draw, int32_t x, int32_t y)
{
    draw->DrawSetLineColor(kCaretColor);
    // The caret is two pixels wide and one line high, dropped like the selection.
    draw->DrawLine(x, y + kCaretDrop, x, y + m_lineHeight + kCaretDrop);
    draw->DrawLine(x + 1, y + kCaretDrop, x + 1, y + m_lineHeight + kCaretDrop);
}

void CTextEdit::DrawScrollState(IDraw* draw)
{
    if (m_scrollBar) {
        // The scroll bar's range is the line count and its position is the top line.
        m_scrollBar->ScrollSetPos(m_topLine);
        m_scrollBar->ScrollSetMax(LineCount());
        m_scrollBar->ScrollSetAux(kScrollAux);
        m_scrollBar->ScrollSetPos(m_topLine);
    }
    // The child area's right edge gets a one-pixel strip in the background colour, and the whole
    // control gets a frame.
    const int32_t stripRight = m_childArea.right;
    draw->DrawSetFillColor(m_color4);
    draw->DrawFillRect(RECT{stripRight - 1, m_rect.top + 1, stripRight, m_rect.bottom - 1});
    draw->DrawSetLineColor(m_color0);
    draw->DrawRect(m_rect);
    Msg(MSG_CtlRefresh, nullptr);
}

// ---- Positions -----------------------------------------------------------------

int32_t CTextEdit::HitTest(int32_t x, int32_t y)
{
    // Negative results mean "no cell": -3 below the rows, -2 above them, -1 in the gutter. The
    // mouse handlers ignore them.
    if (y > m_rect.bottom - kRowTop)
        return -3;
    if (y < m_rect.top + kRowTop)
        return -2;
    int32_t dx = x - m_gutterWidth - m_rect.left - kTextInset;
    if (dx < 0)
        return -1;
    const int32_t n = Count();
    // Worked example: with a row height of 16, y = top + 2 + 40 is row 2, the line m_topLine + 2.
    // A line past the last one gives Count().
    const int32_t row = m_lineHeight > 0 ? (y - m_rect.top - kRowTop) / m_lineHeight : 0;
    const int64_t line = int64_t(m_topLine) + row;
    if (line > LineCount())
        return n;
    const TXCELL* cells = Cells();
    for (int32_t i = FirstOfLine(int32_t(line)); i < n; ++i) {
        const TXCELL& c = cells[i];
        // A click on a character's right half puts the caret after it: for a width of 10, dx = 6
        // gives i + 1. A line feed's huge width makes any click right of a line's end land on that
        // line feed.
        if (dx < c.width)
            return (c.ch != u'\n' && dx >= c.width / 2) ? i + 1 : i;
        dx -= c.width;
    }
    return n;
}

int32_t CTextEdit::CaretX(int32_t index)
{
    const int32_t n = Count();
    const TXCELL* cells = Cells();
    // Measured from the same text start as ColumnSearch, so the two agree.
    int64_t x = m_rect.left + m_gutterWidth + kTextInset;
    if (index >= 0 && index < n) {
        m_goalLine = cells[index].line;
        if (cells[index].ch != u'\n')
            x += cells[index].width / 2;
    } else {
        m_goalLine = LineCount();
        index = n;
    }
    // Adds the widths of the earlier cells on the same line. The result is the middle of the
    // indexed cell, or the end of the text when the index is out of range.
    for (int32_t j = index - 1; j >= 0 && cells[j].ch != u'\n'; --j)
        x += cells[j].width;
    return int32_t(std::min<int64_t>(x, INT32_MAX / 2));
}

int32_t CTextEdit::ColumnSearch(int32_t line, int32_t goalX)
{
    const int32_t n = Count();
    TXCELL* cells = Cells();
    const int32_t start = m_rect.left + m_gutterWidth + kTextInset;
    int64_t x = start;
    // The loop needs no end-of-line test, because a line feed's width carries x past any goal. A
    // line past the end yields Count() + 1.
    for (int32_t i = FirstOfLine(line); i < n; ++i) {
        TXCELL& c = cells[i];
        if (c.ch == u'\t' && m_tabWidth > 0)
            c.width = m_tabWidth - int32_t((x - start) % m_tabWidth);
        x += c.width;
        // Returns the first cell whose right edge reaches the goal, so a goal at a cell's middle
        // picks that cell.
        if (x >= goalX)
            return i;
    }
    return n + 1;
}

void CTextEdit::ScrollTo(int32_t index)
{
    const int32_t n = Count();
    // An index at or past the end is treated as the last cell. An empty text leaves the view
    // alone.
    if (index >= n)
        index = n - 1;
    if (index < 0)
        return;
    const int32_t line = Cells()[index].line;
    if (line < m_topLine)
        m_topLine = line;
    if (line > m_topLine - 1 + m_visibleLines)
        m_topLine = line - m_visibleLines + 1;
    m_topLine = std::max(m_topLine, 1);
}

// ---- Mouse ---------------------------------------------------------------------

void* CTextEdit::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (!pkt)
        return IM_RTN_NOTHING;
    IWinMgr* wm = KvWinMgr();
    if (wm)
        wm->WinMgrSetCursor(CSR_ARROW);
    switch (pkt->code) {
    case MC_LDOWN: {
        // A new press clears a leftover double-click flag, any autoscroll, the remembered column
        // and the Shift-move state.
        IgnoreLeft() = false;
        StopAutoscroll();
        m_goalX = -1;
        m_moving = false;
        if (wm)
            wm->Msg(MSG_WinMgrSetFocus, this);
        const int32_t hit = HitTest(pkt->x, pkt->y);
        if (hit >= 0)
            m_buffer->TxBfrSetCaret(hit);
        ParentRedraw();
        break;
    }
    case MC_LUP:
        // The release that follows a double click only consumes the flag, so the word selection
        // stays.
        if (IgnoreLeft())
            IgnoreLeft() = false;
        else
            StopAutoscroll();
        break;
    case MC_LDRAG: {
        if (IgnoreLeft()) {
            IgnoreLeft() = false;
            break;
        }
        const int32_t hit = HitTest(pkt->x, pkt->y);
        if (hit >= 0)
            m_buffer->TxBfrExtendSel(hit);
        ParentRedraw();
        // A drag within one font height of the top or bottom edge starts autoscrolling in that
        // direction.
        if (pkt->y < m_rect.top + m_fontSize)
            StartAutoscroll(-kAutoscrollStep, *pkt);
        else if (pkt->y > m_rect.bottom - m_fontSize)
            StartAutoscroll(kAutoscrollStep, *pkt);
        else
            StopAutoscroll();
        break;
    }
    case MC_RUP:
        StopAutoscroll();
        m_goalX = -1;
        m_moving = false;
        // m_rightDouble swallows the release that completes a right double click.
        if (!m_rightDouble) {
            m_menuPacket = *pkt;
            if (m_section > 0) {
                // A right double click may still cancel the menu.
                m_menuPending = true;
                if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
                    timers->TimeAdd(this, MSG_TimeTick, kTextEditMenuMs, kTextEditMenuTimer);
            } else {
                OpenMenu();
            }
        }
        m_rightDouble = false;
        break;
    case MC_WHEEL:
        StopAutoscroll();
        m_goalX = -1;
        m_moving = false;
        // Wheel values of 0 or less scroll down 5 lines, but never past line LineCount() - 1; the
        // top line stays at least 1.
        if (pkt->wheel <= 0)
            m_topLine = std::min(m_topLine + kWheelLines, std::max(LineCount() - 1, 1));
        else
            m_topLine = std::max(m_topLine - kWheelLines, 1);
        ParentRedraw();
        break;
    case MC_LDBLCLK:
        // The flag makes every editor ignore the next left release or drag, so the word selection
        // is not replaced.
        IgnoreLeft() = true;
        StopAutoscroll();
        m_goalX = -1;
        SelectWord();
        ParentRedraw();
        break;
    case MC_RDBLCLK:
        m_rightDouble = true;
        if (m_menuPending) {
            m_menuPending = false;
            if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
                timers->TimeRemove(kTextEditMenuTimer);
        }
        StopAutoscroll();
        m_goalX = -1;
        // A right double click cancels any pending menu and asks the page to maximize this
        // section.
        if (IMObject* parent = Parent())
            parent->Msg(MSG_PSMaximizeSection, MsgResult(m_section));
        break;
    }
    return IM_RTN_NOTHING;
}

void CTextEdit::SelectWord()
{
    const TXBFRSEL s = Sel();
    const TXCELL* cells = Cells();
    const int32_t n = Count();
    int32_t start = std::clamp(s.selStart, 0, n);
    int32_t end = start;
    // The selection grows from the caret across word characters both ways. For "foo_bar baz" with
    // the caret at 2 it selects 0..7; next to no word it stays empty at the caret.
    while (end < n && IsWordChar(cells[end].ch))
        ++end;
    while (start > 0 && IsWordChar(cells[start - 1].ch))
        --start;
    m_buffer->TxBfrSetCaret(start);
    m_buffer->TxBfrExtendSel(end);
}

void CTextEdit::StartAutoscroll(int32_t step, const MOUSEPKT& pkt)
{
    // m_autoStep is 0 exactly when no autoscroll runs, so repeated drags do not restart the timer.
    if (m_autoStep != 0)
        return;
    m_autoStep = step;
    // The last drag position is kept so each tick can extend the selection to it.
    m_autoPacket = pkt;
    m_autoPacket.code = MC_LDRAG;
    // The mouse is captured so drags outside the control still arrive.
    if (IWinMgr* wm = KvWinMgr())
        wm->WinMgrSetCapture(this);
    if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeAdd(this, MSG_TimeTick, kTextEditScrollMs, kTextEditScrollTimer);
}

void CTextEdit::StopAutoscroll()
{
    // With nothing running there is no timer or capture to undo.
    if (m_autoStep == 0)
        return;
    if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeRemove(kTextEditScrollTimer);
    if (IWinMgr* wm = KvWinMgr())
        wm->WinMgrSetCapture(nullptr);
    m_autoStep = 0;
}

void* CTextEdit::OnTimeTick(MSGP)
{
    // The message parameter is the timer id, which chooses between the menu timer and the scroll
    // timer.
    const uint32_t id = MsgU32(MPPTR);
    if (id == kTextEditMenuTimer)
        MenuTimerTick();
    else if (id == kTextEditScrollTimer)
        AutoscrollTick();
    return IM_RTN_NOTHING;
}

void CTextEdit::AutoscrollTick()
{
    if (m_autoStep == 0)
        return;
    m_topLine += m_autoStep;
    const int32_t lines = LineCount();
    if (m_topLine < 1) {
        m_topLine = 1;
        StopAutoscroll();
        OnDraw();
        return;
    }
    // Scrolling stops near the bottom. For example, with 100 lines and 19 visible rows it stops
    // once the top reaches 81 and sets it back to 80.
    if (m_topLine >= lines - m_visibleLines) {
        m_topLine = std::max(lines - m_visibleLines - 1, 1);
        StopAutoscroll();
        OnDraw();
        return;
    }
    OnDraw();
    // The selection follows the stored mouse position onto the newly scrolled rows.
    const int32_t hit = HitTest(m_autoPacket.x, m_autoPacket.y);
    if (hit >= 0)
        m_buffer->TxBfrExtendSel(hit);
    OnDraw();
}

void* CTextEdit::OnScrollNotify()
{
    if (!m_scrollBar)
        return IM_RTN_NOTHING;
    // The scroll position is clamped into int32 range, and the top line is at least 1.
    m_topLine = std::max(int32_t(std::clamp(m_scrollBar->ScrollGetPos(), 0.0, double(INT32_MAX))), 1);
    ParentRedraw();
    return IM_RTN_NOTHING;
}

void* CTextEdit::OnAppActivate(MSGP)
{
    MPARMBOOL(active);
    // m_active decides whether DrawRows shows the caret.
    m_active = active;
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

// ---- Keys ----------------------------------------------------------------------

void* CTextEdit::OnKey(MSGP)
{
    // Only the low 16 bits are kept, so a typed key doubles as a UTF-16 character.
    const uint32_t key = MsgU32(MPPTR) & kEditKeyMask;
    IWinMgr* wm = KvWinMgr();
    // Escape and Shift+Enter return at once, with no edit and no redraw.
    if (key == KEY_ESC || (key == KEY_ENTER && wm && wm->WinMgrIsShiftDown()))
        return IM_RTN_FALSE;
    // Keys other than navigation keys drop the Shift-move state and the remembered column. They go
    // to ControlKey, and only if it declines to EditKey.
    if (!NavigationKey(key)) {
        m_moving = false;
        m_goalX = -1;
        if (!ControlKey(key))
            EditKey(key);
    }
    ParentRedraw();
    return IM_RTN_FALSE;
}

void CTextEdit::StartMoving(const TXBFRSEL& sel)
{
    // Records the selection end away from the anchor, only at the start of a Shift sequence. For
    // example, a selection of 5..9 anchored at 5 gives 9.
    if (!m_moving)
        m_movingEnd = sel.selStart < sel.anchor ? sel.selStart : sel.selEnd;
}

void CTextEdit::Goal(const TXBFRSEL& sel)
{
    // The column is fixed at the first vertical move, and CaretX also sets m_goalLine. Later moves
    // keep that column across short lines.
    if (m_goalX < 0)
        m_goalX = CaretX(sel.selStart);
}

void CTextEdit::MovedTo(int32_t index, bool shift)
{
    // Shift moves the free end of the selection; a plain move collapses it to a caret. Either way
    // the view follows.
    if (shift) {
        m_movingEnd = index;
        m_buffer->TxBfrExtendSel(index);
        m_moving = true;
    } else {
        m_buffer->TxBfrSetCaret(index);
        m_moving = false;
    }
    ScrollTo(index);
}

bool CTextEdit::NavigationKey(uint32_t key)
{
    IWinMgr* wm = KvWinMgr();
    const bool shift = wm && wm->WinMgrIsShiftDown();
    const TXBFRSEL sel = Sel();
    const int32_t n = Count();
    switch (key) {
    case KEY_LEFT:
    case KEY_RIGHT: {
        // With Shift the step applies to the moving end, otherwise to the caret. Moves past either
        // end of the text are dropped.
        const int32_t step = key == KEY_LEFT ? -1 : 1;
        m_goalX = -1;
        if (shift) {
            StartMoving(sel);
            const int32_t to = m_movingEnd + step;
            if (to >= 0 && to <= n)
                MovedTo(to, true);
        } else {
            const int32_t to = sel.selStart + step;
            if (to >= 0 && to <= n)
                MovedTo(to, false);
        }
        return true;
    }
    case KEY_UP:
    case KEY_DOWN:
    case KEY_PGUP:
    case KEY_PGDN: return VerticalKey(key, shift);
    case KEY_HOME:
    case KEY_END: return HomeEndKey(key, shift);
    }
    return false;
}

bool CTextEdit::VerticalKey(uint32_t key, bool shift)
{
    const TXBFRSEL sel = Sel();
    const int32_t n = Count();
    const int32_t lines = LineCount();
    if (shift)
        StartMoving(sel);
    Goal(sel);
    const bool up = key == KEY_UP || key == KEY_PGUP;
    if (up ? m_goalLine <= 0 : m_goalLine >= lines)
        return true;
    switch (key) {
    case KEY_UP: m_goalLine -= 1; break;
    case KEY_DOWN: m_goalLine += 1; break;
    // Page moves go by the rows drawn last time, clamped to 0..lines.
    case KEY_PGUP: m_goalLine = std::max(m_goalLine - m_visibleLines, 0); break;
    case KEY_PGDN: m_goalLine = std::min(m_goalLine + m_visibleLines, lines); break;
    }
    // m_goalLine is where the caret should go. It changes here even when the move below is
    // refused.
    const int32_t index = ColumnSearch(m_goalLine, m_goalX);
    // Up stops short of nothing but the very start; the other moves never
    // land on the end of the text, and the search's "none" is past it.
    const bool ok = key == KEY_UP ? (index > 0 && index <= n) : index < n;
    if (ok)
        MovedTo(index, shift);
    return true;
}

bool CTextEdit::HomeEndKey(uint32_t key, bool shift)
{
    IWinMgr* wm = KvWinMgr();
    const bool ctrl = wm && wm->WinMgrIsCtrlDown();
    const TXBFRSEL sel = Sel();
    const TXCELL* cells = Cells();
    const int32_t n = Count();
    if (!shift) {
        m_goalX = -1;
        int32_t to = 0;
        if (key == KEY_HOME) {
            // Without Shift, Home goes to the start of the caret's line and End to its line feed
            // or the text end. Ctrl makes them go to the start or end of the whole text.
            to = ctrl ? 0 : std::clamp(sel.selStart, 0, n);
            while (!ctrl && to > 0 && cells[to - 1].ch != u'\n')
                --to;
        } else {
            to = ctrl ? n : std::clamp(sel.selStart, 0, n);
            while (!ctrl && to < n && cells[to].ch != u'\n')
                ++to;
        }
        m_buffer->TxBfrSetCaret(to);
        ScrollTo(to);
        return true;
    }
    StartMoving(sel);
    Goal(sel);
    // With Shift, Home and End extend to the start or end of the whole text whether or not Ctrl is
    // held. The anchor is moved to the other end, so the moving end sits at 0 or n.
    if (key == KEY_HOME) {
        if (m_goalLine <= 0)
            return true;
        m_goalLine = 1;
        m_buffer->TxBfrExtendSel(0);
        TXBFRSEL* s = m_buffer->TxBfrGetSel();
        s->anchor = s->selEnd;
        m_movingEnd = s->selStart;
        ScrollTo(0);
    } else {
        m_goalLine = LineCount();
        m_buffer->TxBfrExtendSel(n);
        TXBFRSEL* s = m_buffer->TxBfrGetSel();
        s->anchor = s->selStart;
        m_movingEnd = n;
        ScrollTo(n);
    }
    m_moving = true;
    return true;
}

void CTextEdit::EditKey(uint32_t key)
{
    // Special key codes are never inserted as characters.
    if (IsKeyCode(key))
        return;
    const TXBFRSEL sel = Sel();
    const bool selected = sel.selStart != sel.selEnd;
    // A selection is removed first, and the key then acts at its start.
    if (selected)
        DeleteSelection();
    const int32_t at = sel.selStart;
    if (key == KEY_BACK || key == KEY_DEL) {
        if (selected) {
            // The selection was the deletion.
        } else if (key == KEY_BACK && at > 0) {
            // Backspace removes the cell before the caret and moves the caret back one.
            m_buffer->TxBfrDelete(uint32_t(at - 1), 1);
            m_buffer->TxBfrSetCaret(at - 1);
            Edited(at - 1, 0, 1);
        } else if (key == KEY_DEL && at < Count()) {
            // Delete removes the cell at the caret, and the caret stays.
            m_buffer->TxBfrDelete(uint32_t(at), 1);
            Edited(at, 0, 1);
        } else {
            return;
        }
    } else {
        const uint16_t ch = key == KEY_ENTER ? u'\n' : uint16_t(key);
        const TXCELL cell{ch, 0, kTypedColor, 0, 0};
        const int32_t before = Count();
        m_buffer->TxBfrInsert(uint32_t(at), 1, &cell);
        // An unchanged count means the insert failed, so the caret and line numbers are left
        // alone.
        if (Count() == before)
            return;
        m_buffer->TxBfrSetCaret(at + 1);
        Edited(at, 1, 0);
    }
    // The caret is scrolled into view only when this editor is the window manager's key target.
    if (IWinMgr* wm = KvWinMgr()) {
        if (wm->Msg(MSG_WinMgrGetKeyTarget, nullptr) == this)
            ScrollTo(Sel().selStart);
    }
}
