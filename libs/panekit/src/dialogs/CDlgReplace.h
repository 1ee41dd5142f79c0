#pragma once
// The owner of the replace dialog: the find dialog with the replacement text
// in field 111; Tab moves between the two fields without ending.

#include <cstdint>

#include "dialogs/CDlgFind.h"

class CDlgReplace : public CDlgFind {
public:
    CDlgReplace(IMObject* asker, void* data, const char16_t* title);
    ~CDlgReplace() override;

    void* Msg(MSGDISPATCH) override;

    void* OnTab(MSGP);

protected:
    void InitMore() override;
    bool SetupMore(const MSGS_DlgAskSetup& m) override;
    bool EnterMore(const MSGS_EditText& m) override;
    void TakeMore() override;
    void Report() override;

private:
    IStr* m_replace = nullptr;
    IMObject* m_label101 = nullptr;
    IMObject* m_replaceEdit = nullptr;
};
