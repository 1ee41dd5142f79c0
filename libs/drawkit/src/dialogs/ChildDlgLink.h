#pragma once
// The one dialog an object has opened to ask for something and that has not
// answered yet. Opening another, or the asker going away, tells the open one
// MSG_CtlChildDlgDone first: it then ends and answers nobody. A dialog that
// answers closes itself, so the asker only forgets it.

#include <utility>

#include <panekit.h>

class ChildDlgLink {
public:
    ChildDlgLink() = default;
    ChildDlgLink(const ChildDlgLink&) = delete;
    ChildDlgLink& operator=(const ChildDlgLink&) = delete;
    ~ChildDlgLink() { Drop(); }

    // Keeps the new dialog (may be null) in place of the open one.
    void Open(IMObject* dialog)
    {
        Drop();
        m_open = dialog;
    }
    // Tells the open dialog that its asker is gone.
    void Drop()
    {
        if (IMObject* open = std::exchange(m_open, nullptr))
            open->Msg(MSG_CtlChildDlgDone, nullptr);
    }
    // The open dialog answered: it closes itself.
    void Answered() { m_open = nullptr; }
    bool IsOpen() const { return m_open != nullptr; }

private:
    IMObject* m_open = nullptr;   // not counted: valid until it answers
};
