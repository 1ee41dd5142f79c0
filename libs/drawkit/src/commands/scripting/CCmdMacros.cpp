#include "commands/scripting/CCmdMacros.h"

#include <new>
#include <string>

#include "basekit/scripts/IScriptMgr.h"
#include "cmd/CmdSend.h"
#include "drawkit/script/IMacroMgr.h"

using cmdeng::SendSlot;

namespace {

constexpr char16_t kLabelRequest[] = u"$REQTEXT";
constexpr char16_t kNumberRequest[] = u"$REQDBL";
constexpr uint32_t kRscLabelPrompt = 542;

template <CCmdMacros::Kind kind>
IMObject* StartFlow()
{
    auto* cmd = new (std::nothrow) CCmdMacros(kind);
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    cmd->Begin();
    return cmd;
}

}  // namespace

IMObject* StartCmdGoto() { return StartFlow<CCmdMacros::kGoto>(); }
IMObject* StartCmdIfP() { return StartFlow<CCmdMacros::kIfPositive>(); }
IMObject* StartCmdIfN() { return StartFlow<CCmdMacros::kIfNegative>(); }
IMObject* StartCmdIfZ() { return StartFlow<CCmdMacros::kIfZero>(); }
IMObject* StartCmdIfErr() { return StartFlow<CCmdMacros::kIfError>(); }

// A jump is not repeated by an empty Enter: the script that made it has
// moved on, and a typed Enter should not jump again.
CCmdMacros::CCmdMacros(Kind kind) : CCmd(CMDTYPE_NORMAL), m_kind(kind)
{
    fRepeatable = 0;
    fCmdIdsOnly = 1;
}

void CCmdMacros::Begin()
{
    const bool asksNumber = m_kind == kIfPositive || m_kind == kIfNegative || m_kind == kIfZero;
    CmdMgrRunCmd(asksNumber ? kNumberRequest : kLabelRequest);
}

void* CCmdMacros::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    if (m_kind == kGoto)
        CmdMgrPrompt(RscText(kRscLabelPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdMacros::OnCmdDbl(MSGP)
{
    MPARMPTR(const double*, v);
    if (!v)
        return OnCmdBreak(nullptr);
    m_value = *v;
    CmdMgrRunCmd(kLabelRequest);
    return IM_RTN_NOTHING;
}

// Ordered comparisons: a NaN is neither positive, negative nor zero.
bool CCmdMacros::Holds() const
{
    switch (m_kind) {
    case kGoto: return true;
    case kIfPositive: return 0 < m_value;
    case kIfNegative: return m_value < 0;
    case kIfZero: return m_value == 0;
    case kIfError: {
        auto* macros = GPObj<IMacroMgr>(hMacroMgr);
        return macros && macros->MacroGetErr();
    }
    }
    return false;
}

void* CCmdMacros::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, label);
    const bool jump = label && Holds();
    // The command is gone before the script moves on, so the jump finds
    // the base command current; the label is the line's, which ending may
    // clear.
    const std::u16string target = jump ? label : u"";
    Release();
    if (jump)
        if (auto* scripts = GPObj<IScriptMgr>(hScriptMgr))
            scripts->ScriptGoto(target.c_str());
    return IM_RTN_NOTHING;
}

void* CCmdMacros::OnCmdBreak(VOIDP)
{
    SendSlot(hWinMgr, MSG_WinMgrCancelPopups);
    Release();
    return IM_RTN_NOTHING;
}
