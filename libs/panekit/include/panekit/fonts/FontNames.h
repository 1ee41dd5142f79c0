#pragma once
// Font file names. The program's own font lists, the session and drawings
// name fonts by bare file names ("arial.ttf"); those names are joined to
// folder paths and used as search patterns, so every font search first asks
// FontNameIsBare and treats any other name as "no such font" (the caller then
// falls back to its default face).
//
// Some names the program asks for stand for fonts whose makers' files are not
// free to ship. The alias table maps each such name to the freely licensed
// file that takes its place (a metric-compatible one where there is one);
// the embedded pack carries those files under their own names.

#include <cstddef>

#include "panekit/core/Export.h"

// The longest font file name accepted, in UTF-16 units without the 0.
constexpr size_t kFontNameMax = 255;

// True for a bare file name: not empty, at most kFontNameMax units, no path
// separator ('/' or '\\'), no "..", no wildcard ('*', '?', '[', ']', ';'),
// no control character.
PANEKIT_API bool FontNameIsBare(const char16_t* name);

// The installed file that stands in for a requested font file name, compared
// without regard to ASCII case; null when the name has no alias (it is then
// looked for under its own name only).
PANEKIT_API const char16_t* FontAliasFile(const char16_t* name);
