/*
 * Implements a box entity that holds page children and draws only one of them, the current page,
 * whose number is its 1-based position among the page children. FindCurPage walks the children to
 * count pages and clamp that number, and drawing, dropping and data enumeration call it first.
 * Script commands turn, add, name and index pages and start printing. During printing,
 * OnPrintSelectPage and OnPrintMorePages step m_printed through the pages, and OnDraw shows
 * m_printed instead of the current page. OnWriteRec writes the record in the order OnReadRec reads
 * it, and OnRecSize sizes it.
 */
#include "entities/book/CKvwBook.h"

#include <vector>

#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"
#include "entities/text/CKvwPText.h"
#include "entities/book/CKvwPage.h"
#include "tables/CKvwTableItem.h"

namespace {

// The base class answers its type, kind-code and name messages from these fields.
constexpr KvwBoxKind kKind{KVWREC_BOOK, 114, 205, 206};
// OnRecSize adds this fixed body size to the title's stored size and kReserved, so it has to move
// with any change to what OnWriteRec puts out.
constexpr uint32_t kBodyFixed = 133;
// Zero bytes that end the record: written by OnWriteRec, skipped by OnReadRec and counted by
// OnRecSize.
constexpr uint32_t kReserved = 3;
// Written into every record head, so saved books always carry the margin flag that OnReadRec reads
// only when the body version is 1 or more.
constexpr uint16_t kBodyVersion = 1;
// Each keyword keeps its trailing ";" because OnScript looks up the keyword with its ";" included.
constexpr char16_t kCommands[] = u"RTL;\0OUTLINE;\0QEDIT;\0PRINTBKGND;\0NEXTPAGE;\0PRIORPAGE;\0ADDPAGE;\0"
                                 u"FIRSTPAGE;\0LASTPAGE;\0NAMEDPAGE;\0MAKEINDEX;\0PRINTALL;\0PRINTPAGE;\0"
                                 u"SHOWMARGIN;\0";
// Numbered from 1 in the same order as kCommands, so a keyword and its value must be added or
// moved together.
enum : uint32_t {
    kCmdRtl = 1, kCmdOutline, kCmdQEdit, kCmdPrintBkgnd, kCmdNext, kCmdPrior, kCmdAdd, kCmdFirst, kCmdLast,
    kCmdNamed, kCmdIndex, kCmdPrintAll, kCmdPrintPage, kCmdShowMargin
};
constexpr char16_t kFormatTexts[] = u"none\0standard\0";
// Pairs in order with kFormatTexts, with one more trailing -1 entry, the same shape as
// kKvwJustifyValues.
constexpr int32_t kFormatValues[] = {0, 1, -1};
constexpr char16_t kIndexTitle[] = u"Index";

// A null side compares as an empty string, and a zero answer from the services' compare means
// equal.
bool SameNoCase(const char16_t* a, const char16_t* b)
{
    MSGS_SvcWCmpI m{a ? a : u"", b ? b : u""};
    return MsgI32(MsgTo(pgp[hServices], MSG_SvcWCmpI, &m)) == 0;
}

} // namespace

// The base constructor appends the book to its owner. m_pageFill is copied from m_fill after
// MSG_EntSetProps, so pages start with the book's fill as it stands at that point. The final data
// change lays out the title box and computes extents.
CKvwBook::CKvwBook(IMObject* doc, IMObject* owner)
    : CKvwBoxEntity(doc, owner, kKind), m_title(MakeStr()), m_scratch(MakeStr())
{
    m_pageTitleRef = m_scratch;
    Msg(MSG_EntSetProps, nullptr);
    m_pageFill = m_fill;
    Msg(MSG_EntDataChanged, nullptr);
}

// m_pageTitleRef only borrows a page title or m_scratch, so only the two owned strings are
// released.
CKvwBook::~CKvwBook()
{
    for (IStr* s : {m_title, m_scratch})
        if (s)
            s->Release();
}

IMObject* MakeKvwBook(IMObject* doc, IMObject* owner)
{
    return new CKvwBook(doc, owner);
}

KvwBoxDrag& CKvwBook::Drag()
{
    return KvwBoxDragOf<CKvwBook>();
}

// Makes the title strip one text line tall from the top of the inner box: with entry 1 at 10 and
// txHeight 0.5, entry 3 becomes 9.5.
void CKvwBook::Layout()
{
    m_box.InnerBox(m_titleBox);
    m_titleBox[3] = m_titleBox[1] - m_box.txHeight;
}

void* CKvwBook::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbDropRcv: return OnDropRcv(MPPTR);
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    // A factory book refuses double clicks. Otherwise, like a left click, the base answer is
    // turned into a boolean.
    case MSG_EntDblClick:
        if (m_box.factory)
            return IM_RTN_FALSE;
        return MsgParmBool(CKvwBoxEntity::Msg(MSGID, MPPTR) != nullptr);
    case MSG_EntLeftClick: return MsgParmBool(CKvwBoxEntity::Msg(MSGID, MPPTR) != nullptr);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntTxEdit: StartTextEdit(m_title, false); return IM_RTN_NULL;
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntGetTagValue: return OnTagValue(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    // A shorter field list than OnEnumData: title, outline, size and text style only.
    case MSG_MDMEnumObjDataAlt:
        return ShortFields(MPPTR, {{u"book_title", {&m_title, MDT_STR}}, {u"outline", {&m_box.outline, MDT_BOOL}},
                                      {u"size", {&m_box.size, MDT_SIZE2}}, {u"txheight", {&m_box.txHeight, MDT_DOUBLE}},
                                      {u"txcolor", {&m_box.textColor, MDT_COLOR}}});
    case MSG_ScriptRunText: return OnScript(MPPTR);
    case MSG_PrintRun: MsgTo(Document(), MSG_PrintRun, Document()); return IM_RTN_NULL;
    // Clearing m_printAll makes OnPrintMorePages report no further pages.
    case MSG_PrintCancel:
        m_printAll = 0;
        MsgTo(Document(), MSG_PrintCancel, Document());
        return IM_RTN_NULL;
    // Printing a page reuses the entity draw, which shows m_printed while it is set.
    case MSG_PrintDrawPage: Msg(MSG_EntDraw, MPPTR); return IM_RTN_TRUE;
    case MSG_PrintSelectPage: return OnPrintSelectPage(MPPTR);
    case MSG_PrintMorePages: return OnPrintMorePages();
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwBoxEntity::Msg(MSGID, MPPTR);
}

// --- pages -------------------------------------------------------------------

CKvwPage* CKvwBook::FindCurPage()
{
    CKvwPage* found = nullptr;
    uint32_t n = 0;
    // Only children that CKvwPage::From accepts are counted, so objects dropped outside the page
    // area never shift page numbers. A current number of 0 matches no ordinal, so no page is
    // current.
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
            if (CKvwPage* page = CKvwPage::From(child))
                if (++n == m_curPage)
                    found = page;
        }
    }
    m_pageCount = n;
    if (m_pageCount < m_curPage)
        m_curPage = m_pageCount;
    return found;
}

// Does not update m_pageCount, and leaves m_curPage untouched when the target is not a page of
// this book.
void CKvwBook::SetCurPage(IMObject* target)
{
    uint32_t n = 0;
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
            if (!CKvwPage::From(child))
                continue;
            ++n;
            if (child == target) {
                m_curPage = n;
                return;
            }
        }
    }
}

// The first page whose title matches, ignoring case, wins. Pages without a title never match, a
// null title is compared as empty, and a miss keeps the current page.
bool CKvwBook::FindNamedPage(const char16_t* title)
{
    uint32_t n = 0;
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
            CKvwPage* page = CKvwPage::From(child);
            if (!page)
                continue;
            ++n;
            if (page->Title() && page->Title()->StrCompareNoCase(title ? title : u"") == 0) {
                m_curPage = n;
                return true;
            }
        }
    }
    return false;
}

// The duplicate check runs only for a given title. Because FindNamedPage moves the current page on
// a hit, adding an existing title such as "Index" turns to that page and returns false. The new
// page goes right after the current page, or at the end when none is current.
bool CKvwBook::AddPage(const char16_t* title)
{
    if (title && FindNamedPage(title))
        return false;
    ObjRef<IStr> text(MakeStr(title ? title : u""));
    IMObject* page = MakeBookPage(Document(), m_pageOrigin, m_pageSize, text.Get());
    if (!page)
        return false;
    if (CKvwPage* cur = FindCurPage())
        page->Msg(MSG_DbInsAfter, static_cast<IMObject*>(cur));
    else
        Msg(MSG_DbAppend, page);
    // The id is assigned after insertion, and the new page is then made current.
    MsgTo(Document(), MSG_DocAssignId, page);
    SetCurPage(page);
    CKvwPage::From(page)->SetOutline(false);
    page->Msg(MSG_EntDataChanged, nullptr);
    return true;
}

void CKvwBook::MarkUndo()
{
    MsgTo(pgp[hDbMasterList], MSG_DbMLMarkUndo, nullptr);
}

// One line per page that is not an index page, each a paragraph text whose
// double click shows its page.
void CKvwBook::MakeIndexPage()
{
    // Set before any page is erased, so the erases and the new index page all come after the mark.
    MarkUndo();
    // Index pages are gathered first and erased after the walk, so the enumeration never sees its
    // own list change.
    std::vector<IMObject*> retired;
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext())
            if (CKvwPage* page = CKvwPage::From(child); page && page->IsIndexPage())
                retired.push_back(page);
    }
    for (IMObject* page : retired) {
        page->Msg(MSG_DbSetEdited, nullptr);
        page->Msg(MSG_DbErase, MsgParm(1));
        // Replacing the erased page's id with null removes it from the document index.
        MSGS_IndexSet forget{MsgU32(page->Msg(MSG_EntGetId, nullptr)), nullptr};
        MsgTo(Document(), MSG_IndexReplace, &forget);
    }
    // AddPage made the new page current, so FindCurPage returns it here.
    AddPage(kIndexTitle);
    CKvwPage* index = FindCurPage();
    if (!index)
        return;
    // Moved to the front so the index is page 1, which the MAKEINDEX command then selects.
    index->Msg(MSG_DbMoveToFirst, nullptr);
    index->SetIndexPage(true);
    // With line spacing 1.4 and txHeight 0.5, the pitch is 0.7, and the first line sits two
    // pitches, 1.4, below the page origin.
    const double pitch = m_lineSpacing * m_box.txHeight;
    GPOINT2D at{m_pageOrigin.x, m_pageOrigin.y - 2 * pitch};
    std::vector<CKvwPage*> pages;
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext())
            if (CKvwPage* page = CKvwPage::From(child); page && !page->IsIndexPage())
                pages.push_back(page);
    }
    for (CKvwPage* page : pages) {
        m_pageTitleRef = page->Title();
        KvwMakeIndexLine(Document(), index, at, {m_pageSize.cx, pitch}, m_box.txHeight, m_box.justify, page->Title());
        at.y -= pitch;
    }
    m_pageTitleRef = m_scratch;
    SetCurPage(index);
}

// Pages are moved, not just drawn offset: a page at (1,2) in a book whose page origin is (0,5) is
// translated by (-1,3) and stays there.
void CKvwBook::ShowPage(CKvwPage* page, IMObject* gp)
{
    const GPOINT2D& at = page->Origin();
    if (at.x != m_pageOrigin.x || at.y != m_pageOrigin.y) {
        TMATD m;
        TMIdentity(&m);
        TMTran(&m, m_pageOrigin.x - at.x, m_pageOrigin.y - at.y, 0.0);
        page->Msg(MSG_EntTransform, &m);
    }
    page->Msg(MSG_EntDraw, gp);
}

// --- messages ----------------------------------------------------------------

void* CKvwBook::OnDropRcv(MSGP)
{
    MPARMPTR(IMObject*, obj);
    if (!obj || obj == static_cast<IMObject*>(this))
        return IM_RTN_FALSE;
    CKvwPage* cur = FindCurPage();
    if (CKvwPage::From(obj)) {
        if (cur)
            obj->Msg(ShiftDown() ? MSG_DbInsAfter : MSG_DbInsBefore, static_cast<IMObject*>(cur));
        else
            Msg(MSG_DbAppend, obj);
        SetCurPage(obj);
        CKvwPage::From(obj)->SetOutline(false);
        obj->Msg(MSG_EntDataChanged, nullptr);
    } else {
        const auto* at = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt1]);
        const bool inPage = at && KvwInBox(m_pageOrigin, m_pageSize, *at);
        if (inPage && !cur)
            return IM_RTN_FALSE;
        if (inPage) {
            cur->Msg(MSG_DbAppend, obj);
        } else {
            Msg(MSG_DbAppend, obj);
        }
        if (auto* ent = dynamic_cast<CKvwEntity*>(obj))
            ent->SetDocument(Document());
    }
    RedrawSelf();
    return IM_RTN_TRUE;
}

// The book, or the last hit among its other children and its current page.
void* CKvwBook::OnHitTest(MSGP)
{
    // Later hits override earlier ones. Pages other than the current one and the excluded child
    // are skipped, and the book itself is the answer when no child is hit.
    MPARMPTR(MSGS_EntHitTest*, m);
    if (!m || !KvwInBox(m_box.origin, m_box.size, m->pt))
        return IM_RTN_NULL;
    void* hit = static_cast<IMObject*>(this);
    uint32_t n = 0;
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
            if (!MsgBool(child->Msg(MSG_EntIsPickable, nullptr)))
                continue;
            if (CKvwPage::From(child) && ++n != m_curPage)
                continue;
            if (child == m->exclude)
                continue;
            if (void* r = child->Msg(MSG_EntHitTest, m))
                hit = r;
        }
    }
    return hit;
}

void* CKvwBook::OnDraw(MSGP)
{
    IMObject* gp = BeginBoxDraw(MPPTR, PickAs::Outline);
    if (!gp)
        return IM_RTN_NULL;
    // Called for its side effects: it clamps m_curPage and refreshes m_pageCount before pages are
    // counted below.
    FindCurPage();
    // While printing, the box fill is drawn only when print background is on.
    if (!m_printing || m_printBkgnd)
        FillBox(gp);
    if (m_showTitle) {
        gp->Msg(MSG_GPSetTextColor, MsgParm(m_box.textColor));
        DrawText(gp, m_title, m_titleBox, 0);
    }
    DrawOutline(gp, !m_printing);
    uint32_t n = 0;
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
            CKvwPage* page = CKvwPage::From(child);
            if (!page) {
                if (MsgBool(child->Msg(MSG_EntIsPickable, nullptr)))
                    child->Msg(MSG_EntDraw, gp);
                continue;
            }
            ++n;
            // Every page, shown or not, gets the book's page fill pushed into it.
            page->Msg(MSG_FStyleSetFillRec, &m_pageFill);
            const bool shown = m_printed ? page == m_printed : n == m_curPage;
            if (shown)
                ShowPage(page, gp);
        }
    }
    if (m_showMargin) {
        DrawMarginGuide(gp);
        Rect(gp, MSG_GPRect2, m_pageOrigin.x, m_pageOrigin.y, m_pageSize.cx, m_pageSize.cy);
    }
    DrawHandles(gp);
    return IM_RTN_NULL;
}

// m_pageCount is not copied, because the copy's FindCurPage recounts it. The title text is copied
// into the copy's own string, not shared.
void* CKvwBook::OnDuplicate(MSGP)
{
    CKvwBook* copy = BeginCopy(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_pageOrigin = m_pageOrigin;
    copy->m_pageSize = m_pageSize;
    if (copy->m_title && m_title)
        copy->m_title->StrSetStr(m_title);
    copy->m_showTitle = m_showTitle;
    copy->m_showMargin = m_showMargin;
    copy->m_printBkgnd = m_printBkgnd;
    copy->m_titleFormat = m_titleFormat;
    copy->m_pageFill = m_pageFill;
    copy->m_curPage = m_curPage;
    copy->m_lineSpacing = m_lineSpacing;
    return EndCopy(copy, MPPTR, copy->m_title);
}

// Page origin and size move with the box and its children, so ShowPage does not shift pages after
// a move.
void CKvwBook::TransformMore(TMATD* m)
{
    TFormP2(m, &m_pageOrigin);
    TFormSZ2(m, &m_pageSize);
    TFormSublistEnts(m);
}

void* CKvwBook::OnEnumData(MSGP)
{
    // Cleared so that, when no page is current, the page_title field shows an empty scratch string
    // rather than a stale one.
    if (m_scratch)
        m_scratch->StrSet(u"");
    CKvwPage* cur = FindCurPage();
    // page_title refers to the current page's own title string object.
    m_pageTitleRef = cur && cur->Title() ? cur->Title() : m_scratch;
    return KvwEnumFields(this, MPPTR, u"Book",
        {{u"origin", &m_box.origin, MDT_PT2}, {u"size", &m_box.size, MDT_SIZE2}, {u"page_origin", &m_pageOrigin, MDT_PT2},
            {u"page_size", &m_pageSize, MDT_SIZE2}, {u"page_margin", &m_box.margin, MDT_SIZE2},
            {u"page_fill_props", &m_pageFill, MDT_FILLATR}, {u"outline", &m_box.outline, MDT_BOOL},
            {u"show_margin", &m_showMargin, MDT_BOOL}, {u"print_background", &m_printBkgnd, MDT_BOOL},
            {u"book_title", &m_title, MDT_STR}, {u"page_title", &m_pageTitleRef, MDT_STR},
            {u"show_title", &m_showTitle, MDT_BOOL}, {u"txheight", &m_box.txHeight, MDT_DOUBLE},
            {u"line_spacing", &m_lineSpacing, MDT_DOUBLE}, {u"txcolor", &m_box.textColor, MDT_COLOR},
            {u"txflags", &m_box.txFlags, MDT_HEX}, {u"font", &m_box.fontId, MDT_REF66},
            {u"justify", &m_box.justify, MDT_ENUM, kKvwJustifyTexts, kKvwJustifyValues},
            {u"title_format", &m_titleFormat, MDT_ENUM, kFormatTexts, kFormatValues},
            {u"factory", &m_box.factory, MDT_BOOL}});
}

// A command is its keyword up to its first ";" and the text up to the next
// ";" or the end; both are taken whole, whatever their length.
void* CKvwBook::OnScript(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!text)
        return CKvwBoxEntity::Msg(MSG_ScriptRunText, MPPTR);
    // For "NAMEDPAGE;Intro;" the keyword is "NAMEDPAGE;" and the argument is "Intro", while
    // "NEXTPAGE;" gives an empty argument. Text with no ";" or an unknown keyword goes to the base
    // class unchanged.
    const std::u16string all(text);
    const size_t end = all.find(u';');
    if (end == std::u16string::npos)
        return CKvwBoxEntity::Msg(MSG_ScriptRunText, MPPTR);
    const std::u16string keyword = all.substr(0, end + 1);
    const size_t argEnd = all.find(u';', end + 1);
    const std::u16string arg = all.substr(end + 1, argEnd == std::u16string::npos ? std::u16string::npos : argEnd - end - 1);
    MSGS_SvcFindStr find{kCommands, keyword.c_str()};
    const uint32_t cmd = MsgU32(MsgTo(pgp[hServices], MSG_SvcFindStr, &find));
    MSGS_DocPrintWith print{reinterpret_cast<uintptr_t>(static_cast<IMObject*>(this)),
        reinterpret_cast<uintptr_t>(static_cast<IMObject*>(this))};
    switch (cmd) {
    case kCmdRtl: return FlipRtl();
    case kCmdOutline: return FlipOutline();
    case kCmdQEdit: QuickEdit(); return IM_RTN_TRUE;
    case kCmdPrintBkgnd: return Flip(&m_printBkgnd);
    case kCmdShowMargin: return Flip(&m_showMargin);
    // NEXTPAGE and PRIORPAGE step within 1 to m_pageCount as last counted by FindCurPage.
    case kCmdNext:
        if (m_curPage < m_pageCount)
            ++m_curPage;
        break;
    case kCmdPrior:
        if (m_curPage > 1)
            --m_curPage;
        break;
    case kCmdAdd:
        MarkUndo();
        AddPage(nullptr);
        break;
    case kCmdFirst:
        if (m_pageCount != 0)
            m_curPage = 1;
        break;
    case kCmdLast:
        if (m_pageCount != 0)
            m_curPage = m_pageCount;
        break;
    case kCmdNamed: FindNamedPage(arg.c_str()); break;
    case kCmdIndex:
        MakeIndexPage();
        if (m_pageCount != 0)
            m_curPage = 1;
        break;
    case kCmdPrintAll:
    case kCmdPrintPage:
        // m_printAll decides whether OnPrintSelectPage and OnPrintMorePages walk every page or the
        // print stays on the current one. These commands return before the redraw below.
        m_printAll = cmd == kCmdPrintAll ? 1 : 0;
        MsgTo(Document(), MSG_DocPrintWith, &print);
        return IM_RTN_TRUE;
    default: return CKvwBoxEntity::Msg(MSG_ScriptRunText, MPPTR);
    }
    RedrawDoc();
    return IM_RTN_TRUE;
}

void* CKvwBook::OnTagValue(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return CKvwBoxEntity::Msg(MSG_EntGetTagValue, MPPTR);
    if (SameNoCase(name, u"page_number")) {
        // The number is kept in m_tag so the returned pointer stays valid until the next
        // page_number request. Page 12 gives "12".
        const std::string n = std::to_string(m_curPage);
        m_tag.assign(n.begin(), n.end());
        return const_cast<char16_t*>(m_tag.c_str());
    }
    if (SameNoCase(name, u"book_title"))
        return const_cast<char16_t*>(m_title ? m_title->StrText() : u"");
    if (SameNoCase(name, u"page_title")) {
        // While printing, this names the page being printed rather than the current page.
        CKvwPage* page = m_printed ? CKvwPage::From(m_printed) : FindCurPage();
        return const_cast<char16_t*>(page && page->Title() ? page->Title()->StrText() : u"");
    }
    return CKvwBoxEntity::Msg(MSG_EntGetTagValue, MPPTR);
}

void* CKvwBook::OnPrintSelectPage(MSGP)
{
    m_printing = 1;
    // Only when printing all and the parameter is 1 does this start at the first page child.
    // Otherwise m_printed keeps its value.
    if (m_printAll && MsgU32(MPPTR) == 1) {
        m_printed = nullptr;
        if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
            while (IDbObject* child = walk->DbEnumNext())
                if (CKvwPage::From(child)) {
                    m_printed = child;
                    break;
                }
        }
        m_lastPrinted = m_printed;
    }
    return IM_RTN_NULL;
}

void* CKvwBook::OnPrintMorePages()
{
    m_printing = 0;
    if (!m_printAll)
        return IM_RTN_FALSE;
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
            if (!CKvwPage::From(child))
                continue;
            if (!m_lastPrinted) {
                m_printed = m_lastPrinted = child;
                return IM_RTN_TRUE;
            }
            if (child == m_lastPrinted)
                m_lastPrinted = nullptr;
        }
    }
    m_printed = nullptr;
    m_lastPrinted = nullptr;
    m_printAll = 0;
    return IM_RTN_FALSE;
}

// --- record ------------------------------------------------------------------

void* CKvwBook::OnReadRec(MSGP)
{
    ObjRef<IStr> title(MakeStr());
    // Everything is read into locals and copied into the book only after every read succeeds, so a
    // short or bad record leaves the book as it was.
    void* r = KvwReadRecord(this, MPPTR, [this, &title](CBlockReader& in, uint32_t version) {
        KvwBoxRecord box = m_box;
        uint16_t body = 0;
        GPOINT2D pageOrigin{};
        GSIZE2 pageSize{};
        double lineSpacing = 0;
        uint8_t printBkgnd = 0, showTitle = 0;
        // The oldest books have no margin flag: their margins show.
        uint8_t showMargin = 1;
        uint32_t format = 0;
        if (!box.ReadFramedHead(in, &body, {&pageOrigin.x, &pageOrigin.y, &pageSize.cx, &pageSize.cy},
                {&lineSpacing}) ||
            !KvwReadFlags(in, {&box.factory, &box.outline, &printBkgnd, &showTitle}) ||
            (body >= 1 && !KvwReadFlags(in, {&showMargin})) || !box.ReadStyle(in, &format))
            return false;
        const uint32_t cur = in.Get32();
        MSGS_FStyleFillRec fill{};
        fill.color = in.Get32();
        fill.styleId = in.Get32();
        fill.third = in.Get32();
        if (!in.Ok() || !title || !KvwReadRecStr(title.Get(), in, version))
            return false;
        in.Skip(kReserved);
        if (!in.Ok())
            return false;
        m_box = box;
        m_pageOrigin = pageOrigin;
        m_pageSize = pageSize;
        m_lineSpacing = lineSpacing;
        m_printBkgnd = printBkgnd;
        m_showTitle = showTitle;
        m_showMargin = showMargin;
        m_titleFormat = format;
        // Taken as stored. The next FindCurPage clamps it to the actual page count.
        m_curPage = cur;
        m_pageFill = fill;
        m_title->StrSetStr(title.Get());
        return true;
    });
    // Cleared so the data change below resolves the font again from the id just read.
    m_box.font = nullptr;
    Msg(MSG_EntDataChanged, nullptr);
    return r;
}

void* CKvwBook::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    // With no write message, the title is written as version 0.
    const uint32_t version = w ? w->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        m_box.WriteFramedHead(out, kBodyVersion, {m_pageOrigin.x, m_pageOrigin.y, m_pageSize.cx, m_pageSize.cy},
            {m_lineSpacing});
        // This flag order must match KvwReadFlags in OnReadRec.
        for (uint8_t v : {m_box.factory, m_box.outline, m_printBkgnd, m_showTitle, m_showMargin})
            out.Put8(v);
        // The title format is stored in one byte.
        m_box.WriteStyle(out, static_cast<uint8_t>(m_titleFormat));
        out.Put32(m_curPage);
        out.Put32(m_pageFill.color);
        out.Put32(m_pageFill.styleId);
        out.Put32(m_pageFill.third);
        KvwWriteRecStr(m_title, out, version);
        for (uint32_t i = 0; i < kReserved; ++i)
            out.Put8(0);
    });
}

void* CKvwBook::OnRecSize(MSGP)
{
    // The message parameter is the record version, passed on to size the title as KvwWriteRecStr
    // would write it.
    return MRTNVAL(kBodyFixed + KvwRecStrSize(m_title, MsgU32(MPPTR)) + kReserved);
}
