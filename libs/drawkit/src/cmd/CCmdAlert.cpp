/*
 * Runs the alert command as two text requests. StartCmdAlert makes the command and asks for the
 * first text. OnCmdText keeps that answer as the title, moves m_step on and asks again. It keeps
 * the second answer as the text, shows both in an alert and releases itself. OnCmdRestore prompts
 * for whichever answer m_step still waits on.
 */
#include "cmd/CCmdAlert.h"

namespace {
constexpr uint32_t kStepTitle = 0;
constexpr uint32_t kStepText = 1;
constexpr char16_t kTextRequest[] = u"$REQTEXT";
}  // namespace

IMObject* StartCmdAlert()
{
    auto* cmd = new CCmdAlert();
    CmdMgrRunCmd(kTextRequest);
    return cmd;
}

CCmdAlert::CCmdAlert() : CCmd(CMDTYPE_TRANSPARENT)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

CCmdAlert::~CCmdAlert()
{
    if (m_title)
        m_title->Release();
    if (m_text)
        m_text->Release();
}

void* CCmdAlert::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (m_step == kStepTitle) {
        if (m_title)
            m_title->Release();
        m_title = MakeStr(text ? text : u"");
        m_step = kStepText;
        CmdMgrRunCmd(kTextRequest);
        return IM_RTN_NOTHING;
    }
    if (m_text)
        m_text->Release();
    m_text = MakeStr(text ? text : u"");
    MakeDlgAlert(m_title->StrText(), m_text->StrText(), nullptr);
    // The alert has been made, so the command's work ends here and it drops its own reference.
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdAlert::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(m_step == kStepTitle ? kRscAlertTitlePrompt : kRscAlertTextPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}
