#pragma once
// The two built-in tables of part records: data set A ("Default" and "Dark
// Gradients") and data set B ("Light Blue").

#include <cstddef>
#include <cstdint>

#include "panekit/style/IUIStyleMgr.h"

enum class UIDataSet { A, B };

// The record of element 0-10 in state 0-4 of a built-in set.
const UIPARTSTYLE& BuiltInRecord(UIDataSet set, uint32_t element, uint32_t state);
// The record of element 11-16 of a built-in set.
const UIPARTSTYLE2& BuiltInSingle(UIDataSet set, uint32_t element);
