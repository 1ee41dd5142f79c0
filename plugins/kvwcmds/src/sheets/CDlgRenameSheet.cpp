/*
 * Sets up the rename-sheet dialog as the shared sheet-name dialog with layout 82, where button 120
 * reports 0 and 130 reports 2; MakeDlgRenameSheet returns null when Start fails.
 */
#include "sheets/CDlgRenameSheet.h"

#include <new>

namespace {

constexpr uint32_t kLayoutRenameSheet = 82;
constexpr SheetNameButton kRenameButtons[] = {
    {120, 0},   // cancel
    {130, 2},   // rename
};

}  // namespace

CDlgRenameSheet::CDlgRenameSheet(IMObject* asker) : CDlgSheetName(asker, kLayoutRenameSheet, kRenameButtons) {}

IDialog* MakeDlgRenameSheet(IMObject* asker)
{
    ObjRef<CDlgRenameSheet> owner(new (std::nothrow) CDlgRenameSheet(asker));
    if (!owner || !owner->Start())
        return nullptr;
    return owner.Detach();
}
