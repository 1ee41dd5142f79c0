#pragma once
// IMAGE: places a picture file into the drawing as an image object. The
// user chooses the file in the open dialog, then clicks the picture's
// centre and a point on its right side; the picture follows the mouse with
// a handle on its right side until the second click.
//
// It stands on the drawing rung: the image is made, its points set and
// handed over by the rung's steps; the file dialog before the first point
// is its own start.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdImage final : public CDrawCmd<GPOINT3D> {
public:
    CCmdImage();
    ~CCmdImage() override;

    // Opens the file dialog at the last picture's place.
    void ChooseFile();

private:
    void* OnOther(MSGDISPATCH) override;
    enum State : int32_t {
        kChooseFile = 0,
        kAskCentre = 1,
        kAskRightSide = 2,
    };

    void* OnAbort(MSGP) override;
    void* OnFileResult(MSGP);
    void OnPoint(const GPOINT3D& p) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    // The dialog may outlive the command: it is told to answer nobody, and
    // an answer already waiting in the queue is dropped.
    void DetachDialog();

    IStrList* m_filters = nullptr;   // owned
    // The dialog's name buffer: the proposed file, then the chosen one.
    char16_t m_path[260] = {};
    IMObject* m_dialog = nullptr;    // held while open
};

IMObject* StartCmdImage();
