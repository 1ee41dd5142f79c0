/*
 * Hands the path spec to the services object's expansion and returns its result as given.
 */
#include "app/AppPaths.h"

#include <basekit.h>

#include "basekit/services/Services.h"
#include "basekit/services/SvcExpandedPath.h"

std::u16string ExpandedPath(const char16_t* spec)
{
    return SvcExpandedPath(spec);
}
