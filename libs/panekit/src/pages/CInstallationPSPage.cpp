/*
 * Builds the Installation page: the plain field grid over the installation manager's object,
 * filled once on its first activation.
 */
#include "pages/CInstallationPSPage.h"

#include <new>

#include "panekit/pages/FieldGridPages.h"

IPSPage* MakeInstallationPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    return new (std::nothrow) CInstallationPSPage(doc, sheet);
}

CInstallationPSPage::CInstallationPSPage(IDocFile* doc, IPSheetCtl* sheet)
    : CFieldGridPage(doc, sheet, Setup{u"Installation", pgp[hInstallInfoMgr], kFieldGridLayout, false})
{
}
