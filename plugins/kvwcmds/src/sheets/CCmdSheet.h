#pragma once
// NEWSHEET, NEWSHEETDLG, RENAMESHEETDLG, SWITCHSHEET, DELSHEET, MOVESHEET
// and COPYSHEET: the sheet commands that wait for an answer, a typed name,
// a chosen sheet, picked objects or the reply of a sheet dialog.
//
// A new sheet takes a name no other sheet has (letter case ignored) and
// becomes current. MOVESHEET and COPYSHEET put replacement copies or new
// copies of the picked objects at the end of the chosen sheet in one undo
// step; DELSHEET takes a sheet and everything on it out of the drawing,
// which undo does not bring back. The COMMON sheet is never deleted or
// renamed.
//
// While one of its dialogs is open the command waits without a request; a
// command that ends before its dialog has answered lets go of the dialog
// first, so the answer reaches nobody.
//
// It stands on CCmd's handlers alone: five of its seven commands change the
// drawing's sheets, not objects (DELSHEET beyond undo), its start tells the
// sheet request the current sheet once it runs, and Esc ends it without
// taking its step back, which the editing rung's start and abandoned run
// would change.

#include <cstdint>

#include <drawkit.h>

class CCmdSheet final : public CCmd {
public:
    enum Kind : int32_t {
        kNew = 0,
        kSwitch = 1,
        kDelete = 2,
        kMove = 3,
        kCopy = 4,
        kNewDialog = 5,   // becomes kNew once the dialog is open
        kRename = 6,
    };

    CCmdSheet(IMObject* document, Kind kind);
    ~CCmdSheet() override;

    // Marks the undo step and opens the dialog or starts the request; false
    // when the command has already ended (its dialog could not be shown).
    bool Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    enum State : int32_t {
        kAsking = 0,     // a name or a sheet request runs
        kPicking = 1,    // the objects to move or copy are being picked
        kDialog = 2,     // a sheet dialog is open, no request runs
    };

    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdSheet(MSGP) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnEachMember(MSGP);
    void* OnAskResult(MSGP);

    // Opens the new-sheet or the rename dialog; false when none could be
    // shown, and the command has ended.
    bool OpenDialog(Kind which);
    void NewSheetNamed(const char16_t* name);
    void DeleteSheet(IMObject* sheet);
    void RenameCurrent(uint32_t code, const char16_t* name);
    void AddFromDialog(uint32_t code, const char16_t* name);
    void Redraw();
    // The command ends, with the drawing shown again.
    void EndShown();

    IMObject* m_doc;                  // not held: a closing document ends the command
    ISelSet* m_selection = nullptr;   // owned
    int32_t m_state = kAsking;
    Kind m_kind;
    IMObject* m_target = nullptr;     // the sheet or list the objects go to; not held
    IMObject* m_dialog = nullptr;     // the dialog open for this command; it lives on its own
};

IMObject* StartCmdNewSheet();
IMObject* StartCmdNewSheetDlg();
IMObject* StartCmdRenameSheetDlg();
IMObject* StartCmdSwitchSheet();
IMObject* StartCmdDelSheet();
IMObject* StartCmdMoveSheet();
IMObject* StartCmdCopySheet();
