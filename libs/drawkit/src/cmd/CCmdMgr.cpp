#include "cmd/CCmdMgr.h"

#include <string>

#include <panekit/controls/KeyChars.h>

#include "cmd/CCmdCmd.h"
#include "cmd/CmdScriptText.h"
#include "cmd/CmdSend.h"
#include "drawkit/dialogs/DrawingDlgs.h"
#include "basekit/services/SvcExpandedPath.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// Keys with a meaning of their own on the command line.
constexpr uint32_t kKeyBackspace = 8;
constexpr uint32_t kKeyEnter = 13;
constexpr uint32_t kKeyPaste = 22;   // Ctrl+V
constexpr uint32_t kKeyEsc = 27;
constexpr uint32_t kKeySpace = 32;

// The immediate keywords, in the order of their indexes.
constexpr char16_t kImmediateKeywords[] =
    u"CLRDLG\0Z3D\0REDRAW\0ABOUT\0OPTIONS\0DWGTOOLS\0LAYERDLG\0DOCPROPS\0FONTPSHEET\0ADDVIEW\0UNDO\0REDO\0"
    u"MAINTOOLBAR\0";
enum ImmediateKeyword : uint32_t {
    IK_NONE = 0,
    IK_CLRDLG,
    IK_Z3D,
    IK_REDRAW,
    IK_ABOUT,
    IK_OPTIONS,
    IK_DWGTOOLS,
    IK_LAYERDLG,
    IK_DOCPROPS,
    IK_FONTPSHEET,
    IK_ADDVIEW,
    IK_UNDO,
    IK_REDO,
    IK_MAINTOOLBAR,
};
// The view kind ADDVIEW asks for.
constexpr uintptr_t kAddViewKind = 9;

// Control keys that type a keyword and enter it, on an empty line only.
struct Accelerator {
    uint32_t key;
    const char16_t* keyword;
};
constexpr Accelerator kAccelerators[] = {
    {1, u"SAVEAS"}, {15, u"OPEN"}, {16, u"PRINT"}, {19, u"SAVE"}, {25, u"REDO"}, {26, u"UNDO"},
};

constexpr char16_t kWebCmdMark[] = u"?cmd=";
constexpr std::u16string_view kUrlMacro = u"%URL";
constexpr char16_t kMainToolbar[] = u"main";
constexpr char16_t kFontsPage[] = u"Fonts";

CmdStartFn StartOf(INameTree* registry, const char16_t* name)
{
    return registry ? reinterpret_cast<CmdStartFn>(registry->NameGet(name)) : nullptr;
}

// A control keyword of this library and its maker.
struct ControlKeyword {
    uint32_t type;
    const char16_t* keyword;
    CtlMakerFn maker;
};

}  // namespace

CCmdMgr::CCmdMgr(BuiltinCmdsFn registerBuiltins) : m_immediateKeywords(kImmediateKeywords)
{
    pgp[hCmdMgr] = this;
    pgp[hCurCmd] = nullptr;
    pgp[hBaseCmd] = nullptr;
    m_registry = MakeNameTree();
    m_immediate = MakeNameTree();
    m_makers = MakeNameTree();

    MakeFontMgr();
    AtrRegisterMakers(pgp[hAtrMgr]);
    // URLOPEN, URLCATALOG and URLPART come with the library's commands below.
    MakeCmdRcvr();
    // The library's commands take their place here: before the base
    // command is made and before the macro manager adds its own names.
    registerBuiltins(this);
    auto* base = new CCmdCmd();
    pgp[hBaseCmd] = base;
    MakeMacroMgr();
    SendSlot(hMacroMgr, MSG_MacroRegisterCmds);
    SendSlot(hMacroMgr, MSG_MacroLoadDefault);
    AddControlKeywords();
    MakeToolsMgr();
    MakeCmdScanExpr();
}

CCmdMgr::~CCmdMgr()
{
    m_pendingScript.Reset();
    for (IMObject* o : {static_cast<IMObject*>(m_registry),
                        static_cast<IMObject*>(m_immediate), static_cast<IMObject*>(m_makers)})
        if (o)
            o->Release();
    for (size_t slot : {hCmdScanExpr, hFontMgr}) {
        if (IMObject* o = pgp[slot]) {
            pgp[slot] = nullptr;
            o->Release();
        }
    }
    pgp[hCmdMgr] = nullptr;
    for (size_t slot : {hCmdRcvr, hToolsMgr, hMacroMgr}) {
        if (IMObject* o = pgp[slot]) {
            pgp[slot] = nullptr;
            o->Release();
        }
    }
}

void CCmdMgr::AddControlKeywords()
{
    const ControlKeyword keywords[] = {
        {CTLTYPE_CANVAS, u"CANVAS", &MakeCanvasCtl},
        {CTLTYPE_GTHUMBNAILS, u"GTHUMBNAILS", static_cast<IMObject* (*)(const char16_t**, IMObject**)>(&MakeGThumbnails)},
        {CTLTYPE_GSAMPLE, u"GSAMPLE", &MakeCtlGSample},
        {CTLTYPE_EDITBITS, u"EDITBITS", &MakeCtlEdBits},
        {CTLTYPE_GTOOLBAR, u"GTOOLBAR", &MakeGToolbar},
    };
    for (const ControlKeyword& k : keywords) {
        MSGS_MakeMgrAddKeyword m{k.type, k.keyword, k.maker};
        SendSlot(hMakeMgr, MSG_MakeMgrAddKeyword, &m);
    }
}

void* CCmdMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SysShutdown: return OnShutdown();
    case MSG_CmdBackToBase:
    case MSG_DlgPropsClosed: return OnBackToBase();
    case MSG_CmdUndo: return OnUndoRedo(MSG_DbMLUndo);
    case MSG_CmdRedo: return OnUndoRedo(MSG_DbMLRedo);
    case MSG_CmdClearCanvasRefs: return OnClearCanvasRefs();
    case MSG_CmdFlushBackup: return OnFlushBackup();
    case MSG_CmdMgrRunCmd: return OnRunCmd(MPPTR);
    case MSG_CmdMgrGetName:
    case MSG_CmdMgrGetPriorName: return SendSlot(hBaseCmd, MSGID);
    case MSG_CmdMgrRegister: return OnRegister(m_registry, MPPTR);
    case MSG_CmdMgrRegisterImm: return OnRegister(m_immediate, MPPTR);
    case MSG_CmdMgrAddMaker: return OnAddMaker(MPPTR);
    case MSG_CmdMgrMake: return OnMake(MPPTR);
    case MSG_CmdMgrAbortAll: return OnAbortAll();
    case MSG_CmdMgrRunImmediate: return OnRunImmediate(MPPTR);
    case MSG_CmdMgrScreenCap: return OnScreenCap();
    case MSG_CmdMgrScan: return SendSlot(hCmdScanExpr, MSG_CmdMgrScan, MPPTR);
    case MSG_CmdMgrUpdate: return OnUpdate();
    case MSG_CmdMgrFocus: return OnFocus();
    case MSG_CmdMgrAlert: return OnAlert(MPPTR);
    case MSG_CmdMgrPromptAt: return OnPromptAt(MPPTR);
    case MSG_CmdMgrShowPrompt: return OnShowPrompt();
    case MSG_CmdMgrPromptOn: return OnPromptSwitch(MSGID, false);
    case MSG_CmdMgrPromptOff: return OnPromptSwitch(MSGID, true);
    case MSG_CmdMgrIsPromptOn: return MRTNVAL(m_promptOff ? 0 : 1);
    case MSG_CmdMgrClearLine: return OnClearLine();
    case MSG_CmdMgrGetLine: return m_line.data();
    case MSG_CmdMgrLineSource: return MRTNVAL(m_entering);
    case MSG_CmdMgrShowMsg: return OnShowMsg(MPPTR);
    case MSG_CmdMgrPrompt:
    case MSG_CmdMgrEcho:
    case MSG_CmdMgrClearMsg:
    case MSG_CmdMgrShowProgress:
    case MSG_CmdMgrHidePrompt:
    case MSG_CmdMgrShowPt2:
    case MSG_CmdMgrShowPt3:
    case MSG_CmdMgrGetLastPt:
    case MSG_CmdMgrSetLastPt:
    case MSG_CmdMgrMovePrompt:
    case MSG_CmdMgrClearMsgHide:
    case MSG_CmdMgrKeepPrompt: return ToPrompt(MSGID, MPPTR);
    case MSG_CmdMgrScriptRestore: return OnScriptRestore(MPPTR);
    case MSG_CmdMgrScriptStopped: return ToPrompt(MSG_CmdMgrPromptOn, MPPTR);
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnKey(MsgU32(MPPTR), TYPED_USER);
    case MSG_CtlShow: return OnCtlShow(MPPTR);
    case MSG_CtlHideTooltip: ToPrompt(MSG_CmdMgrHidePrompt); return IM_RTN_NOTHING;
    case MSG_CmdMgrRightPress: return OnRightPress();
    case MSG_ScriptChar: return OnKey(MsgU32(MPPTR), TYPED_SCRIPT);
    case MSG_ScriptStarted: return OnScriptStarted();
    case MSG_DMgrAutoSaveTick: return OnAutoSaveTick();
    case MSG_WebRunCmd: return OnWebRunCmd(MPPTR);
    case MSG_DlgAskResult: return OnAskResult(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CCmdMgr::ToPrompt(uint32_t id, void* parm)
{
    return SendSlot(hCmdRcvr, id, parm);
}

template <class Stop>
bool CCmdMgr::AbortDownTo(Stop stop)
{
    // A command that survives its abort would keep this loop going for good:
    // stop there and say so.
    while (IMObject* cur = CurCmd()) {
        if (stop(cur))
            return true;
        cur->Msg(MSG_CmdAbort, nullptr);
        if (CurCmd() == cur) {
            KvLogStr(u"Command engine:", u"a command did not end when aborted; the abort stops there");
            return false;
        }
    }
    return true;
}

void* CCmdMgr::OnShutdown()
{
    AbortDownTo([](IMObject* cur) { return cur == pgp[hBaseCmd]; });
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnAbortAll()
{
    AbortDownTo([](IMObject* cur) { return MsgBool(cur->Msg(MSG_CmdIsBase, nullptr)); });
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnBackToBase()
{
    m_typing = TYPED_NONE;
    ToPrompt(MSG_CmdMgrPromptOff);
    Msg(MSG_CmdFlushBackup, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnUndoRedo(uint32_t mlMsg)
{
    Msg(MSG_CmdMgrAbortAll, nullptr);
    SendSlot(hDbMasterList, mlMsg);
    SendSlot(hDocMgr, MSG_DMgrRedrawAll);
    Send(CurCmd(), MSG_CmdRestore);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnClearCanvasRefs()
{
    for (size_t slot : {hCsrDoc, hCsrView, hCsrSheet, hOverGDraw, hCsrOverlay, hCsrDocCtl, hCsrCanvas})
        pgp[slot] = nullptr;
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnFlushBackup()
{
    if (m_backupPending) {
        m_backupPending = false;
        SendSlot(hDocMgr, MSG_DMgrBackupAll);
    }
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnAutoSaveTick()
{
    // No backup in the middle of a command: it waits for the base command.
    if (MsgU32(Send(CurCmd(), MSG_CmdGetType)) == CMDTYPE_BASE) {
        m_backupPending = false;
        SendSlot(hDocMgr, MSG_DMgrBackupAll);
    } else {
        m_backupPending = true;
    }
    return IM_RTN_TRUE;
}

void* CCmdMgr::OnRunCmd(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return MRTNVAL(CMDSTART_NOTFOUND);
    if (MsgBool(SendSlot(hMacroMgr, MSG_MacroRun, MPPTR)))
        return MRTNVAL(CMDSTART_MACRO);
    CmdStartFn start = StartOf(m_registry, name);
    return start ? start() : MRTNVAL(CMDSTART_NOTFOUND);
}

void* CCmdMgr::OnRegister(INameTree* registry, MSGP)
{
    MPARMPTR(const MSGS_CmdMgrRegister*, m);
    if (m && m->name && registry)
        registry->NameSet(m->name, reinterpret_cast<void*>(m->start));
    return IM_RTN_NOTHING;
}

// Makers of services that later parts of the system supply (the resize
// command, the entity and attribute editors, the tracker's dialog), kept by
// name beside the two command registries: a name registered again takes the
// later maker, and a name nobody registered makes nothing.
void* CCmdMgr::OnAddMaker(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrAddMaker*, m);
    if (m && m->name && m_makers)
        m_makers->NameSet(m->name, reinterpret_cast<void*>(m->maker));
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnMake(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrMake*, m);
    if (!m || !m->name || !m_makers)
        return IM_RTN_NULL;
    auto maker = reinterpret_cast<LateMakerFn>(m_makers->NameGet(m->name));
    return maker ? maker(m->object, m->asker) : IM_RTN_NULL;
}

void* CCmdMgr::OnRunImmediate(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!text)
        return IM_RTN_FALSE;
    const uint32_t index = m_immediateKeywords.Find(text);
    if (index == IK_NONE) {
        CmdStartFn start = StartOf(m_immediate, text);
        if (!start)
            return IM_RTN_FALSE;
        SendSlot(hDocMgr, MSG_DMgrEraseCursors, MsgParm(1));
        start();
        Send(CurCmd(), MSG_CmdRestore);
        return IM_RTN_TRUE;
    }
    SendSlot(hDocMgr, MSG_DMgrEraseCursors, MsgParm(1));
    RunImmediateKeyword(index);
    Send(CurCmd(), MSG_CmdRestore);
    ToPrompt(MSG_CmdMgrPromptOff);
    return IM_RTN_TRUE;
}

void CCmdMgr::RunImmediateKeyword(uint32_t index)
{
    switch (index) {
    case IK_CLRDLG: MakeDlgColor(); break;
    case IK_Z3D: MakeDlgZ3D(); break;
    case IK_DWGTOOLS: MakeDlgDwgTools(); break;
    case IK_LAYERDLG:
        SendSlot(hDocMgr, MSG_DMgrEraseCursors, MsgParm(1));
        MakeDlgLayers();
        break;
    case IK_REDRAW: SendSlot(hDocMgr, MSG_DMgrRedrawAll); break;
    case IK_ABOUT: MakeDlgAbout(); break;
    case IK_OPTIONS: MakeDlgOptions(); break;
    case IK_DOCPROPS:
    case IK_FONTPSHEET: {
        pgp[hCsrDoc] = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetActiveDoc));
        const char16_t* page = index == IK_FONTPSHEET ? kFontsPage : nullptr;
        SendSlot(hCsrDoc, MSG_DocProperties, const_cast<char16_t*>(page));
        break;
    }
    case IK_ADDVIEW: {
        MSGS_DocShowView v{nullptr, kAddViewKind, nullptr};
        SendSlot(hDocMgr, MSG_DMgrShowView, &v);
        break;
    }
    case IK_UNDO: Send(CurCmd(), MSG_CmdUndo); break;
    case IK_REDO: Send(CurCmd(), MSG_CmdRedo); break;
    case IK_MAINTOOLBAR:
        // No definition of that toolbar in the drawing or the program's tool
        // file: the user is told so, as OPENTOOLBAR tells it.
        if (!SendSlot(hToolsMgr, MSG_ToolsOpen, const_cast<char16_t*>(kMainToolbar)))
            AlertNoMainToolbar();
        break;
    }
}

void CCmdMgr::AlertNoMainToolbar()
{
    const std::u16string format(RscText(kRscNoToolbar));
    std::u16string text(format.size() + std::char_traits<char16_t>::length(kMainToolbar) + 1, u'\0');
    SvcStFormat(text.data(), u"s", format.c_str(), kMainToolbar);
    cmdeng::CmdFailAlert(text.c_str());
}

void* CCmdMgr::OnScreenCap()
{
    // The screen capture is the SCREENCAP command, registered among the immediate ones.
    if (CmdStartFn start = StartOf(m_immediate, u"SCREENCAP"))
        start();
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnUpdate()
{
    ToPrompt(MSG_CtlDraw);
    Send(CurCmd(), MSG_CmdLineChanged, m_line.data());
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnFocus()
{
    if (!m_promptOff)
        SendSlot(hWinMgr, MSG_WinMgrSetFocus, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnAlert(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrAlert*, m);
    if (m && m->text)
        MakeDlgAlert(u"", m->text, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnPromptAt(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrPromptAt*, m);
    if (!m)
        return IM_RTN_NOTHING;
    m_promptX = m->x;
    m_promptY = m->y;
    if (m_promptOff)
        return IM_RTN_NOTHING;
    if (m->control) {
        tagPOINT p{m_promptX, m_promptY};
        MSGS_WinMgrMapPoint map{m->control, &p};
        SendSlot(hWinMgr, MSG_WinMgrClientToScreen, &map);
        m_promptX = p.x;
        m_promptY = p.y;
    }
    // At rest the box shows only while a line is typed; in a command it follows the cursor.
    if (CurCmd() == pgp[hBaseCmd] && m_typing == TYPED_NONE) {
        ToPrompt(MSG_CmdMgrPromptOff);
        return IM_RTN_NOTHING;
    }
    ToPrompt(MSG_CmdMgrPromptOn);
    MSGS_CmdMgrPromptAt at{nullptr, m_promptX, m_promptY};
    ToPrompt(MSG_CmdMgrPromptAt, &at);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnShowPrompt()
{
    if (!m_promptOff)
        ToPrompt(MSG_CmdMgrShowPrompt);
    return IM_RTN_NOTHING;
}

// A message is there to be read: at rest the box is hidden until a key is
// typed, and a message written into it then would never be seen. It shows
// the box, unless the user has switched the prompt off; it stays until the
// next line typed or Esc clears it.
void* CCmdMgr::OnShowMsg(MSGP)
{
    if (!m_promptOff)
        ToPrompt(MSG_CmdMgrPromptOn);
    return ToPrompt(MSG_CmdMgrShowMsg, MPPTR);
}

void* CCmdMgr::OnPromptSwitch(uint32_t id, bool off)
{
    m_promptOff = off;
    return ToPrompt(id);
}

void* CCmdMgr::OnClearLine()
{
    m_line.clear();
    ToPrompt(MSG_CmdMgrClearLine);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnScriptRestore(MSGP)
{
    return Send(CurCmd(), MSG_CmdRestore, MPPTR);
}

void* CCmdMgr::OnCtlShow(MSGP)
{
    ToPrompt(MPPTR ? MSG_CmdMgrPromptOn : MSG_CmdMgrPromptOff);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnScriptStarted()
{
    m_line.clear();
    ToPrompt(MSG_ScriptStarted);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnMouse(MSGP)
{
    Send(CurCmd(), MSG_CmdMouse, MPPTR);
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnRightPress()
{
    if (m_line.empty())
        return IM_RTN_FALSE;
    Msg(MSG_CtlKey, MsgParm(kKeyEnter));
    return IM_RTN_TRUE;
}

// ---- Keys ---------------------------------------------------------------------

void* CCmdMgr::OnKey(uint32_t key, TypingSource source)
{
    m_typing = source;
    // A focused control other than the application takes the key alone.
    IMObject* target = static_cast<IMObject*>(SendSlot(hWinMgr, MSG_WinMgrGetKeyTarget));
    if (target && target != pgp[hApplication] && target != this)
        return MRTNVAL(MsgBool(target->Msg(MSG_CtlKey, MsgParm(key))) ? 1 : 0);
    if (MsgBool(Send(CurCmd(), MSG_CmdKey, MsgParm(key))))
        return IM_RTN_NOTHING;
    ShowPromptForTyping();
    switch (key) {
    case kKeyEsc:
        m_typing = TYPED_NONE;
        ToPrompt(MSG_CmdMgrClearLine);
        m_line.clear();
        Send(CurCmd(), MSG_CmdAbort);
        break;
    case kKeyPaste: PasteClipboard(); break;
    case kKeySpace:
        if (MsgBool(Send(CurCmd(), MSG_CmdSpaceIsEnter)))
            EnterLine();
        else
            TypeKey(key);
        break;
    case kKeyEnter: EnterLine(); break;
    default:
        if (m_line.empty() && RunAccelerator(key, source))
            break;
        TypeKey(key);
        break;
    }
    OnUpdate();
    return IM_RTN_NOTHING;
}

void CCmdMgr::ShowPromptForTyping()
{
    if (m_promptX == 0 && m_promptY == 0) {
        tagPOINT p{0, 0};
        SendSlot(hWinMgr, MSG_WinMgrGetCursorPos, &p);
        m_promptX = p.x;
        m_promptY = p.y;
    }
    if (m_promptOff)
        return;
    ToPrompt(MSG_CmdMgrPromptOn);
    MSGS_CmdMgrPromptAt at{nullptr, m_promptX, m_promptY};
    ToPrompt(MSG_CmdMgrPromptAt, &at);
}

void CCmdMgr::EnterLine()
{
    // A command may act differently on a line the user typed than on one a
    // script, a paste or a page played: it asks while it handles the line.
    m_entering = m_typing;
    if (m_line.empty()) {
        Send(CurCmd(), MSG_CmdBreak);
        m_entering = TYPED_NONE;
        ToPrompt(MSG_CmdMgrEcho, m_line.data());
        m_typing = TYPED_NONE;
        return;
    }
    ToPrompt(MSG_CmdMgrClearLine);
    // The command may type or clear while it handles the line: it gets its
    // own copy, and the line is empty again before it runs.
    std::u16string text(m_line);
    m_line.clear();
    m_typing = TYPED_NONE;
    Send(CurCmd(), MSG_CmdText, text.data());
    m_entering = TYPED_NONE;
}

void CCmdMgr::TypeKey(uint32_t key)
{
    // Only characters and Backspace reach the line: named and function keys
    // and control codes that name nothing here are dropped.
    if (key == kKeyBackspace || IsTypedChar(key))
        LineKey(static_cast<char16_t>(key));
    ToPrompt(MSG_CmdMgrEcho, m_line.data());
}

void CCmdMgr::LineKey(char16_t key)
{
    if (key != kKeyBackspace)
        m_line.push_back(key);
    else if (!m_line.empty())
        m_line.pop_back();
}

bool CCmdMgr::RunAccelerator(uint32_t key, TypingSource source)
{
    // A script types its own text: a letter of it that is also a menu's
    // accelerator is that letter. Taken as the accelerator it would start
    // the menu's command in its place, and the menu's own command text,
    // typed by the script manager, would set itself off again by its first
    // letter and reach the line without it.
    IMObject* doc = source == TYPED_USER ? pgp[hCsrDoc] : nullptr;
    if (doc) {
        const uint32_t set = MsgU32(doc->Msg(MSG_DocGetMenuSet, nullptr));
        if (set) {
            MSGS_MenuMgrAccelerator a{set, static_cast<uint16_t>(key)};
            if (MsgBool(SendSlot(hMenuMgr, MSG_MenuMgrAccelerator, &a)))
                return true;
        }
    }
    for (const Accelerator& a : kAccelerators) {
        if (a.key == key) {
            EnterKeyword(a.keyword);
            return true;
        }
    }
    return false;
}

void CCmdMgr::EnterKeyword(const char16_t* keyword)
{
    for (const char16_t* c = keyword; *c; ++c)
        LineKey(*c);
    ToPrompt(MSG_CmdMgrClearLine);
    std::u16string text(m_line);
    m_line.clear();
    m_typing = TYPED_NONE;
    Send(CurCmd(), MSG_CmdText, text.data());
    OnUpdate();
}

void CCmdMgr::PasteClipboard()
{
    ObjRef<IStr> text(static_cast<IStr*>(SendSlot(hWinMgr, MSG_WinMgrPasteText)));
    if (!text)
        return;
    // Pasted text runs commands only where it holds an Enter or an Esc of
    // the script language; such text runs once the user has said yes.
    const char16_t* t = text->StrText();
    RunScriptText(t, cmdeng::RunsScriptLines(t ? t : u""), kRscRunPastedText);
}

void CCmdMgr::RunScriptText(const char16_t* text, bool confirm, uint32_t questionId)
{
    if (!text || !*text)
        return;
    if (!confirm) {
        SendSlot(hScriptMgr, MSG_ScriptRunText, const_cast<char16_t*>(text));
        return;
    }
    // One question at a time: a newer text replaces one still waiting.
    m_pendingScript.Reset(MakeStr(text));
    std::u16string question(RscText(questionId));
    question += u"\n";
    question += text;
    const std::u16string title(RscText(kRscRunPastedTitle));
    IDialog* ask = MakeDlgAsk(this, m_pendingScript.Get(), title.c_str(), question.c_str());
    if (!ask) {
        m_pendingScript.Reset();   // without the box, nothing runs
        return;
    }
    ask->DlgAskSetup(DLGASKITEM_EDIT, nullptr);   // a yes or a no, nothing to type
}

void* CCmdMgr::OnAskResult(MSGP)
{
    MPARMPTR(const MSGS_DlgAskResult*, m);
    if (!m || !m_pendingScript || m->data != m_pendingScript.Get())
        return IM_RTN_NOTHING;
    ObjRef<IStr> script(m_pendingScript.Detach());
    if (m->code == DLGASK_BUTTON130)
        SendSlot(hScriptMgr, MSG_ScriptRunText, const_cast<char16_t*>(script->StrText()));
    return IM_RTN_NOTHING;
}

void* CCmdMgr::OnWebRunCmd(MSGP)
{
    MPARMPTR(char16_t*, url);
    if (!url)
        return IM_RTN_FALSE;
    MSGS_SvcFindText find{kWebCmdMark, url, 0};
    const uint32_t at = MsgU32(SendSlot(hServices, MSG_SvcFindText, &find));
    if (at == 0)
        return IM_RTN_FALSE;
    const std::u16string command(url + (at - 1) + (std::size(kWebCmdMark) - 1));
    url[at - 1] = 0;   // the page address ends at the '?'
    // The page address is outside text: it is typed, never read as script
    // syntax, so an address cannot end a line or start another command.
    std::u16string script;
    const size_t macro = command.find(kUrlMacro);
    if (macro == std::u16string::npos) {
        script = command;
    } else {
        script = command.substr(0, macro);
        script += cmdeng::EscapeScriptText(url);
        script += command.substr(macro + kUrlMacro.size());
    }
    const std::u16string rsc = SvcExpandedPath(u"%RscPath");
    RunScriptText(script.c_str(), !cmdeng::IsResourcePage(url, rsc.c_str()), kRscRunPageText);
    return IM_RTN_TRUE;
}
