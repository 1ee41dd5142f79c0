#include "cmd/CCmdCmd.h"

#include "cmd/CmdSend.h"
#include "drawkit/cmd/ExitQuery.h"
#include "requests/CCmdReqMod.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// The base keywords, in the order of their indexes.
constexpr char16_t kBaseKeywords[] =
    u"CLOSEW\0EXIT\0QUIT\0NEW\0OPEN\0CLOSE\0PRINT\0SAVE\0SAVEAS\0RESTORE\0ADDVIEW\0UNDO\0REDO\0REDOA\0"
    u"FLIP\0SWITCHDOC\0CLOSEWIN\0DOCPROPS\0FONTPSHEET\0DTSHORTCUT\0EDPALCOLOR\0CLOSETBAR\0";
enum BaseKeyword : uint32_t {
    BK_NONE = 0,
    BK_CLOSEW,
    BK_EXIT,
    BK_QUIT,
    BK_NEW,
    BK_OPEN,
    BK_CLOSE,
    BK_PRINT,
    BK_SAVE,
    BK_SAVEAS,
    BK_RESTORE,
    BK_ADDVIEW,
    BK_UNDO,
    BK_REDO,
    BK_REDOA,
    BK_FLIP,
    BK_SWITCHDOC,
    BK_CLOSEWIN,
    BK_DOCPROPS,
    BK_FONTPSHEET,
    BK_DTSHORTCUT,
    BK_EDPALCOLOR,
    BK_CLOSETBAR,
};

// What a keyword does to the repeat flag, whether the running command shows
// its prompt again afterwards, and what it answers.
enum RepeatRule : uint8_t { R_OFF, R_ON, R_KEEP };
struct KeywordRule {
    RepeatRule repeat;
    bool restore;
    bool answer;
};
constexpr KeywordRule kKeywordRules[] = {
    {R_KEEP, false, false},  // (none)
    {R_OFF, false, false},   // CLOSEW
    {R_KEEP, false, false},  // EXIT
    {R_KEEP, false, false},  // QUIT
    {R_ON, false, true},     // NEW
    {R_ON, false, true},     // OPEN
    {R_OFF, true, true},     // CLOSE
    {R_ON, false, true},     // PRINT
    {R_ON, true, true},      // SAVE
    {R_ON, false, true},     // SAVEAS
    {R_ON, true, true},      // RESTORE
    {R_ON, true, true},      // ADDVIEW
    {R_ON, true, true},      // UNDO
    {R_ON, true, true},      // REDO
    {R_ON, true, true},      // REDOA
    {R_ON, true, true},      // FLIP
    {R_ON, true, true},      // SWITCHDOC
    {R_OFF, true, true},     // CLOSEWIN
    {R_ON, true, true},      // DOCPROPS
    {R_ON, true, true},      // FONTPSHEET
    {R_OFF, true, true},     // DTSHORTCUT
    {R_KEEP, false, true},   // EDPALCOLOR
    {R_OFF, true, true},     // CLOSETBAR
};
static_assert(std::size(kKeywordRules) == BK_CLOSETBAR + 1);

constexpr char16_t kEsc = 27;
// The menus' mid-point snap entry types MID2 ahead of two end points; like
// the modifiers' keywords it means something only while a point is asked.
constexpr char16_t kMenuPointWords[] = u"MID2\0";
constexpr char16_t kRequestMark = u'$';
constexpr uintptr_t kAddViewKind = 1;
constexpr char16_t kFontsPage[] = u"Fonts";
// Mouse codes and the events objects carry for clicks.
constexpr int32_t kMcLeftDown = 2;
constexpr int32_t kMcRightDown = 4;
constexpr int32_t kMcMove = 6;
constexpr int32_t kMcLeave = 9;
constexpr int32_t kMcLeftDouble = 14;
constexpr uint32_t kCursorObjActions = 17;
constexpr uint32_t kEventLeftClick = 1;
constexpr uint32_t kEventRightClick = 2;

bool HasEvent(IMObject* o, uint32_t event)
{
    MSGS_DbFindEvent m{event, nullptr};
    return Send(o, MSG_DbFindEvent, &m) != nullptr;
}

// An alert under the command-failure title: its text, then the name.
void FailAlert(uint32_t textId, const std::u16string& name)
{
    std::u16string text(RscText(textId));
    text += name;
    cmdeng::CmdFailAlert(text.c_str());
}

// The words that act only while a point request waits: the point
// modifiers' keywords, and the word the menus' mid-point entry leads with.
bool IsPointWord(const std::u16string& name)
{
    return CCmdReqMod::IsKeyword(name.c_str()) || cmdeng::FindKeyword(kMenuPointWords, name.c_str()) != 0;
}

}  // namespace

CCmdCmd::CCmdCmd() : CCmd(CMDTYPE_BASE), m_keywords(kBaseKeywords)
{
    SendSlot(hCmdMgr, MSG_CmdMgrFocus);
}

void* CCmdCmd::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdIsBase:
    case MSG_CmdAllowRClick:
    case MSG_CmdAllowTooltip:
    case MSG_CmdSpaceIsEnter: return IM_RTN_TRUE;
    case MSG_CmdText: return OnText(MPPTR);
    case MSG_CmdMouse: return OnMouse(MPPTR);
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdAbort: return Msg(MSG_CmdRestore, nullptr);   // the base command never ends
    case MSG_CmdBreak: return OnBreak();
    case MSG_CmdUndo: return OnUndoRedo(MSG_DbMLUndo);
    case MSG_CmdRedo: return OnUndoRedo(MSG_DbMLRedo);
    case MSG_CmdSetRepeat: m_repeat = MPPTR != nullptr; return IM_RTN_NOTHING;
    case MSG_CmdMgrGetName: return m_name.data();
    case MSG_CmdMgrGetPriorName: return m_prior.data();
    }
    return MSGFWDBASE(CCmd, MSGID);
}

void* CCmdCmd::OnText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    const bool empty = !text || !*text;
    if (!(m_repeat && empty))
        m_name.assign(text ? text : u"");
    return RunName();
}

void* CCmdCmd::OnBreak()
{
    if (m_repeat) {
        m_name = m_prior;
        return RunName();
    }
    SendSlot(hCmdMgr, MSG_CtlHideTooltip);
    return IM_RTN_NOTHING;
}

void* CCmdCmd::OnRestore()
{
    CmdMgrFocus();
    // The prompt is the text with the prior name in place of %1; the buffer
    // holds both with room to spare.
    const char16_t* format = RscText(kRscCmdPrompt);
    if (m_prompt.empty() || m_promptPrior != m_prior || m_promptFormat != format) {
        m_promptFormat = format;
        m_promptPrior = m_prior;
        m_prompt.assign(m_promptFormat.size() + m_prior.size() + 1, u'\0');
        SvcStFormat(m_prompt.data(), u"s", format, m_prior.c_str());
        m_prompt.resize(std::char_traits<char16_t>::length(m_prompt.c_str()));
    }
    CmdMgrPrompt(m_prompt.c_str());
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdCmd::OnUndoRedo(uint32_t mlMsg)
{
    SendSlot(hDbMasterList, mlMsg);
    SendSlot(hDocMgr, MSG_DMgrRedrawAll);
    SendSlot(hCurCmd, MSG_CmdRestore);
    return IM_RTN_NOTHING;
}

void* CCmdCmd::RunName()
{
    // Work on a copy: what runs may type into or read the buffers.
    const std::u16string n = m_name;
    m_prior = n;
    auto* lastDocWindow = static_cast<IMObject*>(SendSlot(hWinMgr, MSG_WinMgrGetDocWindow));
    if (n.empty() || n.front() != kRequestMark) {
        SendSlot(hDocMgr, MSG_DMgrSetCurDoc, nullptr);
        if (!pgp[hCurDoc])
            pgp[hCurDoc] = static_cast<IMObject*>(SendSlot(hCsrDocCtl, MSG_CtlGetDoc));
    }
    SendSlot(hWinMgr, MSG_WinMgrCancelPopups);
    if (IMObject* doc = pgp[hCurDoc]) {
        if (void* r = doc->Msg(MSG_CmdDocRunName, const_cast<char16_t*>(n.c_str())))
            return StartStatus(r);
    }
    if (n.empty()) {
        SendSlot(hCurCmd, MSG_CmdRestore);
        return IM_RTN_NOTHING;
    }
    if (n.front() == kEsc) {
        SendSlot(hSystem, MSG_SysQuit);
        return IM_RTN_NOTHING;
    }
    if (MsgBool(SendSlot(hCmdMgr, MSG_CmdMgrRunImmediate, const_cast<char16_t*>(n.c_str())))) {
        SendSlot(hCurCmd, MSG_CmdRestore);
        return IM_RTN_TRUE;
    }
    if (uint32_t index = m_keywords.Find(n.c_str()))
        return RunKeyword(index, lastDocWindow);
    void* r = CmdMgrRunCmd(n.c_str());
    if (r == MRTNVAL(CMDSTART_NOTFOUND)) {
        m_repeat = false;
        // A point modifier's word (a snap entry of the menus) chosen with no
        // point asked has nothing to act on: the user is told when it works.
        FailAlert(IsPointWord(n) ? kRscCmdPointWordOnly : kRscCmdUnknown, n);
        m_name.clear();
        SendSlot(hScriptMgr, MSG_ScriptAbortAll);
        return IM_RTN_NOTHING;
    }
    if (reinterpret_cast<uintptr_t>(r) > CMDSTART_MACRO)
        m_repeat = MsgBool(static_cast<IMObject*>(r)->Msg(MSG_CmdIsRepeatable, nullptr));
    return StartStatus(r);
}

void* CCmdCmd::StartStatus(void* r)
{
    switch (reinterpret_cast<uintptr_t>(r)) {
    case CMDSTART_INVALIDDOC: FailAlert(kRscCmdInvalidDoc, u""); return IM_RTN_NOTHING;
    case CMDSTART_UNSUPPORTED: FailAlert(kRscCmdUnsupported, u""); return IM_RTN_NOTHING;
    }
    SendSlot(hCurCmd, MSG_CmdRestore);
    return IM_RTN_TRUE;
}

void* CCmdCmd::RunKeyword(uint32_t index, IMObject* lastDocWindow)
{
    const KeywordRule& rule = kKeywordRules[index];
    if (rule.repeat != R_KEEP)
        m_repeat = rule.repeat == R_ON;
    switch (index) {
    case BK_CLOSEW:
        Send(pgp[hMouseWin] ? pgp[hMouseWin] : lastDocWindow, MSG_WinClose);
        break;
    case BK_EXIT:
        // Every open document saves itself quietly first, then the document
        // set. A document that still holds work it could not save quietly
        // (read-only, a prior copy, a failed write) asks the user instead:
        // the program stays, and the answer runs EXIT again.
        if (SaveAllOrAsk())
            break;
        SendSlot(hIniMgr, MSG_IniSaveDocSet);
        SendSlot(hSystem, MSG_SysQuit);
        break;
    case BK_QUIT: SendSlot(hSystem, MSG_SysQuit); break;
    case BK_NEW: SendSlot(hDocMgr, MSG_DMgrNew); break;
    case BK_OPEN: SendSlot(hDocMgr, MSG_DMgrOpen); break;
    case BK_CLOSE: SendSlot(hDocMgr, MSG_DMgrClose); break;
    case BK_PRINT: SendSlot(hDocMgr, MSG_DMgrPrint); break;
    case BK_SAVE: SendSlot(hDocMgr, MSG_DMgrSave); break;
    case BK_SAVEAS: SendSlot(hDocMgr, MSG_DMgrSaveAs, SendSlot(hCurDoc, MSG_DocGetName)); break;
    case BK_RESTORE: SendSlot(hDocMgr, MSG_DMgrRestore); break;
    case BK_ADDVIEW: {
        MSGS_DocShowView v{nullptr, kAddViewKind, nullptr};
        SendSlot(hDocMgr, MSG_DMgrShowView, &v);
        break;
    }
    case BK_UNDO:
    case BK_REDO:
    case BK_REDOA:
    case BK_FLIP: {
        constexpr uint32_t kSteps[] = {MSG_DbMLUndo, MSG_DbMLRedo, MSG_DbMLRedoAll, MSG_DbMLFlip};
        SendSlot(hDbMasterList, kSteps[index - BK_UNDO]);
        SendSlot(hDocMgr, MSG_DMgrRedrawAll);
        break;
    }
    case BK_SWITCHDOC:
        SendSlot(hCmdMgr, MSG_CmdMgrPromptOff);
        SendSlot(hDocMgr, MSG_DMgrSwitchDoc);
        break;
    case BK_CLOSEWIN:
        Send(static_cast<IMObject*>(SendSlot(hWinMgr, MSG_WinMgrGetPressWindow)), MSG_WinClose);
        break;
    case BK_DOCPROPS:
    case BK_FONTPSHEET:
        pgp[hCsrDoc] = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetActiveDoc));
        SendSlot(hCsrDoc, MSG_DocProperties, const_cast<char16_t*>(index == BK_FONTPSHEET ? kFontsPage : nullptr));
        break;
    case BK_DTSHORTCUT: SendSlot(hCsrDoc, MSG_DocDesktopShortcut); break;
    case BK_EDPALCOLOR: MakeDlgEditPalColor(); break;
    case BK_CLOSETBAR:
        if (void* shown = SendSlot(hOverGDraw, MSG_ViewGetClearMode)) {
            auto* owner = static_cast<IMObject*>(SendSlot(hOverGDraw, MSG_GPGetControl));
            Send(static_cast<IMObject*>(Send(owner, MSG_CtlWindow)), MSG_WinClose);
            SendSlot(hToolsMgr, MSG_ToolsRemove, shown);
        }
        break;
    }
    if (rule.restore)
        SendSlot(hCurCmd, MSG_CmdRestore);
    return rule.answer ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// True when a document asked about unsaved work: one question at a time.
bool CCmdCmd::SaveAllOrAsk()
{
    for (uint32_t askedId : {uint32_t(MSG_DocSaveIfModified), uint32_t(MSG_DocQueryClose)}) {
        ObjRef<IDbEnumObj> docs(static_cast<IDbEnumObj*>(SendSlot(hDocList, MSG_DbGetEnum)));
        if (!docs)
            return false;
        void* parm = askedId == MSG_DocQueryClose ? MsgParm(DOCQUERY_EXIT) : nullptr;
        for (IDbObject* d = docs->DbEnumNext(); d; d = docs->DbEnumNext())
            if (MsgBool(d->Msg(askedId, parm)) && askedId == MSG_DocQueryClose)
                return true;
    }
    return false;
}

// ---- The mouse at rest ----------------------------------------------------------

void* CCmdCmd::OnMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    const bool actions = cmdeng::ObjActionsOn();
    if (actions)
        SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(kCursorObjActions));
    if (p->code == kMcRightDown) {
        RightClick(p);
        return IM_RTN_NOTHING;
    }
    if (p->code == kMcLeave || MBDynPan(p))
        return IM_RTN_NOTHING;
    switch (p->code) {
    case kMcLeftDown:
        if (actions)
            LeftClick(p);
        break;
    case kMcMove:
        if (pgp[hCsrDoc] != pgp[hCurDoc])
            SendSlot(hDocMgr, MSG_DMgrSetCurDoc, pgp[hLastDoc]);
        break;
    case kMcLeftDouble:
        if (actions && pgp[hActiveObj] && !HasEvent(pgp[hActiveObj], kEventLeftClick))
            pgp[hActiveObj]->Msg(MSG_EntDblClick, p);
        break;
    }
    return IM_RTN_NOTHING;
}

IMObject* CCmdCmd::HitUnderCursor()
{
    return cmdeng::HitUnderCursor(this);
}

void CCmdCmd::LeftClick(MOUSEPKT* p)
{
    IMObject* hit = HitUnderCursor();
    if (!hit)
        return;
    const bool modified = MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsShiftDown)) ||
                          MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsCtrlDown));
    if (!modified) {
        MOUSEPKT copy = *p;
        if (MsgBool(hit->Msg(MSG_EntLeftClick, &copy))) {
            pgp[hActiveObj] = hit;   // it ran its left-click action
            return;
        }
    }
    StartDrag(p);
}

void CCmdCmd::StartDrag(MOUSEPKT* p)
{
    Msg(MSG_CmdSelActiveObj, pgp[hHitEnt]);
    // An object on a locked layer becomes active but does not move.
    IMObject* active = pgp[hActiveObj];
    if (!active || MsgBool(active->Msg(MSG_EntAskLayer, nullptr)))
        return;
    // The drag is started by name and then given the press, as if the user
    // had pressed on the object inside it.
    MOUSEPKT press = *p;
    if (IMObject* drag = CmdMgrMake(kMakerCmdDragEnt, active))
        drag->Msg(MSG_CmdMouse, &press);
}

void CCmdCmd::RightClick(MOUSEPKT* p)
{
    const bool picking = MsgBool(SendSlot(hCsrDoc, MSG_DocAllowsActiveObj));
    if (picking && MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsShiftDown))) {
        if (IMObject* hit = HitUnderCursor()) {
            Msg(MSG_CmdSelActiveObj, hit);
            MOUSEPKT copy = *p;
            if (MsgBool(hit->Msg(MSG_EntRightClick, &copy)))
                return;
        }
    }
    pgp[hCmdEngine151] = pgp[hCurCanvas];
    pgp[hCmdEngine152] = static_cast<IMObject*>(SendSlot(hCurCanvas, MSG_CanvasGetView));
    Msg(MSG_CmdSelActiveObj, nullptr);
    if (picking) {
        if (IMObject* hit = HitUnderCursor()) {
            Msg(MSG_CmdSelActiveObj, hit);
            if (MsgBool(hit->Msg(MSG_EntRightClickFirst, nullptr)) && MsgBool(hit->Msg(MSG_EntRightClick, p)))
                return;
            if (HasEvent(hit, kEventRightClick) && MsgBool(hit->Msg(MSG_EntRightClick, p)))
                return;
        }
    }
    MSGS_WinMgrContextMenu menu{p->control, p->x, p->y, 0, 0};
    SendSlot(hWinMgr, MSG_WinMgrContextMenu, &menu);
}
