#pragma once
// The prompts of the line commands by state, from the plug-in's own texts:
// 1 asks for the first point, 2 for a next point.

#include <cstdint>

const char16_t* LinePromptText(int32_t state);
