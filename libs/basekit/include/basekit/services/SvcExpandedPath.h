#pragma once
// Path specs expanded at any length: the dynamic form of MSG_SvcExpandPath
// for callers that keep the path, so that a long folder or name is never cut
// at the fixed path size.

#include <string>

#include "basekit/core/Export.h"

// The path spec with its macros expanded; "" for a null spec or before the
// services object exists.
BASEKIT_API std::u16string SvcExpandedPath(const char16_t* spec);
