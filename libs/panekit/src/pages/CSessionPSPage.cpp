/*
 * Builds the Session Data page over the session manager's object; refillAlways is true, so every
 * activation refills the grid.
 */
#include "pages/CSessionPSPage.h"

#include <new>

#include "panekit/pages/FieldGridPages.h"

IPSPage* MakeSessionPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    return new (std::nothrow) CSessionPSPage(doc, sheet);
}

CSessionPSPage::CSessionPSPage(IDocFile* doc, IPSheetCtl* sheet)
    : CFieldGridPage(doc, sheet, Setup{u"Session Data", pgp[hSessionMgr], kFieldGridLayout, true})
{
}
