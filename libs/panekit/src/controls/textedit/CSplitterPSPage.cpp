/*
 * Keeps a vertical stack of editor sections inside one property-sheet page. Each section record
 * names an editor, the divider bar above it and a weight, which is its fraction of the height left
 * after the dividers. The factory builds the page with one section of weight 1.0 and registers the
 * page's name record with the sheet. Msg hands split, close, maximize, share-evenly and
 * divider-drag requests to handlers that rewrite weights and then call Relayout, which turns the
 * weights into pixel rows and asks the parent to redraw. Renumber gives each editor its section
 * number from 1 and each divider its index from 0, and drags and section commands use these
 * numbers to find records again. Save, print and similar page commands go only to the first
 * section's editor.
 */
#include "controls/textedit/CSplitterPSPage.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "panekit/controls/IDividerBar.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/dialogs/StdBoxes.h"

namespace {

constexpr uint32_t kPageId = 1;
constexpr uint32_t kDividerId = 7;
constexpr uint32_t kSectionGrow = 16;
// Added to each weighted share before truncation, so a weight such as 196/392 that multiplies back
// to 195.9999999 still yields 196 pixels.
constexpr double kWholeSlack = 1e-9;
constexpr CTRLLOC kFill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
constexpr CTRLLOC kDividerLoc{0, 0, 0, 0, 0, CSplitterPSPage::kDividerHeight};
constexpr char16_t kTooSmallTitle[] = u"Can Not Split Pane";
constexpr char16_t kTooSmallText[] = u"The resulting panes would be too small to display text.";

}  // namespace

// Returns null when the sheet or editor is missing, when allocation fails, or when the page lacks
// its array or strings or cannot add the first section. In the last two cases the half-built page
// is detached with MSG_DbRemove and released first.
ISplitterPage* MakeSplitterPSPage(const char16_t* title, IMObject* owner, IPSheetCtl* sheet, IPSPage* parentPage,
                                  IControl* editor)
{
    if (!sheet || !editor)
        return nullptr;
    auto* page = new (std::nothrow) CSplitterPSPage(sheet, title, owner, parentPage);
    if (!page)
        return nullptr;
    if (!page->Valid() || !page->AddSection(editor, 0, 1.0)) {
        page->Msg(MSG_DbRemove, nullptr);
        page->Release();
        return nullptr;
    }
    // MSG_PSPageGetTitle answers &m_record, so the sheet is given the page's own record. That same
    // address later identifies the page to PSSelectPage, PSSetPageTooltip and MSG_TreeFindData.
    sheet->PSAddPage(static_cast<MSGS_PSPageName*>(page->Msg(MSG_PSPageGetTitle, nullptr)));
    return page;
}

CSplitterPSPage::CSplitterPSPage(IPSheetCtl* sheet, const char16_t* title, IMObject* owner, IPSPage* parentPage)
    : ISplitterPage(sheet, kPageId), m_sheet(sheet), m_owner(owner)
{
    m_loc = kFill;
    m_sections = MakeArray(sizeof(Section), kSectionGrow, alignof(Section));
    m_title = MakeStr(title ? title : u"");
    m_path = MakeStr();
    const uint32_t sub = parentPage ? 1 : 0;
    // The text pointer points into m_title, which the page owns until its destructor. The second
    // field is 1 only when a parent page was given.
    m_record = MSGS_PSPageName{this, sub, m_title ? m_title->StrText() : u"", 0};
}

CSplitterPSPage::~CSplitterPSPage()
{
    // The editors and dividers are children: the control base releases them.
    for (IStr* s : {m_title, m_path, m_tooltipText})
        if (s)
            s->Release();
    if (m_sections)
        m_sections->Release();
}

// Page-deactivate and remove-page are answered with nothing. Unhandled messages reach the base
// class only for the control, database-object and object-type message classes; all others are
// answered as ignored.
void* CSplitterPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_PSPageGetTitle: return &m_record;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate:
    case MSG_PSRemovePage: return IM_RTN_NOTHING;
    case MSG_PSPageShowSelf: return OnShowSelf();
    case MSG_PSPageSetPath: return OnSetPath(MPPTR);
    case MSG_PSPageSave: return OnFirstAction(u"SAVE");
    case MSG_PSPageSaveLnx: return OnFirstAction(u"SAVELNX");
    case MSG_PSPageSaveAs: return OnFirstAction(u"SAVEAS");
    case MSG_PSPagePrint: return OnFirstAction(u"PRINT");
    case MSG_CtlSetTooltip: return OnSetTooltip(MPPTR);
    case MSG_CtlGetTooltipText: return m_tooltipText ? const_cast<char16_t*>(m_tooltipText->StrText()) : nullptr;
    case MSG_TreeSetItemText: return OnSetItemText(MPPTR);
    case MSG_PSSplitSection: return OnSplit(MPPTR);
    case MSG_PSMaximizeSection: return OnMaximize(MPPTR);
    case MSG_PSShareEvenly: return OnShareEvenly();
    case MSG_PSCloseSection: return OnClose(MPPTR);
    case MSG_PSNextSection: return OnNextSection(MPPTR);
    case MSG_CtlResize: return OnLayout(MPPTR);
    case MSG_CtlDraw: return OnPageDraw();
    case MSG_CtlDividerDrag: return OnDividerDrag(MPPTR);
    }
    const uint32_t area = MSGID & MSGC_MASK;
    if (area == MSGC_CTL || area == MSGC_DBOBJ || area == MSGC_DBOTYPE)
        return MSGFWDBASE(ISplitterPage, MSGID);
    return IM_RTN_IGNORED;
}

// ---- Sections ------------------------------------------------------------------

int32_t CSplitterPSPage::Count()
{
    return int32_t(m_sections->ArrayCount());
}

CSplitterPSPage::Section* CSplitterPSPage::At(int32_t i)
{
    // A negative index gives null without consulting the array.
    return i >= 0 ? static_cast<Section*>(m_sections->ArrayAt(uint32_t(i))) : nullptr;
}

CSplitterPSPage::Section* CSplitterPSPage::Numbered(int32_t section)
{
    // Section numbers count from 1, so number 0 maps to index -1 and gives null.
    return At(section - 1);
}

bool CSplitterPSPage::AddSection(IControl* editor, int32_t p, double weight)
{
    // The editor is made a child and given the page as its notify target before the divider
    // exists.
    editor->CtlSetNotify(this);
    Msg(MSG_DbAppend, editor);
    IControl* divider = MakeDividerBar(this, kDividerId, &kDividerLoc);
    if (!divider)
        return false;
    divider->CtlSetNotify(this);
    const Section s{editor, divider, weight, {0, 0}};
    // The position is clamped to 0..Count(), so with two sections p = 5 inserts at the end and p =
    // -1 inserts at the top.
    if (!m_sections->ArrayInsert(&s, 1, uint32_t(std::clamp(p, 0, Count())))) {
        divider->Msg(MSG_DbRemove, nullptr);
        divider->Release();
        return false;
    }
    // Every record after the insertion point has shifted, so all numbers are handed out again.
    Renumber();
    return true;
}

void CSplitterPSPage::Renumber()
{
    // Editor i is told number i + 1 and divider i gets id i. A divider's id is therefore the
    // number of the section above it.
    for (int32_t i = 0; i < Count(); ++i) {
        Section* s = At(i);
        s->editor->Msg(MSG_PSSetSection, MsgResult(i + 1));
        s->divider->Msg(MSG_DbSetId, MsgParm(uint32_t(i)));
    }
}

int32_t CSplitterPSPage::FreeHeight()
{
    // Only the gaps between sections hold dividers. For example, a 400-pixel child area with three
    // sections leaves 400 - 4*2 = 392.
    return (m_childArea.bottom - m_childArea.top) - kDividerHeight * (Count() - 1);
}

int32_t CSplitterPSPage::HeightOf(IControl* c)
{
    // An editor without a rectangle counts as 0 high.
    const RECT* r = c->CtlGetRect();
    return r ? r->bottom - r->top : 0;
}

void CSplitterPSPage::Relayout()
{
    // OnLayout is given a copy, not m_childArea itself, because MSG_CtlLocate recomputes that
    // member from the rectangle it is given.
    RECT area = m_childArea;
    OnLayout(&area);
    if (IMObject* parent = Parent())
        parent->Msg(MSG_CtlChanged, MsgParmBool(true));
}

// ---- Layout and drawing --------------------------------------------------------

void* CSplitterPSPage::OnLayout(MSGP)
{
    MPARMPTR(RECT*, area);
    // Nothing is placed until the page is shown. m_laidOut also stays unset until then, which
    // keeps OnPageDraw idle.
    if (!m_shown)
        return IM_RTN_NOTHING;
    if (IMObject* parent = Parent())
        m_draw = static_cast<IMObject*>(parent->Msg(MSG_CtlGetDraw, nullptr));
    Msg(MSG_CtlLocate, area);
    const RECT& c = m_childArea;
    const int32_t free = FreeHeight();
    int32_t y = c.top;
    const int32_t n = Count();
    // Worked example: a child area from 0 to 400 with two sections of weight 0.5 gives free = 396.
    // Section 0 spans 0..198; the divider spans 199..203; section 1 spans 204..400.
    for (int32_t i = 0; i < n; ++i) {
        Section* s = At(i);
        // The first section has no divider above it. Its divider record still exists but is never
        // sized or drawn.
        if (i > 0) {
            RECT bar{c.left, y, c.right, y + kDividerHeight};
            s->divider->CtlResize(&bar);
            // The extra pixel leaves a one-pixel gap below each divider, as y = bottom + 1 does
            // below each editor.
            y += kDividerHeight + 1;
        }
        // Weights that stand for whole heights give those heights back even
        // where the division left them a hair short.
        const double share = std::clamp(s->weight * free + kWholeSlack, 0.0, double(INT32_MAX / 2));
        int32_t bottom = int32_t(std::min<int64_t>(int64_t(y) + int64_t(share), c.bottom));
        // The last section always reaches the bottom, so rounding never leaves an unused strip.
        if (i == n - 1)
            bottom = c.bottom;
        RECT box{c.left, y, c.right, bottom};
        s->editor->CtlResize(&box);
        y = bottom + 1;
    }
    // Keeps editor and divider numbers current after any change to the records.
    Renumber();
    m_laidOut = 1;
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnPageDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    for (int32_t i = 0; i < Count(); ++i) {
        Section* s = At(i);
        // Section 0's divider is skipped, matching the layout.
        if (i > 0)
            s->divider->CtlDraw();
        s->editor->CtlDraw();
    }
    return IM_RTN_NOTHING;
}

// ---- Section commands ----------------------------------------------------------

void* CSplitterPSPage::OnSplit(MSGP)
{
    MPARMINT(section);
    Section* s = Numbered(section);
    if (!s)
        return IM_RTN_NULL;
    // Integer halving makes 43 pixels too small (21 < 22) and 44 pixels just enough.
    if (HeightOf(s->editor) / 2 < kMinHalfHeight) {
        MakeDlgAlert(kTooSmallTitle, kTooSmallText, nullptr);
        return IM_RTN_NULL;
    }
    // The editor makes its own copy. CTextEdit's clone shares its buffer and path.
    auto* clone = static_cast<IControl*>(s->editor->Msg(MSG_PSCloneSection, nullptr));
    if (!clone)
        return IM_RTN_NULL;
    // The original keeps half its weight and the clone takes the other half at index `section`,
    // directly below the original, so the total stays the same.
    s->weight /= 2;
    const double half = s->weight;
    if (!AddSection(clone, section, half)) {
        // The clone could not become a section: the split is undone.
        clone->Msg(MSG_DbRemove, nullptr);
        clone->Release();
        // The record is found again by number instead of through s, whose address is not relied on
        // once the array has been touched.
        if (Section* again = Numbered(section))
            again->weight *= 2;
        return IM_RTN_NULL;
    }
    Relayout();
    // The caller gets the new editor, or null on every failure path.
    return clone;
}

void* CSplitterPSPage::OnMaximize(MSGP)
{
    MPARMINT(section);
    if (!Numbered(section))
        return IM_RTN_NOTHING;
    const int32_t free = FreeHeight();
    if (free <= 0)
        return IM_RTN_NOTHING;
    int64_t others = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        Section* s = At(i);
        // scratch[0] holds each editor's minimum height between the two passes.
        s->scratch[0] = MsgI32(s->editor->Msg(MSG_PSSectionMinHeight, nullptr));
        if (i != section - 1)
            others += s->scratch[0];
    }
    for (int32_t i = 0; i < Count(); ++i) {
        Section* s = At(i);
        // The chosen section takes all free height not claimed by the other minimums. For example,
        // free 392 with three minimums of 40 gives weights 40/392, 312/392 and 40/392 when section
        // 2 is chosen.
        const int64_t height = i == section - 1 ? free - others : s->scratch[0];
        s->weight = double(height) / free;
    }
    Relayout();
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnShareEvenly()
{
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i)
        At(i)->weight = 1.0 / n;
    Relayout();
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnClose(MSGP)
{
    MPARMINT(section);
    const int32_t n = Count();
    Section* s = Numbered(section);
    if (n < 2 || !s)
        return IM_RTN_NOTHING;
    // The heir is the section below the closed one, or the one above when the last section is
    // closed. The heir absorbs the closed weight, so the sum is unchanged.
    Section* heir = section < n ? Numbered(section + 1) : Numbered(section - 1);
    heir->weight += s->weight;
    IControl* editor = s->editor;
    IControl* divider = s->divider;
    // The heir's weight and the editor and divider pointers are taken before the delete, because
    // later records shift down into the freed slot.
    m_sections->ArrayDelete(1, uint32_t(section - 1));
    for (IControl* c : {editor, divider}) {
        c->Msg(MSG_DbRemove, nullptr);
        c->Release();
    }
    Relayout();
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnNextSection(MSGP)
{
    // The cursor is an index from 0. Each call returns one editor and advances the cursor, and
    // null marks the end, so a caller starting at 0 visits every section in order.
    MPARMPTR(int32_t*, cursor);
    if (!cursor)
        return IM_RTN_NULL;
    Section* s = At(*cursor);
    if (!s)
        return IM_RTN_NULL;
    *cursor += 1;
    return s->editor;
}

void* CSplitterPSPage::OnDividerDrag(MSGP)
{
    MPARMPTR(const MSGS_CtlDividerDrag*, d);
    if (!d)
        return IM_RTN_FALSE;
    // A divider's id equals the number of the section above it, so it separates section id from
    // section id + 1.
    Section* upper = Numbered(int32_t(d->id));
    Section* lower = Numbered(int32_t(d->id) + 1);
    if (!upper || !lower)
        return IM_RTN_FALSE;
    // Widened to 64 bits so a large dy cannot overflow. For example, heights 100 and 100 with dy =
    // 10 give 110 and 90.
    const int64_t hu = int64_t(HeightOf(upper->editor)) + d->dy;
    const int64_t hl = int64_t(HeightOf(lower->editor)) - d->dy;
    // The drag is refused, answering false, if either side would drop below 44 pixels.
    if (hu / 2 < kMinHalfHeight || hl / 2 < kMinHalfHeight)
        return IM_RTN_FALSE;
    const double sum = upper->weight + lower->weight;
    // The pair's combined weight is split in proportion to the new heights: a sum of 1.0 with 110
    // and 90 gives 0.55 and 0.45. Other sections are untouched.
    upper->weight = double(hu) * sum / double(hu + hl);
    lower->weight = double(hl) * sum / double(hu + hl);
    Relayout();
    return IM_RTN_TRUE;
}

// ---- Page messages -------------------------------------------------------------

void* CSplitterPSPage::OnActivate(MSGP)
{
    // The message parameter is taken as the draw object.
    m_draw = static_cast<IMObject*>(MPPTR);
    if (m_firstActivation) {
        m_firstActivation = false;
        // Only on the first activation does every editor again get this page as its notify target.
        for (int32_t i = 0; i < Count(); ++i)
            At(i)->editor->CtlSetNotify(this);
    }
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnShowSelf()
{
    if (m_sheet)
        m_sheet->PSSelectPage(&m_record);
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnSetPath(MSGP)
{
    MPARMPTR(const char16_t*, path);
    m_path->StrSet(path);
    m_path->StrExpandPath();
    if (m_sheet) {
        // The page list takes this string's reference.
        if (IStr* tip = MakeStr(m_path))
            m_sheet->PSSetPageTooltip(&m_record, tip);
    }
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnSetTooltip(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // A null text is stored as an empty string. If the copy cannot be made, the old tooltip stays.
    IStr* mine = MakeStr(text ? text : u"");
    if (!mine)
        return IM_RTN_NOTHING;
    if (m_tooltipText)
        m_tooltipText->Release();
    m_tooltipText = mine;
    // The page list takes over a copy: the page keeps its own for the asking.
    if (m_sheet) {
        // A second copy goes to the sheet, so m_tooltipText stays owned by the page and answers
        // MSG_CtlGetTooltipText.
        if (IStr* tip = MakeStr(mine))
            m_sheet->PSSetPageTooltip(&m_record, tip);
    }
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnSetItemText(MSGP)
{
    MPARMPTR(const MSGS_TreeSetItemText*, m);
    if (!m || !m_sheet)
        return IM_RTN_NOTHING;
    // The editor sends row 0. The page replaces it with its own row, which it finds by its record,
    // and a negative index means the sheet has no such row.
    const int32_t index = MsgI32(m_sheet->Msg(MSG_TreeFindData, &m_record));
    if (index < 0)
        return IM_RTN_NOTHING;
    MSGS_TreeSetItemText item{m->text, uint32_t(index)};
    m_sheet->Msg(MSG_TreeSetItemText, &item);
    return IM_RTN_NOTHING;
}

void* CSplitterPSPage::OnFirstAction(const char16_t* action)
{
    // With no sections the command is dropped.
    Section* first = At(0);
    if (!first)
        return IM_RTN_NOTHING;
    MSGS_CtlDoAction m{action, nullptr};
    first->editor->Msg(MSG_CtlDoAction, &m);
    return IM_RTN_NOTHING;
}
