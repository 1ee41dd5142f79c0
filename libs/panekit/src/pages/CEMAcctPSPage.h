#pragma once
// The EMail Account page: the fields of the account the e-mail account
// manager holds. The password is a secret: its cell shows a mask in place
// of the text, and what the user types there replaces the password without
// ever being shown again.

#include "pages/CFieldGridPage.h"

class CEMAcctPSPage : public CFieldGridPage {
public:
    // What a password cell shows while the account holds a password.
    static constexpr char16_t kMask[] = u"********";

    CEMAcctPSPage(IDocFile* doc, IPSheetCtl* sheet);

protected:
    void ShowValue(uint32_t row, const MDMFIELD& f) override;
    bool ApplyText(uint32_t row, const MDMFIELD& f) override;

private:
    static bool IsSecret(const MDMFIELD& f);
};
