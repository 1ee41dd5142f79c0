/*
 * Makes the empty "Text styles" page, or null for a null sheet or a failed allocation.
 */
#include "pages/CTStylesPSPage.h"

#include <drawkit.h>

#include <new>

IPSPage* MakeTStylesPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CTStylesPSPage(doc, sheet);
}
