/*
 * Sets up the new-sheet dialog as the shared sheet-name dialog with layout 81, where buttons 120,
 * 130 and 140 report 0, 2 and 3; MakeDlgAddSheet returns it only once Start succeeds.
 */
#include "sheets/CDlgAddSheet.h"

#include <new>

namespace {

constexpr uint32_t kLayoutAddSheet = 81;
constexpr SheetNameButton kAddButtons[] = {
    {120, 0},   // cancel
    {130, 2},   // before the current sheet
    {140, 3},   // after it
};

}  // namespace

CDlgAddSheet::CDlgAddSheet(IMObject* asker) : CDlgSheetName(asker, kLayoutAddSheet, kAddButtons) {}

IDialog* MakeDlgAddSheet(IMObject* asker)
{
    ObjRef<CDlgAddSheet> owner(new (std::nothrow) CDlgAddSheet(asker));
    if (!owner || !owner->Start())
        return nullptr;
    return owner.Detach();
}
