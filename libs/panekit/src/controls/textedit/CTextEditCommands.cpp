// The text editor's commands: the clipboard, dropped text, the control keys,
// the context menu, the named actions, find and replace, save and save as.

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "controls/textedit/CTextEdit.h"
#include "panekit/clipboard/IClipboard.h"
#include "panekit/dialogs/FileDialogs.h"
#include "panekit/dialogs/FindDlgs.h"
#include "panekit/dialogs/StdBoxes.h"
#include "panekit/menu/IPopupMenu.h"
#include "panekit/print/IPrintMgr.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWindow.h"

namespace {

// Colour given to every cell that InsertText puts in (typed, pasted, dropped or replaced text);
// PrintPage also uses it as the printed text colour.
constexpr uint32_t kCmdTypedColor = 0xFF000000;
// Colour of the file path and page number that DrawPageHeader writes at the top of each printed
// page.
constexpr uint32_t kCmdNumberColor = 0xFFE0A080;
// Fill colour of the rule DrawPageHeader draws under the page header.
constexpr uint32_t kCmdRuleColor = 0xFF808080;

// Printing: 56 rows per page inside a margin of 0.06 inch at the top and
// the bottom, on white.
constexpr int32_t kPrintRows = 56;
// Inches; PrintPage multiplies it by the device's vertical dpi, so at 600 dpi each margin is
// int32_t(36.0) = 36 pixels.
constexpr double kPrintMargin = 0.06;
constexpr uint32_t kPageColor = 0xFFFFFFFF;

// Control keys.
constexpr uint32_t kCtrlA = 1;
// A control key arrives as its letter's place in the alphabet, so Ctrl+C is 3 and Ctrl+Z is 26;
// ControlKey switches on these values.
constexpr uint32_t kCtrlC = 3;
constexpr uint32_t kCtrlF = 6;
constexpr uint32_t kCtrlN = 14;
constexpr uint32_t kCtrlP = 16;
constexpr uint32_t kCtrlR = 18;
constexpr uint32_t kCtrlS = 19;
constexpr uint32_t kCtrlV = 22;
constexpr uint32_t kCtrlX = 24;
constexpr uint32_t kCtrlY = 25;
constexpr uint32_t kCtrlZ = 26;
// Two codes past KEY_F1; ControlKey treats it the same as Ctrl+N, running FindNext.
constexpr uint32_t kKeyF3 = KEY_F1 + 2;

// Clipboard slots of dropped text.
constexpr uint32_t kDropUnicodeText = 5;
// Asked for only when the Unicode slot gave OnDrop no text.
constexpr uint32_t kDropText = 6;

// The named actions, in the order of the list.
constexpr char16_t kActions[] = u"PRINT\0SAVE\0SAVELNX\0SAVEAS\0FIND\0FINDNEXT\0REPLACE\0";
// Numbered from 1 in the order of kActions, because OnDoAction switches on what MSG_SvcFindStr
// returns for the action name; reordering either list needs the other changed to match, and any
// other result runs nothing.
enum : int32_t {
    kActPrint = 1,
    kActSave,
    kActSaveLnx,
    kActSaveAs,
    kActFind,
    kActFindNext,
    kActReplace,
};

// Pairs of a display name and its patterns, NUL-separated, handed unchanged to MakeDlgFileNameSys
// by SaveAs; several patterns in one pair are joined by semicolons.
constexpr char16_t kSaveAsFilters[] = u"0+All files\0*.*\0"
                                      u"0+Code files\0*.cpp;*.c;*.h\0"
                                      u"0+Text files\0*.txt\0";

// Title of the alert WriteTo opens when the text could not be written.
constexpr char16_t kSaveFailedTitle[] = u"Can Not Save File";

// One context-menu entry.
struct MenuEntry {
    // First text of the popup item; null only in kNoSelMenu's heading, for which OpenMenu
    // substitutes a heading chosen by whether the editor is a section.
    const char16_t* label;
    const char16_t* second;
    // When true, OpenMenu leaves the entry out unless m_section > 0.
    bool sectionOnly;
};

// Entries of the menu without a selection; entry 0 is the heading.
constexpr MenuEntry kNoSelMenu[] = {
    {nullptr, u"", false},
    {u"Print", u"Print", false},
    {u"Find", u"Find", false},
    {u"Find Next", u"Find Next", false},
    {u"Replace", u"Replace", false},
    {u"Save", u"Save", false},
    {u"SaveLnx", u"Save for Linux", false},
    {u"Restore", u"Restore bookmark", true},
    {u"Split", u"Split into two sections", true},
    {u"Maximize", u"Make this section as large as possible", true},
    {u"Share Evenly", u"Make all sections the same isze", true},
    {u"Close Section", u"Close this section", true},
};

// Heading plus six commands; their positions are the kSel values below, which RunMenuEntry
// receives back as the chosen index.
constexpr MenuEntry kSelMenu[] = {
    {u"Selected text:    ", u"", false},
    {u"Cut", u"Cut", false},
    {u"Copy", u"Copy", false},
    {u"Print", u"Print", false},
    {u"Find", u"Find", false},
    {u"Find Next", u"Find Next", false},
    {u"Replace", u"Replace", false},
};

// Positions in kNoSelMenu. All section-only entries sit at the end, so leaving them out for a
// non-section editor does not shift the positions of the entries before them.
enum : int32_t {
    kNoSelPrint = 1,
    kNoSelFind,
    kNoSelFindNext,
    kNoSelReplace,
    kNoSelSave,
    kNoSelSaveLnx,
    kNoSelRestore,
    kNoSelSplit,
    kNoSelMaximize,
    kNoSelShare,
    kNoSelClose,
};

// Positions in kSelMenu, checked by RunMenuEntry only when the popup id is kTextEditMenuSel.
enum : int32_t {
    kSelCut = 1,
    kSelCopy,
    kSelPrint,
    kSelFind,
    kSelFindNext,
    kSelReplace,
};

// The save-as dialog writes its answer into these; they live as long as the
// process because the answer is posted after the call returns.
char16_t* SaveAsFolder()
{
    // The dialog writes the chosen folder here; being static, it also keeps the last answer, which
    // the next SaveAs passes in again.
    static char16_t folder[kFileDlgPathMax] = {};
    return folder;
}

int32_t* SaveAsFilter()
{
    // The filter index the dialog reports, kept between SaveAs calls like the folder.
    static int32_t filter = 0;
    return &filter;
}

}  // namespace

// ---- Edit routines -------------------------------------------------------------

void CTextEdit::DeleteSelection()
{
    // An empty selection changes nothing and calls no Edited.
    const TXBFRSEL s = Sel();
    if (s.selStart == s.selEnd)
        return;
    // The selection may run backwards: start 10 and end 4 delete the 6 cells from 4.
    const int32_t from = std::min(s.selStart, s.selEnd);
    const int32_t n = std::abs(s.selEnd - s.selStart);
    m_buffer->TxBfrDelete(uint32_t(from), uint32_t(n));
    m_buffer->TxBfrSetCaret(from);
    // Reported as nothing inserted and n removed at from, so renumbering and recolouring start
    // there.
    Edited(from, 0, n);
}

void CTextEdit::InsertText(IStr* text)
{
    // A null or empty string inserts nothing and leaves the selection as it is.
    const uint32_t n = text ? text->StrLength() : 0;
    if (n == 0)
        return;
    // Inserts at selStart, not at the selection's lower end, and does not remove a selection;
    // Paste, OnDrop and ReplaceNext delete it first.
    const int32_t at = std::clamp(Sel().selStart, 0, Count());
    const int32_t before = Count();
    m_buffer->TxBfrInsertGap(uint32_t(at), n);
    // The buffer may fail to open a gap of n cells; comparing the count before and after detects
    // that.
    if (Count() - before != int32_t(n))
        return;   // no room: nothing was inserted
    // Each new cell gets one character of the string and the typed colour; Edited then renumbers
    // and recolours from at.
    TXCELL* cells = Cells() + at;
    const char16_t* s = text->StrText();
    for (uint32_t i = 0; i < n; ++i)
        cells[i] = TXCELL{s[i], 0, kCmdTypedColor, 0, 0};
    m_buffer->TxBfrCommitGap();
    // The caret goes just after the last inserted cell.
    m_buffer->TxBfrSetCaret(at + int32_t(n));
    Edited(at, int32_t(n), 0);
    ParentRedraw();
}

// ---- Clipboard and drop --------------------------------------------------------

void CTextEdit::Copy()
{
    const TXBFRSEL s = Sel();
    // Both ends are clamped into [0, Count()], so an equal or out-of-range selection copies an
    // empty string.
    const int32_t from = std::clamp(std::min(s.selStart, s.selEnd), 0, Count());
    const int32_t to = std::clamp(std::max(s.selStart, s.selEnd), 0, Count());
    ObjRef<IStr> piece(MakeStr(uint32_t(to - from)));
    if (!piece)
        return;
    const TXCELL* cells = Cells();
    for (int32_t i = from; i < to; ++i)
        piece->StrAppendChar(cells[i].ch);
    // The cells hold single LF line ends; Paste and OnDrop turn incoming text back into LF before
    // InsertText.
    piece->StrSetLineEnds(STR_LE_CRLF2);
    if (IWinMgr* wm = KvWinMgr())
        wm->Msg(MSG_WinMgrCopyText, piece.Get());
}

void CTextEdit::Cut()
{
    // Copy must run first, since DeleteSelection empties the selection.
    Copy();
    DeleteSelection();
}

void CTextEdit::Paste()
{
    // The selection goes before the clipboard is read, so an empty clipboard still deletes the
    // selected text.
    DeleteSelection();
    IWinMgr* wm = KvWinMgr();
    ObjRef<IStr> clip(wm ? static_cast<IStr*>(wm->Msg(MSG_WinMgrPasteText, nullptr)) : nullptr);
    if (!clip)
        return;
    clip->StrSetLineEnds(STR_LE_LF);
    InsertText(clip.Get());
}

void* CTextEdit::OnDrop(MSGP)
{
    MPARMPTR(const MSGS_WinDrop*, drop);
    IWinMgr* wm = KvWinMgr();
    if (!drop || !wm)
        return IM_RTN_TRUE;
    // The Unicode slot is asked for first; the plain text slot is only the fallback.
    MSGS_WinMgrDropGet get{drop->data, kDropUnicodeText};
    ObjRef<IStr> text(static_cast<IStr*>(wm->Msg(MSG_WinMgrDropGetText, &get)));
    if (!text) {
        get.slot = kDropText;
        text.Reset(static_cast<IStr*>(wm->Msg(MSG_WinMgrDropGetText, &get)));
    }
    if (text) {
        text->StrSetLineEnds(STR_LE_LF);
        InsertText(text.Get());
    }
    // Handled either way: the window does not pass the drop on.
    return IM_RTN_TRUE;
}

// ---- Control keys --------------------------------------------------------------

bool CTextEdit::ControlKey(uint32_t key)
{
    // Returns true for each key it handles, false for any other, leaving that key to the caller.
    switch (key) {
    case kCtrlA: {
        // Select all writes the buffer's selection in place, from 0 to Count(); nothing here
        // redraws.
        TXBFRSEL* s = m_buffer->TxBfrGetSel();
        s->selStart = 0;
        s->selEnd = Count();
        return true;
    }
    case kCtrlC: Copy(); return true;
    case kCtrlX: Cut(); return true;
    case kCtrlV: Paste(); return true;
    case kCtrlF: OpenFind(); return true;
    case kCtrlN:
    case kKeyF3: FindNext(); return true;
    case kCtrlR: OpenReplace(); return true;
    case kCtrlS: Save(); return true;
    case kCtrlP: Print(); return true;
    case kCtrlZ:
    case kCtrlY:
        if (key == kCtrlZ)
            m_buffer->TxBfrUndo();
        else
            m_buffer->TxBfrRedo();
        // Undo or redo may have changed cells anywhere, so the measured size is cleared and every
        // cell is renumbered and recoloured rather than just one edited range.
        m_measuredSize = 0;
        RenumberAll();
        Recolour();
        return true;
    }
    return false;
}

// ---- Context menu --------------------------------------------------------------

void CTextEdit::OpenMenu()
{
    const TXBFRSEL s = Sel();
    // Only selStart < selEnd counts as a selection; an equal or backwards one gets the
    // no-selection menu.
    const bool selected = s.selStart < s.selEnd;
    const uint32_t popupId = selected ? kTextEditMenuSel : kTextEditMenuNoSel;
    // The popup's window holds it while it is open; this reference goes at
    // the end of the call.
    ObjRef<IControl> popup(MakePopupSelR2(popupId, this, this, m_menuPacket.x, m_menuPacket.y));
    if (!popup)
        return;
    const MenuEntry* entries = selected ? kSelMenu : kNoSelMenu;
    const size_t count = selected ? std::size(kSelMenu) : std::size(kNoSelMenu);
    for (size_t k = 0; k < count; ++k) {
        const MenuEntry& e = entries[k];
        if (e.sectionOnly && m_section <= 0)
            continue;
        // kNoSelMenu's heading has no label: a section shows "Pane options:", a lone editor
        // "Document:".
        const char16_t* label = e.label ? e.label : (m_section > 0 ? u"Pane options:    " : u"Document:    ");
        MSGS_CtlSelAddItem item{label, e.second, nullptr, nullptr};
        popup->Msg(MSG_CtlSelAddItem, &item);
    }
    // Shown only after all items are added.
    popup->CtlShow(true);
}

void CTextEdit::MenuTimerTick()
{
    // The menu timer runs for one tick only: it is removed on its first tick.
    if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeRemove(kTextEditMenuTimer);
    // Pending is cleared before OpenMenu, so later ticks open nothing; a right double-click
    // recorded in m_rightDouble stops the menu.
    const bool pending = m_menuPending;
    m_menuPending = false;
    if (pending && !m_rightDouble)
        OpenMenu();
}

void* CTextEdit::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, m);
    if (m)
        RunMenuEntry(m->id, m->index);
    return IM_RTN_NOTHING;
}

void CTextEdit::RunMenuEntry(uint32_t popup, int32_t entry)
{
    // The same entry index means a different command in each popup, so the popup id picks the
    // table first.
    if (popup == kTextEditMenuSel) {
        switch (entry) {
        case kSelCut: Cut(); ParentRedraw(); break;
        case kSelCopy: Copy(); ParentRedraw(); break;
        case kSelPrint: Print(); break;
        case kSelFind: OpenFind(); break;
        case kSelFindNext: FindNext(); break;
        case kSelReplace: OpenReplace(); break;
        }
        return;
    }
    if (popup != kTextEditMenuNoSel)
        return;
    switch (entry) {
    case kNoSelPrint: Print(); break;
    case kNoSelFind: OpenFind(); break;
    case kNoSelFindNext: FindNext(); break;
    case kNoSelReplace: OpenReplace(); break;
    case kNoSelSave: Save(); break;
    case kNoSelSaveLnx: SaveLnx(); break;
    case kNoSelRestore: break;   // what it would restore is not settled: no command
    case kNoSelSplit: SectionRequest(MSG_PSSplitSection); break;
    case kNoSelMaximize: SectionRequest(MSG_PSMaximizeSection); break;
    case kNoSelShare: SectionRequest(MSG_PSShareEvenly); break;
    case kNoSelClose: SectionRequest(MSG_PSCloseSection); break;
    }
}

void CTextEdit::SectionRequest(uint32_t msg)
{
    // Only an editor that is a section of a page sends these; its section number goes to the
    // parent.
    if (m_section <= 0)
        return;
    // The page may close this very section: keep it alive for the call.
    AddRef();
    ObjRef<IMObject> self(this);
    if (IMObject* parent = Parent())
        parent->Msg(msg, MsgResult(m_section));
}

// ---- Actions -------------------------------------------------------------------

void* CTextEdit::OnDoAction(MSGP)
{
    MPARMPTR(const MSGS_CtlDoAction*, m);
    // Needs a non-empty action name and the services object that looks it up.
    if (!m || !m->action || !m->action[0] || !pgp[hServices])
        return IM_RTN_NOTHING;
    MSGS_SvcFindStr find{kActions, m->action};
    switch (MsgI32(pgp[hServices]->Msg(MSG_SvcFindStr, &find))) {
    case kActPrint: Print(); break;
    case kActSave: Save(); break;
    case kActSaveLnx: SaveLnx(); break;
    case kActSaveAs: SaveAs(); break;
    case kActFind:
    // The FindNext action opens the Find dialog instead of searching again.
    case kActFindNext: OpenFind(); break;
    case kActReplace: OpenReplace(); break;
    }
    return IM_RTN_NOTHING;
}

// ---- Find and replace ----------------------------------------------------------

void CTextEdit::OpenFind()
{
    // The dialog is prefilled with the last search text; its answer comes back as OnFindText.
    IDialog* dlg = MakeDlgFind(this, nullptr, nullptr);
    if (!dlg)
        return;
    MSGS_DlgAskSetup setup{0, m_findText->StrText()};
    dlg->Msg(MSG_DlgAskSetup, &setup);
    IgnoreLeft() = true;
}

void CTextEdit::OpenReplace()
{
    IDialog* dlg = MakeDlgReplace(this, nullptr, nullptr);
    if (!dlg)
        return;
    MSGS_DlgAskSetup find{0, m_findText->StrText()};
    dlg->Msg(MSG_DlgAskSetup, &find);
    MSGS_DlgAskSetup replace{DLGFINDITEM_REPLACE, m_replaceText->StrText()};
    dlg->Msg(MSG_DlgAskSetup, &replace);
    IgnoreLeft() = true;
}

void* CTextEdit::OnFindText(MSGP)
{
    MPARMPTR(const MSGS_DlgFindText*, m);
    if (!m || !m->find || !m->find[0])
        return IM_RTN_NOTHING;
    // An empty search is ignored; m_findPos = 0 makes the search start at the beginning of the
    // document, not at the caret.
    m_findText->StrSet(m->find);
    m_findPos = 0;
    // Replace mode is turned off, so later Ctrl+N or F3 only find.
    m_replaceMode = false;
    FindNext();
    return IM_RTN_NOTHING;
}

void* CTextEdit::OnReplaceText(MSGP)
{
    MPARMPTR(const MSGS_DlgReplaceText*, m);
    if (!m || !m->find || !m->find[0])
        return IM_RTN_NOTHING;
    m_findText->StrSet(m->find);
    // The replacement may be empty, and ReplaceNext then only deletes each match.
    m_replaceText->StrSet(m->replace);
    m_findPos = 0;
    // Replace mode stays on, so FindNext via Ctrl+N or F3 replaces the next match too.
    m_replaceMode = true;
    ReplaceNext();
    return IM_RTN_NOTHING;
}

int32_t CTextEdit::Search()
{
    // With LF line ends the string's indices are the cells' indices.
    ObjRef<IStr> text(MakeStr());
    if (!text)
        return -1;
    const bool lf = m_lfSaves;
    m_lfSaves = true;
    OnStore(text.Get());
    m_lfSaves = lf;
    // Searches from m_findPos in that string; the header states a miss gives -1.
    return text->StrFind(m_findText->StrText(), uint32_t(m_findPos));
}

void CTextEdit::FindNext()
{
    // m_findPos is -1 after a miss, so FindNext does nothing until the dialog starts a new search.
    if (m_findPos < 0)
        return;
    if (m_replaceMode) {
        ReplaceNext();
        return;
    }
    const int32_t i = Search();
    TXBFRSEL* s = m_buffer->TxBfrGetSel();
    if (i < 0) {
        m_findPos = -1;
        // On a miss the selection collapses to its end.
        s->anchor = s->selStart = s->selEnd;
    } else {
        m_topLine = std::max(Cells()[i].line - 1, 1);
        // The match is selected and the next search starts after it: "foo" found at 100 selects
        // 100 to 103 and sets m_findPos to 103.
        const int32_t end = i + int32_t(m_findText->StrLength());
        *s = TXBFRSEL{i, i, end};
        m_findPos = end;
    }
    ParentRedraw();
}

void CTextEdit::ReplaceNext()
{
    if (m_findPos < 0)
        return;
    const int32_t i = Search();
    TXBFRSEL* s = m_buffer->TxBfrGetSel();
    if (i < 0) {
        m_findPos = -1;
        s->anchor = s->selStart = s->selEnd;
        ParentRedraw();
        return;
    }
    m_topLine = std::max(Cells()[i].line - 1, 1);
    *s = TXBFRSEL{i, i, i + int32_t(m_findText->StrLength())};
    // The selected match is removed, then the replacement goes in at selStart, which is i.
    DeleteSelection();
    if (m_replaceText->StrLength() > 0)
        InsertText(m_replaceText);
    // The next search starts after the replacement, so it is not matched again: replacing "a" by
    // "aa" at 5 resumes at 7.
    const int32_t end = i + int32_t(m_replaceText->StrLength());
    *m_buffer->TxBfrGetSel() = TXBFRSEL{i, i, end};
    m_findPos = end;
    ParentRedraw();
}

// ---- Save ----------------------------------------------------------------------

bool CTextEdit::WriteTo(const char16_t* path)
{
    ObjRef<IStr> text(MakeStr());
    if (!text)
        return false;
    // m_lfSaves, set by SaveLnx, decides the line ends OnStore writes.
    OnStore(text.Get());
    // A project takes the text itself; this route always reports success and opens no alert.
    if (m_project) {
        ObjRef<IStr> where(MakeStr(path));
        MSGS_ProjectSaveFile m{where.Get(), text.Get()};
        m_project->Msg(MSG_ProjectSaveFile, &m);
        return true;
    }
    // The services writer puts a new file beside the old one and renames it
    // over it, so a failed write leaves the old file as it was.
    bool ok = false;
    // An empty path or missing services counts as a failed write and brings up the alert.
    if (path && path[0] && pgp[hServices]) {
        MSGS_SvcWriteText m{path, text.Get()};
        ok = MsgBool(pgp[hServices]->Msg(MSG_SvcWriteText, &m));
    }
    if (!ok) {
        ObjRef<IStr> message(MakeStr());
        if (message) {
            StrFormat(message.Get(), u"S", u"The text could not be written to the file \"%1\"; the file was not changed.",
                      path ? path : u"");
            MakeDlgAlert(kSaveFailedTitle, message->StrText(), nullptr);
        }
    }
    return ok;
}

void CTextEdit::Save()
{
    // Saves to the editor's current path, whether or not anything changed.
    WriteTo(m_path->StrText());
}

void CTextEdit::SaveLnx()
{
    // LF line ends hold for this one save only.
    m_lfSaves = true;
    Save();
    m_lfSaves = false;
}

void CTextEdit::SaveAs()
{
    // The answer arrives later in OnFileResult; this call does not write anything.
    MakeDlgFileNameSys(this, kSaveAsFilters, SaveAsFolder(), m_path->StrText(), FDLG_SAVEAS, SaveAsFilter(),
                       nullptr);
}

void* CTextEdit::OnFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, m);
    // Only a save-as answer with a path is acted on.
    if (!m || m->type != FDLG_SAVEAS || !m->path)
        return IM_RTN_NOTHING;
    // A failed write names no new file to the holder.
    if (WriteTo(m->path) && m_notify)
        m_notify->Msg(MSG_CtlSetFilePath, m->path);
    return IM_RTN_NOTHING;
}

// ---- Print ---------------------------------------------------------------------

int32_t CTextEdit::DrawPageHeader(IDraw* draw)
{
    // The header text sits one font size below the page top.
    const int32_t y = m_rect.top + m_fontSize;
    draw->DrawSetTextColor(kCmdNumberColor);
    draw->DrawTextAnchored(m_rect.left + m_gutterWidth - 1, y, 0, m_path->StrText());
    StrFormat(m_scratch, u"i", u"page: %1", m_pageNumber);
    draw->DrawTextAnchored(m_rect.right - m_fontSize / 20, y, 2, m_scratch->StrText());
    draw->DrawSetTextColor(m_color3);
    // The rule starts one and a half lines down and is fontSize/10 thick: with lineHeight 24 and
    // fontSize 20 it spans top+36 to top+38; its bottom is returned.
    const int32_t y1 = m_rect.top + m_lineHeight + m_lineHeight / 2;
    const int32_t y2 = y1 + m_fontSize / 10;
    draw->DrawSetFillColor(kCmdRuleColor);
    draw->DrawFillRect(RECT{m_rect.left + m_gutterWidth - 2, y1, m_rect.right, y2});
    return y2;
}

void CTextEdit::Print()
{
    IMObject* printer = pgp[hPrintMgr];
    // A print manager that cannot be reset prints nothing and changes no field.
    if (!printer || !printer->Msg(MSG_PrintMgrReset, nullptr))
        return;
    // What the pages change, given back when the job ends.
    const RECT rect = m_rect;
    // Each page changes these fields; they are all put back after the job.
    IMObject* draw = m_draw;
    const int32_t fontSize = m_fontSize;
    const int32_t topLine = m_topLine;
    const int32_t lastLine = m_lastLine;

    // Without a selection the job covers every line, from 1 to LineCount().
    m_lastLine = LineCount();
    m_topLine = 1;
    m_pageNumber = 1;
    const TXBFRSEL sel = Sel();
    const int32_t n = Count();
    // With a forward selection only the lines from selStart's line to selEnd's line print, or to
    // the last line when selEnd is at the end.
    if (sel.selStart < sel.selEnd && sel.selStart >= 0 && sel.selStart < n) {
        m_topLine = Cells()[sel.selStart].line;
        m_lastLine = sel.selEnd < n ? Cells()[sel.selEnd].line : LineCount();
    }
    IWinMgr* wm = KvWinMgr();
    if (wm)
        wm->Msg(MSG_WinMgrSetBusy, MsgParmBool(true));
    printer->Msg(MSG_PrintMgrDefaultPrinter, nullptr);
    // The job runs to its end here; no message of the program is handled
    // meanwhile. A job that did not start has no pages to draw.
    if (printer->Msg(MSG_PrintMgrStartDoc, const_cast<char16_t*>(m_path->StrText()))) {
        m_printing = true;
        // Each page moves m_topLine on by the lines it showed; the job ends past m_lastLine or at
        // a page that fits none. With 120 lines and 56 per page, pages start at 1, 57 and 113.
        while (m_topLine <= m_lastLine && PrintPage(printer))
            m_topLine += m_visibleLines;
        printer->Msg(MSG_PrintMgrEndDoc, nullptr);
    }
    if (wm)
        wm->Msg(MSG_WinMgrSetBusy, MsgParmBool(false));
    SetRect(rect);
    m_draw = draw;
    m_fontSize = fontSize;
    m_topLine = topLine;
    m_lastLine = lastLine;
    // m_font belonged to the printer's draw context and is not held, so it is cleared before the
    // screen context is used again.
    m_font = nullptr;
    m_printing = false;
}

bool CTextEdit::PrintPage(IMObject* printer)
{
    // StartPage fills in the device's rectangle and dpi and the page's draw context.
    DEVICE device{};
    IDraw* page = nullptr;
    MSGS_PrintMgrStartPage start{&device, &page};
    printer->Msg(MSG_PrintMgrStartPage, &start);
    // Cleared so a page without a draw context, or too small for a font, reports no lines.
    m_visibleLines = 0;
    if (page) {
        SetRect(device.rect);
        const int32_t margin = int32_t(kPrintMargin * device.ydpi);
        // A 6600-pixel-tall page at 600 dpi has 36-pixel margins and a font size of (6600 - 72) /
        // 56 = 116.
        m_fontSize = (m_rect.bottom - m_rect.top - 2 * margin) / kPrintRows;
        if (m_fontSize > 0) {
            m_draw = page;
            page->DrawSetFillColor(kPageColor);
            page->DrawFillRect(m_rect);
            page->DrawSetTextColor(kCmdTypedColor);
            // The page's line count comes from what OnDraw leaves in m_visibleLines.
            OnDraw();
        }
    }
    // The page number advances and EndPage is sent even for a page that drew nothing.
    m_pageNumber += 1;
    printer->Msg(MSG_PrintMgrEndPage, nullptr);
    // A page on which no line fits ends the job.
    return m_visibleLines > 0;
}
