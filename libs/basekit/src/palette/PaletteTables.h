#pragma once
// The built-in colours of pages 0 to 2; each manager copies them into its own
// pages, so that editing an entry never writes to these tables.

#include <cstdint>

#include "basekit/palette/IPaletteMgr.h"

extern const uint32_t kPalPage0[kPalPageEntries];
extern const uint32_t kPalPage1[kPalPageEntries];
extern const uint32_t kPalPage2[kPalPageEntries];
