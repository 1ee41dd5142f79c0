#pragma once
// Symbol visibility of panekit: the factories and the classes other
// deliverables derive from are exported, everything else stays hidden.

#include "basekit/core/Export.h"

#define PANEKIT_API KV_EXPORT
