#pragma once
// The owner of the folder picker: the folder path line and the folder list
// (folders only), a button that takes the folder shown and one that
// cancels. The caller keeps it while it steps the loop and releases it
// once the dialog has ended.

#include <cstdint>
#include <string>

#include "panekit/dialogs/FileDialogs.h"

class CDlgFolder : public IDialog {
public:
    CDlgFolder() = default;

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnEnd();
    void* OnButton(MSGP);
    void* OnNewFolder(MSGP);
    void* OnFolderChosen(MSGP);

    // Opens the picker at the folder and steps the loop until it closes;
    // the chosen folder, or empty when it was cancelled.
    std::u16string Run(const char16_t* title, const std::u16string& start);

private:
    void Show(const std::u16string& folder);

    IMObject* m_dialog = nullptr;
    IMObject* m_pathCtl = nullptr;
    IMObject* m_list = nullptr;
    std::u16string m_title;
    std::u16string m_folder;
    std::u16string m_chosen;
    uint8_t m_done = 0;
};
