#pragma once
// The bitmap fill editor: a settings grid with the image file, typed or
// browsed for, and the fill type picked from a list. A new file drops the
// image the style loaded, so that it loads the new one on its next paint.
// A file dialog still open when the editor ends is closed and its answer
// never reaches the editor.

#include <cstdint>

#include "dialogs/CDlgFSEdit.h"
#include "drawkit/geoproc/IFStyleIB.h"

class CDlgFSEditBmp : public CDlgFSEdit {
public:
    static constexpr uint32_t kLayout = 124;
    static constexpr uint32_t kFillTypeMenuId = 999;

    CDlgFSEditBmp(IMObject* owner, IFStyleIB* style);
    ~CDlgFSEditBmp() override;

private:
    void FillOwn() override;
    void Ending() override;
    void* OnOther(MSGDISPATCH) override;
    void* OnCellChanged(MSGP);
    void* OnMenuChoice(MSGP);
    void* OnButton(MSGP);
    void* OnFileResult(MSGP);
    void* OnFileCancel();

    FSTYLEREC_BITMAP* Rec() const { return static_cast<FSTYLEREC_BITMAP*>(Record()); }
    void SetImageFile(const char16_t* path);
    void OpenFillTypes();
    // Lets the file dialog go: it answers nobody and, still open, closes.
    void DropFileDialog();

    ObjRef<IDialog> m_fileDlg;               // the open file dialog, whose answer is awaited
    char16_t m_path[kFileDlgPathMax] = {};   // the file dialog's path buffer
};
