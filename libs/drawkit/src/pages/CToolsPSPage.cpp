/*
 * Makes the empty "Window tools" page, or null for a null sheet or a failed allocation.
 */
#include "pages/CToolsPSPage.h"

#include <drawkit.h>

#include <new>

IPSPage* MakeToolsPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CToolsPSPage(doc, sheet);
}
