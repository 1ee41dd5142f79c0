/*
 * A command asks for a script variable's name and then for a value of its kind, and stores that
 * value as text in the script manager. Begin runs the name request. The name answer switches
 * m_state to m_kind and runs the kind's request. Each answer handler appends its value to m_value
 * and calls StoreAndEnd; missing input goes through FailAndEnd, which sets the script error flag
 * and aborts. Every end path releases the object, and its destructor tells the script manager the
 * command is done.
 */
#include "commands/scripting/CCmdGetVars.h"

#include "basekit/attributes/ISelSet.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/GeoProcMsgs.h"
#include "basekit/scripts/IScriptMgr.h"
#include "cmd/CmdSend.h"
#include "docsvc/MakeUsable.h"
#include "drawkit/controls/IGToolbar.h"
#include "drawkit/script/IMacroMgr.h"

using cmdeng::SendSlot;

namespace {

// The name is asked with the same text request GW uses for its value.
constexpr char16_t kNameRequest[] = u"$REQTEXT";
constexpr uint32_t kRscNamePrompt = 525;
constexpr char16_t kDegreeSign = 0xB0;

// What each kind asks with and the prompt that stands while it asks.
struct KindRequest {
    const char16_t* request;
    uint32_t prompt;
};

// kAskName has no value request and gets a null request and prompt 0; kValue and kInteger share
// one prompt.
KindRequest RequestOf(CCmdGetVars::Kind kind)
{
    switch (kind) {
    case CCmdGetVars::kWord: return {u"$REQTEXT", 526};
    case CCmdGetVars::kLine: return {u"$REQTEXTLINE", 532};
    case CCmdGetVars::kPoint: return {u"$REQPT2", 527};
    case CCmdGetVars::kValue: return {u"$REQDBL", 528};
    case CCmdGetVars::kDistance: return {u"$REQDIST", 529};
    case CCmdGetVars::kBearing: return {u"$REQBRNG", 530};
    case CCmdGetVars::kAngle: return {u"$REQAWID", 531};
    case CCmdGetVars::kSelSet: return {u"$REQPICKSS", 533};
    case CCmdGetVars::kEntity: return {u"$REQPICK1", 534};
    case CCmdGetVars::kInteger: return {u"$REQINT", 528};
    case CCmdGetVars::kAskName: break;
    }
    return {nullptr, 0};
}

// Without a macro manager the flag is left as it was.
void SetScriptError(bool on)
{
    if (auto* macros = GPObj<IMacroMgr>(hMacroMgr))
        macros->MacroSetErr(on);
}

template <CCmdGetVars::Kind kind>
IMObject* StartGetVar()
{
    // When no usable command comes back, the start reports done, so nothing stays current.
    CCmdGetVars* cmd = MakeIfUsable<CCmdGetVars>(kind);
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    cmd->Begin();
    return cmd;
}

}  // namespace

IMObject* StartCmdGW() { return StartGetVar<CCmdGetVars::kWord>(); }
IMObject* StartCmdGL() { return StartGetVar<CCmdGetVars::kLine>(); }
IMObject* StartCmdGP() { return StartGetVar<CCmdGetVars::kPoint>(); }
IMObject* StartCmdGDist() { return StartGetVar<CCmdGetVars::kDistance>(); }
IMObject* StartCmdGV() { return StartGetVar<CCmdGetVars::kValue>(); }
IMObject* StartCmdGN() { return StartGetVar<CCmdGetVars::kInteger>(); }
IMObject* StartCmdGBrng() { return StartGetVar<CCmdGetVars::kBearing>(); }
IMObject* StartCmdGAWid() { return StartGetVar<CCmdGetVars::kAngle>(); }
IMObject* StartCmdGSSet() { return StartGetVar<CCmdGetVars::kSelSet>(); }
IMObject* StartCmdGE() { return StartGetVar<CCmdGetVars::kEntity>(); }

// Either string may fail to be made; IsUsable reports that, and MakeIfUsable checks it.
CCmdGetVars::CCmdGetVars(Kind kind) : CCmd(CMDTYPE_NORMAL), m_name(MakeStr()), m_value(MakeStr()), m_kind(kind)
{
    // Each variable command starts with a clear flag: IFERR tests the
    // latest one only.
    SetScriptError(false);
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

// This runs on every end, stored or aborted, so the script manager always hears the command is
// done.
CCmdGetVars::~CCmdGetVars()
{
    if (m_name)
        m_name->Release();
    if (m_value)
        m_value->Release();
    SendSlot(hScriptMgr, MSG_ScriptCmdDone);
}

void CCmdGetVars::Begin()
{
    CmdMgrRunCmd(kNameRequest);
}

void* CCmdGetVars::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdGetVars::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    // The name state has its own prompt, because RequestOf gives 0 for it and would leave the
    // prompt unchanged.
    const uint32_t prompt = m_state == kAskName ? kRscNamePrompt : RequestOf(static_cast<Kind>(m_state)).prompt;
    if (prompt)
        CmdMgrPrompt(RscText(prompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdGetVars::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // A null answer to the name becomes an empty name; the next request then depends on m_kind.
    if (m_state == kAskName) {
        m_name->StrSet(text ? text : u"");
        m_state = m_kind;
        CmdMgrRunCmd(RequestOf(m_kind).request);
        return IM_RTN_NOTHING;
    }
    if (m_state == kWord || m_state == kLine) {
        m_value->StrSet(text ? text : u"");
        return StoreAndEnd();
    }
    // Text that arrives while a non-text value is awaited aborts without setting the error flag.
    return Msg(MSG_CmdAbort, nullptr);
}

// An empty name ends the command as it is; an empty text ends GW and GL
// without a variable; any other empty value is a script error.
void* CCmdGetVars::OnCmdBreak(VOIDP)
{
    if (m_state == kAskName || m_state == kWord || m_state == kLine)
        return Msg(MSG_CmdAbort, nullptr);
    return FailAndEnd();
}

void* CCmdGetVars::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (!d || !d->engine || !d->point)
        return IM_RTN_NOTHING;
    // The point is copied before projection, so the caller's point stays unchanged.
    GPOINT3D pt = *d->point;
    d->engine->Msg(MSG_GPProjectXY, &pt);
    d->engine->Msg(MSG_GPXHCsr2, &pt);
    return IM_RTN_NOTHING;
}

void* CCmdGetVars::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, pt);
    if (!pt)
        return FailAndEnd();
    m_value->StrAppendPt2(pt);
    return StoreAndEnd();
}

void* CCmdGetVars::OnAbort(VOIDP)
{
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdGetVars::OnCmdDbl(MSGP)
{
    return OnNumber(MSG_CmdDbl, MPPTR);
}

void* CCmdGetVars::OnCmdDist(MSGP)
{
    return OnNumber(MSG_CmdDist, MPPTR);
}

void* CCmdGetVars::OnCmdBrng(MSGP)
{
    return OnNumber(MSG_CmdBrng, MPPTR);
}

void* CCmdGetVars::OnCmdAWid(MSGP)
{
    return OnNumber(MSG_CmdAWid, MPPTR);
}

void* CCmdGetVars::OnNumber(uint32_t id, MSGP)
{
    MPARMPTR(const double*, v);
    if (!v)
        return FailAndEnd();
    // The message id picks the format; MSG_CmdAWid takes the default branch.
    switch (id) {
    case MSG_CmdDbl: m_value->Msg(MSG_StrAppendDouble, const_cast<double*>(v)); break;
    case MSG_CmdDist: m_value->Msg(MSG_StrAppendDouble2, const_cast<double*>(v)); break;
    case MSG_CmdBrng: m_value->Msg(MSG_StrAppendAngle, const_cast<double*>(v)); break;
    default:
        // The angle-width request answers in degrees already: converting it
        // again as radians would store a wrong angle.
        m_value->Msg(MSG_StrAppendDouble, const_cast<double*>(v));
        m_value->StrAppendChar(kDegreeSign);
        break;
    }
    return StoreAndEnd();
}

void* CCmdGetVars::OnCmdInt(MSGP)
{
    // The integer travels in the parameter pointer itself and is cut to 32 bits.
    m_value->StrAppendInt(static_cast<int32_t>(reinterpret_cast<intptr_t>(MPPTR)));
    return StoreAndEnd();
}

// The members are written as "#id;" one after another, and let go of: the
// variable is their record now, the marks would only confuse the next pick.
void* CCmdGetVars::OnCmdSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    // The pick set is released when this handler returns, on every path.
    ObjRef<ISelSet> held(set);   // the request's only reference
    if (!set)
        return FailAndEnd();
    m_value->StrClear();
    set->SSForEach(this, MSG_SSEachMember);
    cmdeng::Send(set->SSGetDoc(), MSG_DocRedraw);
    return StoreAndEnd();
}

void* CCmdGetVars::OnEachMember(MSGP)
{
    MPARMPTR(IDbObject*, member);
    if (!member)
        return IM_RTN_NOTHING;
    // Members with ids 4 and 17 give "#4;#17;".
    StrFormat(m_value, u"+i", u"#%1;", static_cast<int32_t>(member->DbId()));
    // Deselection is why the document is redrawn after the walk.
    member->DbSetSelected(false);
    return IM_RTN_NOTHING;
}

// GE keeps where the pick was made, not what was picked.
void* CCmdGetVars::OnCmdEnt(MSGP)
{
    // The cursor point's z is dropped; the picked entity only proves a pick was made.
    const auto* at = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt2]);
    if (!MPPTR || !at)
        return FailAndEnd();
    const GPOINT2D pt{at->x, at->y};
    m_value->StrAppendPt2(&pt);
    return StoreAndEnd();
}

void* CCmdGetVars::StoreAndEnd()
{
    // Without a script manager the value is dropped, but the command still ends.
    if (auto* scripts = GPObj<IScriptMgr>(hScriptMgr))
        scripts->ScriptSetVar(m_name->StrText(), m_value->StrText());
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdGetVars::FailAndEnd()
{
    SetScriptError(true);
    return Msg(MSG_CmdAbort, nullptr);
}
