#include "pages/CEMAcctPSPage.h"

#include <new>
#include <string_view>

#include "panekit/pages/FieldGridPages.h"

namespace {

constexpr char16_t kPasswordKey[] = u"POP3Password";

} // namespace

IPSPage* MakeEMAcctPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    return new (std::nothrow) CEMAcctPSPage(doc, sheet);
}

CEMAcctPSPage::CEMAcctPSPage(IDocFile* doc, IPSheetCtl* sheet)
    : CFieldGridPage(doc, sheet, Setup{u"EMail Account", pgp[hEMAcctMgr], kFieldGridLayout, false})
{
}

bool CEMAcctPSPage::IsSecret(const MDMFIELD& f)
{
    return f.type == kTypePath && f.data && f.key && std::u16string_view(f.key) == kPasswordKey;
}

void CEMAcctPSPage::ShowValue(uint32_t row, const MDMFIELD& f)
{
    if (!IsSecret(f)) {
        CFieldGridPage::ShowValue(row, f);
        return;
    }
    // An empty password shows as empty; any other shows the mask, never its
    // length or text.
    IStr* secret = *static_cast<IStr**>(f.data);
    Grid()->GridSetCellText(row, 1, secret && secret->StrLength() > 0 ? kMask : u"");
}

bool CEMAcctPSPage::ApplyText(uint32_t row, const MDMFIELD& f)
{
    if (!IsSecret(f))
        return CFieldGridPage::ApplyText(row, f);
    IStr* secret = *static_cast<IStr**>(f.data);
    const char16_t* typed = Grid()->GridGetCellText(row, 1);
    // The mask left as it was is no new password.
    if (!secret || std::u16string_view(typed) == kMask)
        return false;
    secret->StrSet(typed);
    ShowValue(row, f);
    return true;
}
