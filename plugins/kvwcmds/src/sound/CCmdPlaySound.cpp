#include "sound/CCmdPlaySound.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>

namespace {

constexpr char16_t kSoundNameRequest[] = u"$REQTEXT";
// The framework's prompt for the file.
constexpr uint32_t kRscSoundFileName = 507;
// The cursor shown while the name is typed: nothing is drawn.
constexpr uintptr_t kSoundCursor = 13;

IMObject* SoundService()
{
    return pgp[hSoundSvc];
}

// Tells the service at once; without one the command is not supported.
IMObject* TellService(uint32_t msg)
{
    IMObject* sound = SoundService();
    if (!sound)
        return CmdStartStatus(CMDSTART_UNSUPPORTED);
    sound->Msg(msg, nullptr);
    return CmdStartStatus(CMDSTART_DONE);
}

}  // namespace

IMObject* StartCmdPlaySound()
{
    if (!SoundService())
        return CmdStartStatus(CMDSTART_UNSUPPORTED);
    auto* cmd = new (std::nothrow) CCmdPlaySound();
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    CmdMgrRunCmd(kSoundNameRequest);
    return cmd;
}

IMObject* StartCmdStopSound()
{
    return TellService(MSG_SoundStop);
}

IMObject* StartCmdRecordSound()
{
    return TellService(MSG_SoundRecord);
}

CCmdPlaySound::CCmdPlaySound() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void* CCmdPlaySound::OnCmdRestore(VOIDP)
{
    DrawCmdPrompt(RscText(kRscSoundFileName));
    return IM_RTN_NOTHING;
}

// The name goes to the service as typed: the service reads its own paths.
// The service stays in its slot once set, so it is not looked for again.
void* CCmdPlaySound::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (name)
        MsgTo(SoundService(), MSG_SoundPlay, const_cast<char16_t*>(name));
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdPlaySound::OnCmdDrawCsr(const MSGS_CmdDrawCsr*)
{
    MsgTo(pgp[hWinMgr], MSG_WinMgrSetCursor, MsgParm(kSoundCursor));
    return IM_RTN_NOTHING;
}
