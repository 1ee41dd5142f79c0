#pragma once
// The command wizard: a developer describes a new command as up to fifteen
// states in a grid (name, request, cursor, prompt, whether a right click is
// accepted) and "Generate code" writes the command class's source to
// "%Documents/cmdwizardtemp.txt" and opens it. Requests and cursors are
// chosen in popups; the right click toggles with a click.

#include <cstdint>
#include <string>

#include <panekit.h>

#include "dialogs/CCmdWizardSource.h"

class CDlgCmdWizard : public IDialog {
public:
    static constexpr uint32_t kLayout = 129;
    static constexpr const char16_t* kFileName = u"cmdwizardtemp.txt";

    CDlgCmdWizard();

    void* Msg(MSGDISPATCH) override;

    // The source the grid and the edits describe now.
    std::u16string Source();

private:
    enum : uint32_t { kColState, kColName, kColRequest, kColCursor, kColPrompt, kColRightClick, kColCount };

    void* OnInit(MSGP);
    void* OnEnd();
    void* OnCellChanged(MSGP);
    void* OnSelectorNotify(MSGP);
    void* OnButton(MSGP);
    void OpenPopup(uint32_t col, uint32_t row, const std::u16string& list, const char16_t* current);
    std::u16string EditText(IMObject* edit) const;
    std::u16string CellText(uint32_t row, uint32_t col) const;

    IMObject* m_dialog = nullptr;     // the window owns it
    IDataGridCtl* m_grid = nullptr;   // a child of the dialog
    IMObject* m_className = nullptr;
    IMObject* m_comment = nullptr;
    CCmdWizardSource::States m_states{};
    std::u16string m_requestList;     // the popups' entries, NUL-separated
    std::u16string m_cursorList;
};

// CMDWIZARD: opens the wizard; done at once.
IMObject* StartCmdWizard();
