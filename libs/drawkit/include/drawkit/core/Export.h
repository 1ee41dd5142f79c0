#pragma once
// Symbol visibility of drawkit: the factories, the exported functions and the
// classes other deliverables derive from are exported, everything else stays
// hidden.

#include "basekit/core/Export.h"

#define DRAWKIT_API KV_EXPORT
