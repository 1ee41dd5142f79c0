/*
 * Extends the multi-line text control. It takes a selection from its owner through
 * MSG_MLTextSetSel and forwards every other message to CMLText. It also fills in the hooks CMLText
 * calls: the press sets the focus flag, Enter and each edit key notify the target, and Ctrl+P
 * prints the text.
 */
#include "controls/CMLEdit.h"

#include <algorithm>

#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/IEditCtl.h"

namespace {

constexpr int32_t kPrintLinesPerPage = 60;

} // namespace

IMLTextCtl* MakeMLEdit(IMObject* parent, uint32_t id, const CTRLLOC* loc, IStr* text)
{
    if (!parent || !loc)
        return nullptr;
    return new CMLEdit(parent, id, *loc, text);
}

IMObject* MakeMLEdit(const char16_t** cursor, IMObject** parentTop)
{
    return MakeMLKeyword(cursor, parentTop, MakeMLEdit);
}

CMLEdit::CMLEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc, IStr* text) : CMLText(parent, id, loc, text) {}

void* CMLEdit::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MLTextSetSel: return OnSetSel(MPPTR);
    }
    return MSGFWDBASE(CMLText, MSGID);
}

// The ends come in either order; the start given stays the fixed end.
void* CMLEdit::OnSetSel(MSGP)
{
    MPARMPTR(const MSGS_MLTextSetSel*, m);
    if (!m)
        return IM_RTN_NOTHING;
    const int32_t len = Length();
    // With length 10, start 12 and end 3: start becomes 10 and end stays 3, so the anchor is 10
    // and the selection runs from 3 to 10.
    const int32_t start = std::clamp(m->start, 0, len);
    // A negative end, or one past the text, selects to the end.
    const int32_t end = m->end < 0 || m->end > len ? len : m->end;
    m_anchor = start;
    m_selStart = std::min(start, end);
    m_selEnd = std::max(start, end);
    return IM_RTN_NOTHING;
}

void CMLEdit::PressFocus()
{
    m_focus = 1;
}

void CMLEdit::EnterDone()
{
    if (!m_notify)
        return;
    MSGS_EditText m{Text(), this};
    m_notify->Msg(MSG_EditEnter, &m);
}

void CMLEdit::EditKeyDone()
{
    if (m_notify)
        m_notify->Msg(MSG_CtlTextChanged, this);
}

// Without a print manager nothing is printed; the key is taken either way.
bool CMLEdit::PrintKey()
{
    // QuickPrint is given 60 lines per page.
    QuickPrint(pgp[hPrintMgr], m_text, kPrintLinesPerPage);
    return true;
}
