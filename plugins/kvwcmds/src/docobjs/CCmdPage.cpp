/*
 * Places a page or a book on the two-corner box steps. The base makes the object at the first
 * corner and sizes its box to the second. A page ends there. A book goes on to states 2 and 3,
 * where a page origin and a corner are previewed under the cursor and set as "page_origin" and
 * "page_size". At the first corner the command holds the command document counted and switches it
 * to relative tracking. The destructor restores the saved mode and releases the document, so the
 * restore runs however the command ends.
 */
#include "docobjs/CCmdPage.h"

#include "base/KvwCmdsText.h"

namespace {

enum : int32_t {
    kFirstCorner = 0,
    kOppositeCorner = 1,
    kPageOrigin = 2,
    kPageCorner = 3,
};

// Relative to the last point given.
constexpr uint32_t kTrackRelative = 2;

constexpr uint32_t kPagePrompts[] = {
    17,   // the first corner
    18,   // the opposite corner
    63,   // the page area's first corner
    64,   // the page area's opposite corner
};

// The box is written by the command itself.
constexpr DrawCmdRow PageCmdRow(uint32_t kind)
{
    //       kind  points   request     undo mark                   texts         prompts
    return {kind, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kPagePrompts};
}

// Flags in DocBoxRow order: origin set at the first corner, text editor posted, no prompt box at
// abort, script manager told. The two rows differ only in kind.
constexpr DocBoxRow kPageRow{PageCmdRow(OBJKIND_PAGE), DocBoxRule::FirstCorner, true, true, false, true};
constexpr DocBoxRow kBookRow{PageCmdRow(OBJKIND_BOOK), DocBoxRule::FirstCorner, true, true, false, true};

}  // namespace

CCmdPage::CCmdPage(bool book) : CDocBoxCmd(book ? kBookRow : kPageRow), m_kind(book ? OBJKIND_BOOK : OBJKIND_PAGE)
{
    if (IMObject* doc = pgp[hCsrDoc])
        m_savedTrackMode = MsgU32(doc->Msg(MSG_DocGetTrackMode, nullptr));
}

CCmdPage::~CCmdPage()
{
    // The document gets its own tracking back however the command ends.
    if (m_trackedDoc) {
        m_trackedDoc->Msg(MSG_DocSetTrackMode, MsgParm(m_savedTrackMode));
        m_trackedDoc->Release();
        m_trackedDoc = nullptr;
    }
}

void CCmdPage::SetShowMargin(uint8_t on)
{
    DrawCmdSetField(Made(), u"show_margin", &on, MDT_BOOL);
}

void CCmdPage::OnFirstCorner(const GPOINT2D& a)
{
    SetShowMargin(1);
    CDocBoxCmd::OnFirstCorner(a);
    IMObject* doc = pgp[hCmdDoc];
    // Only one hold is taken. Once m_trackedDoc is set the mode is already relative, and saving it
    // again would make the destructor restore the relative mode.
    if (!doc || m_trackedDoc)
        return;
    m_savedTrackMode = MsgU32(doc->Msg(MSG_DocGetTrackMode, nullptr));
    doc->AddRef();
    m_trackedDoc = doc;
    doc->Msg(MSG_DocSetTrackMode, MsgParm(kTrackRelative));
}

void CCmdPage::OnSecondCorner(const GPOINT2D& b)
{
    SetBox(b);
    // A page ends with its box and a redraw; a book restores the cursor and asks for the page
    // area's origin.
    if (m_kind == OBJKIND_PAGE) {
        Finish(true);
        return;
    }
    Msg(MSG_CmdRestoreCsr, nullptr);
    state = kPageOrigin;
    Ask(false);
}

void CCmdPage::SetPageArea(const GPOINT2D& q)
{
    IMObject* book = Made();
    m_pageSize = {q.x - m_pageOrigin.x, m_pageOrigin.y - q.y};
    DrawCmdSetField(book, u"page_origin", &m_pageOrigin, MDT_PT2);
    DrawCmdSetField(book, u"page_size", &m_pageSize, MDT_SIZE2);
    book->Msg(MSG_EntDataChanged, nullptr);
}

void CCmdPage::OnLaterPoint(const GPOINT2D& p)
{
    IMObject* book = Made();
    if (!book || m_kind != OBJKIND_BOOK) {
        Msg(MSG_CmdAbort, nullptr);
        return;
    }
    switch (state) {
    case kPageOrigin:
        m_pageOrigin = p;
        DrawCmdSetField(book, u"page_origin", &m_pageOrigin, MDT_PT2);
        book->Msg(MSG_EntDataChanged, nullptr);
        book->Msg(MSG_DbDragFrameOn, nullptr);
        Msg(MSG_CmdRestoreCsr, nullptr);
        state = kPageCorner;
        Ask(false);
        return;
    case kPageCorner:
        // The height is the origin's y minus the corner's: origin (10, 50) and corner (40, 20)
        // give size (30, 30).
        m_pageSize = {p.x - m_pageOrigin.x, m_pageOrigin.y - p.y};
        DrawCmdSetField(book, u"page_origin", &m_pageOrigin, MDT_PT2);
        DrawCmdSetField(book, u"page_size", &m_pageSize, MDT_SIZE2);
        SetShowMargin(0);
        book->Msg(MSG_EntDataChanged, nullptr);
        Finish(true);
        return;
    default: Msg(MSG_CmdAbort, nullptr); return;
    }
}

void CCmdPage::OnLaterCursor(const MSGS_CmdDrawCsr* m)
{
    IMObject* book = Made();
    if (!book) {
        CrossHair(m);
        return;
    }
    // The origin state has no area yet: the book is redrawn with its new origin under a
    // cross-hair.
    if (state == kPageOrigin) {
        book->Msg(MSG_EntDataChanged, nullptr);
        DrawCmdDrawNow(m->view, book);
        CrossHair(m);
        return;
    }
    if (state == kPageCorner) {
        SetPageArea({m->point->x, m->point->y});
        DrawCmdDrawNow(m->view, book);
    }
}

IMObject* StartCmdPage()
{
    return StartDrawCmd<CCmdPage>(false);
}

IMObject* StartCmdBook()
{
    return StartDrawCmd<CCmdPage>(true);
}
