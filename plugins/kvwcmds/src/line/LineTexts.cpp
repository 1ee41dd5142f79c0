/*
 * Maps the chain's state to its prompt text; any state other than 0 or 1 gives null.
 */
#include "line/LineTexts.h"

#include "plugin/KvwCmdsLib.h"

namespace {
constexpr uint32_t kTextFirstPoint = 1;
constexpr uint32_t kTextNextPoint = 2;
}  // namespace

const char16_t* LinePromptText(int32_t state)
{
    switch (state) {
    case 0: return KvwCmdsText(kTextFirstPoint);
    case 1: return KvwCmdsText(kTextNextPoint);
    }
    return nullptr;
}
