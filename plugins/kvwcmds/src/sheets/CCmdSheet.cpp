#include "sheets/CCmdSheet.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "sheets/CDlgAddSheet.h"
#include "sheets/CDlgRenameSheet.h"
#include "sheets/SheetSteps.h"

namespace {

constexpr char16_t kTextRequest[] = u"$REQTEXTLINE";
constexpr char16_t kSheetRequest[] = u"$REQSHEET";
constexpr char16_t kPickRequest[] = u"$REQPICKSS";
// The plug-in's prompts: a sheet or a sheet name, the sheet to delete, the
// objects to move and the objects to copy.
constexpr uint32_t kTextSheet = 75;
constexpr uint32_t kTextSheetToDelete = 79;
constexpr uint32_t kTextObjectsToMove = 68;
constexpr uint32_t kTextObjectsToCopy = 80;
// The new-sheet dialog's codes: Enter in the name field and the after
// button put the new sheet after the current one, the before button before
// it; the cancel button is 0 in both dialogs.
constexpr uint32_t kSheetCodeCancel = 0;
constexpr uint32_t kSheetCodeEnter = 1;
constexpr uint32_t kSheetCodeBefore = 2;
constexpr uint32_t kSheetCodeAfter = 3;

constexpr char16_t kNoDeleteTitle[] = u"Cannot Delete Current Sheet";
constexpr char16_t kNoDeleteChosenTitle[] = u"Cannot Delete This Sheet";
constexpr char16_t kNoDeleteText[] = u"The COMMON sheet can never be deleted";
constexpr char16_t kNoRenameTitle[] = u"Cannot Rename Current Sheet";
constexpr char16_t kNoRenameText[] = u"The COMMON sheet can never be renamed";

bool Empty(const char16_t* text)
{
    return !text || !text[0];
}

// DELSHEET and RENAMESHEETDLG do not start while the COMMON sheet is
// current: the alert says why.
bool RefusedOnCommon(IMObject* doc, CCmdSheet::Kind kind)
{
    if (kind != CCmdSheet::kDelete && kind != CCmdSheet::kRename)
        return false;
    if (!IsCommonSheet(CurrentSheet(doc)))
        return false;
    if (kind == CCmdSheet::kDelete)
        MakeDlgAlert(kNoDeleteTitle, kNoDeleteText, nullptr);
    else
        MakeDlgAlert(kNoRenameTitle, kNoRenameText, nullptr);
    return true;
}

template <CCmdSheet::Kind kind>
IMObject* StartSheetCmd()
{
    IMObject* doc = CanvasDocument();
    if (!doc)
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    if (RefusedOnCommon(doc, kind))
        return CmdStartStatus(CMDSTART_DONE);
    auto* cmd = new (std::nothrow) CCmdSheet(doc, kind);
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    // A command that ended at once is gone: the manager must not see it.
    return cmd->Begin() ? cmd : CmdStartStatus(CMDSTART_DONE);
}

}  // namespace

IMObject* StartCmdNewSheet()
{
    return StartSheetCmd<CCmdSheet::kNew>();
}

IMObject* StartCmdNewSheetDlg()
{
    return StartSheetCmd<CCmdSheet::kNewDialog>();
}

IMObject* StartCmdRenameSheetDlg()
{
    return StartSheetCmd<CCmdSheet::kRename>();
}

IMObject* StartCmdSwitchSheet()
{
    return StartSheetCmd<CCmdSheet::kSwitch>();
}

IMObject* StartCmdDelSheet()
{
    return StartSheetCmd<CCmdSheet::kDelete>();
}

IMObject* StartCmdMoveSheet()
{
    return StartSheetCmd<CCmdSheet::kMove>();
}

IMObject* StartCmdCopySheet()
{
    return StartSheetCmd<CCmdSheet::kCopy>();
}

CCmdSheet::CCmdSheet(IMObject* document, Kind kind) : CCmd(CMDTYPE_NORMAL), m_doc(document), m_kind(kind)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

// A dialog still open is told that nobody waits for its answer any more;
// it gives the prompt box back itself.
CCmdSheet::~CCmdSheet()
{
    if (m_dialog)
        m_dialog->Msg(MSG_DlgSetAsker, nullptr);
    if (m_selection)
        m_selection->Release();
}

bool CCmdSheet::Begin()
{
    DrawCmdMarkUndo();
    switch (m_kind) {
    case kNewDialog:
        m_kind = kNew;
        return OpenDialog(kNewDialog);
    case kRename: return OpenDialog(kRename);
    case kNew: DrawCmdRequest(kTextRequest, false); return true;
    default: break;
    }
    DrawCmdRequest(kSheetRequest, false);
    if (IMObject* request = pgp[hCurCmd]; request && request != this)
        request->Msg(MSG_CmdReqSheetInit, CurrentSheet(m_doc));
    Msg(MSG_CmdRestore, nullptr);
    return true;
}

bool CCmdSheet::OpenDialog(Kind which)
{
    IDialog* dialog = which == kRename ? MakeDlgRenameSheet(this) : MakeDlgAddSheet(this);
    if (!dialog) {
        Release();
        return false;
    }
    m_dialog = dialog;
    m_state = kDialog;
    return true;
}

void* CCmdSheet::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    case MSG_DlgAskResult: return OnAskResult(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdSheet::OnCmdRestore(VOIDP)
{
    switch (m_state) {
    case kAsking: DrawCmdPrompt(KvwCmdsText(m_kind == kDelete ? kTextSheetToDelete : kTextSheet)); break;
    case kPicking: DrawCmdPrompt(KvwCmdsText(m_kind == kCopy ? kTextObjectsToCopy : kTextObjectsToMove)); break;
    }
    return IM_RTN_NOTHING;
}

// An empty answer is an empty name. While a dialog is open no request
// runs, and nothing typed opens a second one.
void* CCmdSheet::OnCmdBreak(VOIDP)
{
    if (m_state == kDialog)
        return IM_RTN_NOTHING;
    return Msg(MSG_CmdText, nullptr);
}

// The text request ends an empty line with an abort, as Esc ends it: only
// the line being entered tells the two apart. An empty line is the empty
// answer; Esc, or any other end, ends the command.
void* CCmdSheet::OnAbort(VOIDP)
{
    const bool emptyLine = MsgU32(MsgTo(pgp[hCmdMgr], MSG_CmdMgrLineSource)) != 0;
    if (m_kind == kNew && m_state == kAsking && emptyLine)
        return Msg(MSG_CmdText, nullptr);
    return CCmd::OnAbort(nullptr);
}

void* CCmdSheet::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (m_state == kDialog)
        return IM_RTN_NOTHING;
    MsgTo(m_doc, MSG_DocEraseCursor, MsgParm(1));
    if (Empty(text)) {
        if (m_kind == kNew)
            OpenDialog(kNewDialog);
        else
            Msg(MSG_CmdAbort, nullptr);
        return IM_RTN_NOTHING;
    }
    MsgTo(m_doc, MSG_DocSetModified);
    if (m_kind != kNew) {
        Msg(MSG_CmdAbort, nullptr);
        return IM_RTN_NOTHING;
    }
    NewSheetNamed(text);
    EndShown();
    return IM_RTN_NOTHING;
}

void CCmdSheet::NewSheetNamed(const char16_t* name)
{
    if (SheetNameTaken(m_doc, name, nullptr))
        return;
    MSGS_DocNewSheet make{name, 0};
    if (auto* sheet = static_cast<IMObject*>(MsgTo(m_doc, MSG_DocNewSheet, &make)))
        MsgTo(m_doc, MSG_DocSetCurSheet, sheet);
}

void* CCmdSheet::OnCmdSheet(MSGP)
{
    auto* sheet = static_cast<IMObject*>(MPPTR);
    MsgTo(m_doc, MSG_DocEraseCursor, MsgParm(1));
    MsgTo(m_doc, MSG_DocSetModified);
    switch (m_kind) {
    case kSwitch:
        // No sheet chosen leaves the current one current.
        if (sheet)
            MsgTo(m_doc, MSG_DocSetCurSheet, sheet);
        break;
    case kDelete: DeleteSheet(sheet); break;
    case kMove:
    case kCopy:
        m_target = sheet;
        m_state = kPicking;
        DrawCmdRequest(kPickRequest, false);
        return IM_RTN_NOTHING;
    default: break;
    }
    EndShown();
    return IM_RTN_NOTHING;
}

// The header must never name a sheet that is gone: a current sheet hands
// its place to the COMMON sheet (or, without one, to the first other
// sheet) before the document lets it go.
void CCmdSheet::DeleteSheet(IMObject* sheet)
{
    if (!sheet || !MsgBool(sheet->Msg(MSG_DbAskIsSheet, nullptr)))
        return;
    if (IsCommonSheet(sheet)) {
        MakeDlgAlert(kNoDeleteChosenTitle, kNoDeleteText, nullptr);
        return;
    }
    if (CurrentSheet(m_doc) == sheet) {
        IMObject* next = nullptr;
        for (IMObject* s : SheetsOf(m_doc)) {
            if (s == sheet)
                continue;
            if (IsCommonSheet(s)) {
                next = s;
                break;
            }
            if (!next)
                next = s;
        }
        MsgTo(m_doc, MSG_DocSetCurSheet, next);
    }
    sheet->Release();   // the document's reference: the sheet and all on it go
}

// The set's objects go to the end of the target in one undo step of their
// own.
void* CCmdSheet::OnCmdSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    if (m_selection)
        m_selection->Release();
    m_selection = set;
    if (!m_target)
        m_target = static_cast<IMObject*>(MsgTo(m_doc, MSG_DocGetEntList));
    MsgTo(m_doc, MSG_DocEraseCursor, MsgParm(0));
    DrawCmdMarkUndo();
    if (m_selection)
        m_selection->SSForEach(this, MSG_SSEachMember);
    EndShown();
    return IM_RTN_NOTHING;
}

// MOVESHEET's copy takes the member's place and id (the member stays,
// erased, for undo); COPYSHEET's is a new object and the member stays.
void* CCmdSheet::OnEachMember(MSGP)
{
    auto* member = static_cast<IMObject*>(MPPTR);
    if (!member || !m_target)
        return IM_RTN_NOTHING;
    member->Msg(MSG_DbSetSelected, MsgParmBool(false));
    MSGS_EntDuplicate dup{static_cast<uint8_t>(m_kind == kMove ? 1 : 0), nullptr};
    if (auto* copy = static_cast<IMObject*>(member->Msg(MSG_EntDuplicate, &dup)))
        m_target->Msg(MSG_DbAppend, copy);
    return IM_RTN_NOTHING;
}

void* CCmdSheet::OnAskResult(MSGP)
{
    MPARMPTR(const MSGS_DlgAskResult*, r);
    // The dialog is ending: it is not told again when this command goes.
    m_dialog = nullptr;
    const uint32_t code = r ? r->code : kSheetCodeCancel;
    const char16_t* name = r ? r->answer : nullptr;
    if (m_kind == kRename)
        RenameCurrent(code, name);
    else
        AddFromDialog(code, name);
    return IM_RTN_NOTHING;
}

// The sheet may take its own name again in other letter case. The empty
// name is taken as given.
void CCmdSheet::RenameCurrent(uint32_t code, const char16_t* name)
{
    IMObject* current = CurrentSheet(m_doc);
    if (code == kSheetCodeCancel || !current || SheetNameTaken(m_doc, name, current)) {
        Release();
        return;
    }
    current->Msg(MSG_EntSetSheetName, const_cast<char16_t*>(name ? name : u""));
    MsgTo(m_doc, MSG_DocSetModified);
    EndShown();
}

// A name that a sheet already has makes that sheet current; a free one
// makes a new sheet, placed by the button pressed.
void CCmdSheet::AddFromDialog(uint32_t code, const char16_t* name)
{
    if (code == kSheetCodeCancel || Empty(name)) {
        EndShown();
        return;
    }
    if (auto* existing = static_cast<IMObject*>(MsgTo(m_doc, MSG_DocFindSheet, const_cast<char16_t*>(name)))) {
        MsgTo(m_doc, MSG_DocSetCurSheet, existing);
        EndShown();
        return;
    }
    if (SheetNameTaken(m_doc, name, nullptr)) {
        EndShown();
        return;
    }
    IMObject* previous = CurrentSheet(m_doc);
    MSGS_DocNewSheet make{name, 0};
    auto* sheet = static_cast<IMObject*>(MsgTo(m_doc, MSG_DocNewSheet, &make));
    if (sheet) {
        MsgTo(m_doc, MSG_DocSetCurSheet, sheet);
        MsgTo(m_doc, MSG_DocSetModified);
        if (!previous)
            sheet->Msg(MSG_DbMoveToFirst, nullptr);
        else if (code == kSheetCodeEnter || code == kSheetCodeAfter)
            sheet->Msg(MSG_DbInsAfter, previous);
        else if (code == kSheetCodeBefore)
            sheet->Msg(MSG_DbInsBefore, previous);
    }
    EndShown();
}

void CCmdSheet::Redraw()
{
    MsgTo(m_doc, MSG_DocRedraw);
}

void CCmdSheet::EndShown()
{
    Redraw();
    Release();
}
