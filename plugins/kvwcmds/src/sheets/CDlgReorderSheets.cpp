/*
 * Shows the drawing's sheets in a list the user can reorder and, on apply, relinks them in the
 * order listed. OnInit finds the list, turns the command prompt off and has the document enumerate
 * its sheets into OnSheet, with each item keeping its sheet's id. Releasing a button ends the
 * dialog, and apply first looks each listed id up again. OnEnd, or else the destructor, gives the
 * prompt back.
 */
#include "sheets/CDlgReorderSheets.h"

#include <new>
#include <string>

#include "base/KvwCmdsText.h"
#include "sheets/SheetSteps.h"

namespace {

constexpr uint32_t kLayoutReorder = 88;
constexpr uint32_t kSheetList = 110;
constexpr uint32_t kCancelButton = 120;
constexpr uint32_t kApplyButton = 130;
constexpr uint32_t kReorderCodeCancel = 0;
constexpr uint32_t kReorderCodeApply = 2;

// Digits are prepended from the lowest, so 305 builds "5", "05", then "305"; the do-while still
// writes "0" for zero.
std::u16string Decimal(uint32_t v)
{
    std::u16string s;
    do {
        s.insert(s.begin(), char16_t(u'0' + v % 10));
        v /= 10;
    } while (v);
    return s;
}

}  // namespace

IDialog* MakeDlgReorderSheets(IMObject* document, IMObject*)
{
    ObjRef<CDlgReorderSheets> owner(new (std::nothrow) CDlgReorderSheets(document));
    if (!owner || !owner->Start())
        return nullptr;
    return owner.Detach();
}

CDlgReorderSheets::CDlgReorderSheets(IMObject* document) : m_doc(document) {}

CDlgReorderSheets::~CDlgReorderSheets()
{
    PromptBack();
}

bool CDlgReorderSheets::Start()
{
    return MakeDlgCtl(this, KvwCmdsText(kLayoutReorder), nullptr) != nullptr;
}

void* CDlgReorderSheets::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DocEnumSheetsItem: return OnSheet(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgRedraw:
    case MSG_CtlReqDlgEnd:
    case MSG_CtlDraw: return ToDialog(MSGID);
    case MSG_CtlChanged: return ToDialog(MSG_CtlUpdate);
    }
    return IM_RTN_IGNORED;
}

void* CDlgReorderSheets::ToDialog(uint32_t id)
{
    MsgTo(m_dialog, id);
    return IM_RTN_NOTHING;
}

void CDlgReorderSheets::PromptBack()
{
    // The flag lets the prompt come back once, whether OnEnd or the destructor gets here first.
    if (!m_promptOwed)
        return;
    m_promptOwed = 0;
    MsgTo(pgp[hCmdMgr], MSG_CmdMgrPromptOn);
}

// The list keeps the sheets in the drawing's order and lets the user drag
// them.
void* CDlgReorderSheets::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    m_list = dynamic_cast<IListCtl*>(static_cast<IMObject*>(MsgTo(m_dialog, MSG_DbFindChildId, MsgParm(kSheetList))));
    if (m_list) {
        m_list->CtlSetNotify(this);
        MsgTo(pgp[hWinMgr], MSG_WinMgrSetFocus, m_list);
        m_list->ListKeepOrder();
        m_list->ListSetReorder();
        m_list->ListClear();
    }
    ToDialog(MSG_DlgRedraw);
    MsgTo(pgp[hCmdMgr], MSG_CmdMgrPromptOff);
    m_promptOwed = 1;
    // The count restarts before enumeration; ApplyOrder reads exactly this many slots from the
    // list's index.
    m_count = 0;
    MsgTo(m_doc, MSG_DocEnumSheets, this);
    return IM_RTN_NOTHING;
}

// The list holds one item a name: a name already listed, or none at all,
// is told apart by the sheet's id.
void* CDlgReorderSheets::OnSheet(MSGP)
{
    auto* sheet = static_cast<IMObject*>(MPPTR);
    if (!sheet || !m_list)
        return IM_RTN_NOTHING;
    const uint32_t id = MsgU32(sheet->Msg(MSG_DbId, nullptr));
    std::u16string label = SheetName(sheet);
    // A second sheet named Plan with id 12 is listed as "Plan (12)"; an unnamed sheet with id 7 is
    // listed as " (7)".
    if (label.empty() || m_list->ListFindText(label.c_str()) >= 0)
        label += u" (" + Decimal(id) + u")";
    ++m_count;
    m_list->ListAddItem(label.c_str(), id);
    return IM_RTN_NOTHING;
}

void* CDlgReorderSheets::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    // Only the release of a button acts; the press is ignored.
    if (!n || n->down)
        return IM_RTN_NOTHING;
    if (n->id == kCancelButton) {
        m_code = kReorderCodeCancel;
    } else if (n->id == kApplyButton) {
        m_code = kReorderCodeApply;
        // Any other button id keeps the earlier code but still ends the dialog.
        ApplyOrder();
    }
    return ToDialog(MSG_CtlReqDlgEnd);
}

// The new order is a change to the drawing like any other: it counts as
// modified, so closing asks before it is lost, and it is shown. Relinking
// leaves nothing for undo.
void CDlgReorderSheets::ApplyOrder()
{
    IIndex* order = m_list ? m_list->ListGetValueIndex() : nullptr;
    if (!order || m_count == 0)
        return;
    IMObject* previous = nullptr;
    // The first sheet found moves to the front and each later one goes after the one before, so
    // the listed sheets C, A, B end up as C, A, B, with any ids that were passed by left out of
    // the chain.
    for (uint32_t slot = 1; slot <= m_count; ++slot) {
        IMObject* sheet = SheetOfId(MsgU32(order->IndexGet(slot)));
        if (!sheet)
            continue;
        if (previous)
            sheet->Msg(MSG_DbInsAfter, previous);
        else
            sheet->Msg(MSG_DbMoveToFirst, nullptr);
        previous = sheet;
    }
    MsgTo(m_doc, MSG_DocSetModified);
    MsgTo(m_doc, MSG_DocRedraw);
}

IMObject* CDlgReorderSheets::SheetOfId(uint32_t id)
{
    if (id == 0)
        return nullptr;
    auto* sheet = static_cast<IMObject*>(MsgTo(m_doc, MSG_IndexGet, MsgParm(id)));
    // An id that is unused, not a sheet, erased, or no longer directly in the Entities list is
    // passed by.
    if (!sheet || !MsgBool(sheet->Msg(MSG_DbAskIsSheet, nullptr)) || MsgBool(sheet->Msg(MSG_DbIsErased, nullptr)))
        return nullptr;
    if (sheet->Msg(MSG_DbParent, nullptr) != MsgTo(m_doc, MSG_DocGetEntList))
        return nullptr;
    return sheet;
}

void* CDlgReorderSheets::OnEnd()
{
    // A second end message does nothing, so Release runs only once.
    if (m_ended)
        return IM_RTN_NOTHING;
    m_ended = 1;
    if (m_list)
        m_list->CtlSetNotify(nullptr);
    PromptBack();
    Release();
    return IM_RTN_NOTHING;
}
