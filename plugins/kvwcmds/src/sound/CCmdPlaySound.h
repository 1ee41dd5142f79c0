#pragma once
// PLAYSOUND, STOPSOUND and RECORDSOUND hand sound work to the sound service
// in slot 42, an outside component that nothing in the program provides.
// While the slot is empty each answers that it is not supported and nothing
// else happens. PLAYSOUND asks for the sound file's name and hands it on as
// typed; the other two tell the service at once and leave no command
// running.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdPlaySound final : public CCmd {
public:
    CCmdPlaySound();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
};

IMObject* StartCmdPlaySound();
IMObject* StartCmdStopSound();
IMObject* StartCmdRecordSound();
