/*
 * Holds this plug-in's table of property-sheet page makers and adds those pages to a sheet in a
 * fixed order. KvwDocPages answers one static table built once. KvwAddDocPages takes any such
 * table, so a caller can pass its own with rows left null.
 */
#include "document/KvwDocPages.h"

#include "drawkit/dialogs/DrawingDlgs.h"

#include "pages/CKvwSheetsPSPage.h"
#include "pages/CKvwToolsPSPage.h"

const KvwDocPageMakers& KvwDocPages()
{
    // Aggregate initialization fills the fields in declaration order, so each maker must stay at
    // the place of its field in KvwDocPageMakers.
    static constexpr KvwDocPageMakers kPages{
        MakeColorsPSPage,
        MakeKvwToolsPSPage,
        MakeLayersPSPage,
        MakeGridsPSPage,
        MakeKvwSheetsPSPage,
        MakeFStylesPSPage,
        MakeLStylesPSPage,
        MakeFontsPSPage,
        MakeAStyPSPage,
        MakeSessionPSPage,
        MakeUIStylePSPage,
        MakeEMAcctPSPage,
        MakeInstallationPSPage,
        MakeViewPSPage,
    };
    return kPages;
}

void KvwAddDocPages(const KvwDocPageMakers& makers, IDocFile* doc, IPSheetCtl* sheet, bool sibling)
{
    const KvwPageMaker order[] = {
        makers.colors,
        makers.tools,
        makers.layers,
        makers.grids,
        makers.sheets,
        makers.fillStyles,
        makers.lineStyles,
        sibling ? makers.grids : makers.fonts,
        makers.arrowStyles,
        makers.session,
        makers.uiStyle,
        makers.mailAccounts,
        makers.installation,
        makers.view,
    };
    // A null maker is skipped, so a table with missing rows adds fewer pages. The page each maker
    // answers is not kept here.
    for (KvwPageMaker make : order)
        if (make)
            make(doc, sheet);
}
