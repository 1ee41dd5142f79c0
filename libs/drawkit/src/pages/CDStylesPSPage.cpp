/*
 * Makes the dimension styles page, or returns null without a sheet.
 */
#include "pages/CDStylesPSPage.h"

#include <drawkit.h>

#include <new>

IPSPage* MakeDStylesPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CDStylesPSPage(doc, sheet);
}
