#pragma once
// IMAGE: places a picture file into the drawing as an image object. The
// user chooses the file in the open dialog, then clicks the picture's
// centre and a point on its right side; the picture follows the mouse with
// a handle on its right side until the second click.

#include <cstdint>

#include <drawkit.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdImage final : public CCmd {
public:
    CCmdImage();
    ~CCmdImage() override;

    // Opens the file dialog at the last picture's place.
    void Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    enum State : int32_t {
        kChooseFile = 0,
        kAskCentre = 1,
        kAskRightSide = 2,
    };

    void* OnCmdRestore(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnFileResult(MSGP);
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    // The dialog may outlive the command: it is told to answer nobody, and
    // an answer already waiting in the queue is dropped.
    void DetachDialog();

    int32_t m_state = kChooseFile;
    IStrList* m_filters = nullptr;   // owned
    // The dialog's name buffer: the proposed file, then the chosen one.
    char16_t m_path[260] = {};
    IMObject* m_dialog = nullptr;    // held while open
};

IMObject* StartCmdImage();
