#pragma once
// NEWDOC: ask for a folder (an empty answer takes the one given last) and a
// name, and make a new document of that name there, the folder made first.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

#include <string>

class CCmdNewDoc : public CCmd {
public:
    CCmdNewDoc();
    ~CCmdNewDoc() override;

    // Runs the folder request.
    void Begin();

private:
    enum State : int32_t {
        kAskFolder = 1,
        kAskName = 2,
    };

    void* OnCmdText(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnAbort(MSGP) override;
    void AskName();

    std::u16string m_folder;
    int32_t m_state = kAskFolder;

    // The folder the last NEWDOC was given, for the next empty answer.
    static std::u16string s_priorFolder;
};

IMObject* StartCmdNewDoc();
