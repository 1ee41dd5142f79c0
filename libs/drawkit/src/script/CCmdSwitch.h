#pragma once
// SWITCH, OPENM, SWITCHPRIOR, RETURN, SCRIPT and LOADMAC: one command class
// that asks for a name (or needs none) and switches, opens, runs or loads
// it. An empty answer opens the file dialog at the document being
// switched out.
//
// It stands on CCmd's handlers alone: it changes which document or script
// runs, not a drawing's objects, so no rung above CCmd fits it.

#include <drawkit.h>

#include "panekit/dialogs/FileDialogs.h"

class IDialog;

class CCmdSwitch : public CCmd {
public:
    enum Mode : int32_t {
        kSwitch = 0,
        kScript = 1,
        kReturn = 2,
        kSwitchPrior = 3,
        kOpenM = 4,
        kLoadMac = 5,
    };

    explicit CCmdSwitch(Mode mode);
    ~CCmdSwitch() override;

    // What the command does once it is current: the name request, or the
    // whole switch of SWITCHPRIOR and RETURN (after which it is gone).
    void Begin();

    // RETURN sets it; the next SWITCH clears it.
    static bool s_returnPending;

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnFileResult(MSGP);
    void* OnFileCancel();

    void LoadMacros(const char16_t* name);
    void RunScript(const char16_t* name);
    void SwitchTo(const char16_t* name);
    void OpenFurther(const char16_t* name);
    void BackupSwitch();
    void ReturnSwitch();
    // The document being switched out, asked to save itself; null (after
    // the alert) when there is none.
    IMObject* FindOldDoc();
    // Forgets the open file dialog and any answer of it still queued.
    void DetachDialog();

    Mode m_mode;
    IStr* m_name = nullptr;
    IMObject* m_oldDoc = nullptr;             // not held
    IDialog* m_dialog = nullptr;              // held while it may still answer
    char16_t m_path[kFileDlgPathMax] = {};    // the dialog's start path and answer
};

// Registers the six commands with the command manager.
void RegisterSwitchCmds(IMObject* cmdMgr);
