#include "controls/CGTextEdit.h"

#include <algorithm>
#include <new>

// The rule of which key codes are text is the one every text field keeps.
#include "panekit/controls/KeyChars.h"

namespace {

// The clipboard and control keys.
constexpr uint32_t kCtrlC = 0x03;
constexpr uint32_t kCtrlP = 0x10;
constexpr uint32_t kCtrlV = 0x16;
constexpr uint32_t kCtrlX = 0x18;
constexpr uint32_t kCtrlY = 0x19;
constexpr uint32_t kCtrlZ = 0x1A;
constexpr uint32_t kLF = 0x0A;
// Key codes from here to kLastSpecialKey name keys, not characters.
constexpr uint32_t kFirstSpecialKey = 0xF000;
constexpr uint32_t kLastSpecialKey = 0xF1FF;
constexpr uint32_t kKeyCodeMask = 0xFFFF;

// Whether typing k changes the text: characters, the line break, Tab and
// the two deleting keys. Named keys and other control codes change nothing.
bool EditsText(uint32_t k)
{
    if (k == KEY_BACK || k == KEY_DEL || k == KEY_TAB || k == KEY_ENTER || k == kLF)
        return true;
    if ((k >= kFirstSpecialKey && k <= kLastSpecialKey) || k == CGTextEdit::kFieldMark)
        return false;
    return IsTypedChar(k);
}

} // namespace

IGTextEdit* MakeGTextEdit(IEntity* ent, IStr* text, bool enterEnds)
{
    if (!ent || !text)
        return nullptr;
    auto* edit = new (std::nothrow) CGTextEdit(ent, text, enterEnds);
    if (edit && !edit->Valid()) {
        edit->Release();
        return nullptr;
    }
    return edit;
}

CGTextEdit::CGTextEdit(IEntity* ent, IStr* text, bool enterEnds)
    : m_entity(ent), m_text(text), m_enterEnds(enterEnds ? 1 : 0)
{
    m_doc = m_entity->EntGetDoc();
    m_savedText = m_text->StrClone();
    m_text->StrSetLineEnds(STR_LE_LF);
    m_text->StrRemoveChar(kFieldMark);
    m_length = int32_t(m_text->StrLength());
    m_index = MakeTxIndex(&m_sel);
    CaretTo(0);
    pgp[hActiveTextEdit] = this;
}

CGTextEdit::~CGTextEdit()
{
    if (pgp[hActiveTextEdit] == static_cast<IMObject*>(this))
        pgp[hActiveTextEdit] = nullptr;
    if (m_savedText)
        m_savedText->Release();
    if (m_index)
        m_index->Release();
}

void* CGTextEdit::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_TxEditMouse: return OnEditMouse(MPPTR);
    case MSG_TxEditKey: return OnEditKey(MPPTR);
    case MSG_TxEditDraw: return OnEditDraw(MPPTR);
    case MSG_TxEditBind: return OnEditBind(MPPTR);
    case MSG_CtlDraw: Redraw(); return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}

void CGTextEdit::Redraw()
{
    MSGS_DocDrawCursor m{pgp[hCurCmd], nullptr};
    MsgTo(m_doc, MSG_DocDrawCursor, &m);
}

void CGTextEdit::Notify()
{
    MsgTo(m_entity, MSG_EntDataChanged, &m_text);
    m_drawnInto = nullptr;
}

void* CGTextEdit::OnEditBind(MSGP)
{
    MPARMPTR(const MSGS_TxEditBind*, m);
    // The editor always has a text to edit: a record without one changes nothing.
    if (!m || !m->text)
        return IM_RTN_NOTHING;
    m_entity = m->ent;
    m_text = m->text;
    // The count follows the text it describes; the selection is kept and
    // held inside it wherever it is used.
    m_length = int32_t(std::min<uint32_t>(m_text->StrLength(), INT32_MAX));
    return IM_RTN_NOTHING;
}

// ---- Mouse ------------------------------------------------------------------

void* CGTextEdit::OnEditMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (!pkt)
        return MRTNVAL(TXEDIT_GOON);
    switch (pkt->code) {
    case MC_LDOWN:
        // The boxes are recorded anew by the engine the mouse works in.
        m_drawnInto = nullptr;
        m_boxProc = pgp[hOverGDraw];
        Redraw();
        m_index->TxIdxMouse(pkt->code, pkt->x, pkt->y);
        Redraw();
        break;
    case MC_LDRAG:
        m_index->TxIdxMouse(pkt->code, pkt->x, pkt->y);
        Redraw();
        break;
    case MC_LUP:
        // The release of a double click keeps the whole text selected.
        if (!m_dblClicked)
            m_index->TxIdxMouse(pkt->code, pkt->x, pkt->y);
        m_dblClicked = 0;
        Redraw();
        break;
    case MC_RUP: return MRTNVAL(TXEDIT_FINISHED);
    case MC_LDBLCLK: return OnDoubleClick();
    }
    return MRTNVAL(TXEDIT_GOON);
}

void* CGTextEdit::OnDoubleClick()
{
    Msg(MSG_TxEditKey, MsgParm(kTxEditSelectAll));
    m_dblClicked = 1;
    return MRTNVAL(TXEDIT_GOON);
}

// ---- Keys -------------------------------------------------------------------

void* CGTextEdit::OnEditKey(MSGP)
{
    // A key code is its low 16 bits, as every text field reads it.
    const uint32_t k = MsgU32(MPPTR) & kKeyCodeMask;
    if (k == KEY_ESC) {
        m_text->StrSetStr(m_savedText);
        return MRTNVAL(TXEDIT_CANCELLED);
    }
    if (k == KEY_ENTER && (m_enterEnds || !MsgBool(MsgTo(pgp[hWinMgr], MSG_WinMgrIsShiftDown))))
        return MRTNVAL(TXEDIT_FINISHED);
    if (m_index->TxIdxKey(k)) {
        Redraw();
        return MRTNVAL(TXEDIT_GOON);
    }
    if (!ControlKey(k)) {
        if (!EditsText(k))
            return MRTNVAL(TXEDIT_GOON);
        Type(k);
    }
    Redraw();
    return MRTNVAL(TXEDIT_GOON);
}

bool CGTextEdit::ControlKey(uint32_t k)
{
    switch (k) {
    case kCtrlC: Copy(); return true;
    case kCtrlX: Cut(); return true;
    case kCtrlV: Paste(); return true;
    case kCtrlP: Print(); return true;
    case kCtrlY:
    case kCtrlZ: return true;
    }
    return false;
}

void CGTextEdit::ClampSel()
{
    int32_t a = std::clamp(m_sel.start, 0, m_length);
    int32_t b = std::clamp(m_sel.end, 0, m_length);
    m_sel.anchor = std::clamp(m_sel.anchor, 0, m_length);
    if (a > b)
        std::swap(a, b);
    m_sel.start = a;
    m_sel.end = b;
}

void CGTextEdit::Copy()
{
    ClampSel();
    // Nothing selected leaves the clipboard as it is.
    if (m_sel.start == m_sel.end)
        return;
    ObjRef<IStr> piece(MakeSubStr(m_text, uint32_t(m_sel.start), uint32_t(m_sel.end - m_sel.start)));
    if (!piece)
        return;
    piece->StrSetLineEnds(STR_LE_CRLF);
    MsgTo(pgp[hWinMgr], MSG_WinMgrCopyText, piece.Get());
}

void CGTextEdit::Cut()
{
    Copy();
    DeleteSelection();
    Notify();
}

void CGTextEdit::Paste()
{
    DeleteSelection();
    ObjRef<IStr> clip(static_cast<IStr*>(MsgTo(pgp[hWinMgr], MSG_WinMgrPasteText)));
    if (clip) {
        clip->StrSetLineEnds(STR_LE_LF);
        clip->StrRemoveChar(kFieldMark);
        Insert(clip->StrText(), clip->StrLength());
    }
    Notify();
}

void CGTextEdit::Print()
{
    QuickPrint(pgp[hPrintMgr], m_text, kPrintLines);
}

bool CGTextEdit::DeleteSelection()
{
    ClampSel();
    if (m_sel.start == m_sel.end)
        return false;
    const int32_t start = m_sel.start;
    Delete(start, uint32_t(m_sel.end - start));
    CaretTo(start);
    return true;
}

void CGTextEdit::Insert(const char16_t* s, uint32_t n)
{
    if (!s || n == 0)
        return;
    ClampSel();
    m_text->StrInsert(s, m_sel.end, n);
    m_length = int32_t(std::min<int64_t>(int64_t(m_length) + n, INT32_MAX));
    CaretTo(int32_t(std::min<int64_t>(int64_t(m_sel.end) + n, m_length)));
}

void CGTextEdit::Delete(int32_t pos, uint32_t n)
{
    m_text->StrDelete(uint32_t(pos), n);
    m_length -= int32_t(n);
}

void CGTextEdit::Type(uint32_t k)
{
    const bool hadSelection = DeleteSelection();
    if (k == KEY_BACK) {
        if (!hadSelection && m_sel.end > 0) {
            CaretTo(m_sel.end - 1);
            Delete(m_sel.end, 1);
        }
    } else if (k == KEY_DEL) {
        if (!hadSelection && m_sel.end < m_length)
            Delete(m_sel.end, 1);
    } else {
        const char16_t ch = k == KEY_ENTER ? char16_t(kLF) : char16_t(k);
        Insert(&ch, 1);
    }
    Notify();
}

// ---- Drawing ----------------------------------------------------------------

void* CGTextEdit::OnEditDraw(MSGP)
{
    MPARMPTR(const MSGS_TxEditDraw*, m);
    if (!m || !m->gp)
        return IM_RTN_NOTHING;
    uint32_t selStart = uint32_t(m_sel.start);
    uint32_t selEnd = uint32_t(m_sel.end);
    IMObject* gp = m->gp;
    // Boxes are recorded once after each change, by the engine the mouse
    // works in; other views only draw.
    ITxIndex* index = nullptr;
    if (!m_drawnInto && (!m_boxProc || m_boxProc == gp)) {
        index = m_index;
        m_drawnInto = gp;
    }
    MSGS_GPFontText2 text{m->font, m->height, m->text, m->rect, m->unused, &selStart, &selEnd, index, m->layoutMode};
    gp->Msg(MSG_GPFontText2, &text);
    return IM_RTN_NOTHING;
}
