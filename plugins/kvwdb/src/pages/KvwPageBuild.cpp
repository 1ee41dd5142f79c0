/*
 * Makes the page fill its area, adds it to the sheet under its title, then runs the layout
 * resource text as a script that builds its controls.
 */
#include "pages/KvwPageBuild.h"

void KvwBuildPage(IPSPage* page, IPSheetCtl* sheet, MSGS_PSPageName* name, const char16_t* title, uint32_t layout)
{
    CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    page->Msg(MSG_CtlSetLoc, &fill);
    *name = MSGS_PSPageName{page, 0, title, 0};
    sheet->PSAddPage(name);
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    // A missing resource manager, maker or text leaves the page without controls.
    const char16_t* text = rsc ? rsc->RscText(layout) : nullptr;
    if (maker && text)
        maker->MakeMgrRunScript(page, text);
}
