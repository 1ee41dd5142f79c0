/*
 * Opens a property-sheet page in a fixed order. The page takes colour and location, the sheet
 * registers its name record, and then the layout script runs. The script runs only if both the
 * resource text and the make manager are found.
 */
#include "pages/PSPageOpen.h"

#include <drawkit.h>

void OpenPSPage(IPSPage* page, IPSheetCtl* sheet, MSGS_PSPageName& name, const char16_t* title, uint32_t layout)
{
    page->Msg(MSG_CtlSetColor4, sheet->Msg(MSG_CtlGetColor4, nullptr));
    CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    page->Msg(MSG_CtlSetLoc, &fill);
    // The sheet keeps this record's address, which is why the caller passes its own member by
    // reference.
    name = MSGS_PSPageName{page, 0, title, 0};
    sheet->PSAddPage(&name);
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    const char16_t* text = rsc ? rsc->RscText(layout) : nullptr;
    if (maker && text)
        maker->MakeMgrRunScript(page, text);
}
