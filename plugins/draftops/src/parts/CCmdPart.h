#pragma once
// PART: the objects of another drawing file placed in this one as often as
// the user clicks, each placement dragged with the dynamic tracker (which
// turns and scales it on the keys it knows) and, when the tracker says so,
// gathered into a group. Each placement is its own undo step; an empty
// Enter or Esc ends the command and keeps what was placed.

#include <drawkit.h>
#include <panekit.h>

#include "drawkit/cmd/CEditCmd.h"
#include "parts/PartFile.h"

class CCmdPart final : public CEditCmd {
public:
    CCmdPart();
    ~CCmdPart() override;

    // Opens the file dialog on the name the last PART chose.
    void ChooseFile();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnAbort(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnMatrixChanged(MSGP);
    void* OnFileResult(MSGP);
    void* OnFileCancel();
    void AskPoint();
    void Place(const GPOINT3D& at);

    TMATD m_matrix{};                  // the tracker's last matrix
    IMObject* m_part = nullptr;        // owned
    IDynTrak* m_tracker = nullptr;     // owned
    IDialog* m_dialog = nullptr;       // counted while it is open
};

// The name and type the file dialog offers PART, kept from one run to the next.
parts::PartChoice& PartFileChoice();

IMObject* StartCmdPart();
