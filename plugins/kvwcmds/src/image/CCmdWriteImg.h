#pragma once
// WRIMGFILE and WRIMGCLIP: the objects the user picks are drawn into a new
// picture of a typed width and height, fitted to their extents, and the
// picture is written to an image file (its format by the file's extension)
// or put on the clipboard for other programs.
//
// WRIMGFILE asks for the file first (an empty answer opens the save dialog
// at "screen.png" beside the drawing); both then ask for the width and the
// height, whose last typed pair the session keeps. An empty answer at the
// width takes the session's size and goes straight to the pick.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <cstdint>
#include <string>

#include <drawkit.h>

class CCmdWriteImg final : public CCmd {
public:
    explicit CCmdWriteImg(bool toClipboard);
    ~CCmdWriteImg() override;

    // Asks the first question: the file, or for the clipboard the width.
    void Begin();

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }

private:
    void* OnOther(MSGDISPATCH) override;
    enum State : int32_t {
        kAskFile = 0,
        kAskWidth = 1,
        kAskHeight = 2,
        kAskObjects = 3,
    };

    void* OnCmdRestore(MSGP) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdInt(MSGP) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnFileResult(MSGP);
    void* OnFileCancel();

    // The session's size when it is one a picture may have, else the
    // first-run size.
    void TakeSessionSize();
    void OpenSaveDialog();
    // The dialog may outlive the command: it is told to answer nobody, and
    // an answer already waiting in the queue is dropped.
    void DetachDialog();
    void Output(ISelSet* set);

    int32_t m_state = kAskFile;
    uint8_t m_toClipboard;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::u16string m_path;
    std::u16string m_prompt;
    // The save dialog's name buffer, which it fills when the user chooses.
    char16_t m_dialogPath[260] = {};
    IMObject* m_dialog = nullptr;   // held while open
};

IMObject* StartCmdWrImgFile();
IMObject* StartCmdWrImgClip();
