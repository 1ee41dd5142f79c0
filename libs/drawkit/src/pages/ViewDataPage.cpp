// The "View Data" page is the framework's field grid over the view under
// the cursor: the view describes its own fields and, told of a change,
// applies its record again and redraws.

#include <drawkit.h>

#include "drawkit/dialogs/DrawingDlgs.h"

#include "panekit/pages/FieldGridPages.h"

namespace {

// One data grid, id 600, over the whole page.
constexpr uint32_t kViewDataLayout = 904;

} // namespace

IPSPage* MakeViewPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    IMObject* view = pgp[hCsrView];
    if (!view || !sheet)
        return nullptr;
    // The page holds the view: a window closed while the sheet is open must
    // not leave the page with the addresses of freed fields.
    return MakeFieldGridPSPage(doc, sheet, u"View Data", view, kViewDataLayout);
}
