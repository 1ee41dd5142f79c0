#pragma once
// The framework texts the cutting commands prompt with, by their ids in
// the framework's resource script.

#include <cstdint>

namespace edit {

constexpr uint32_t kTextEntityToSplit = 494;
constexpr uint32_t kTextSplitAtPoint = 495;
constexpr uint32_t kTextEntityToBreak = 496;
constexpr uint32_t kTextBreakFrom = 497;
constexpr uint32_t kTextBreakTo = 498;
constexpr uint32_t kTextEntityToTrimTo = 543;
constexpr uint32_t kTextEntityToTrim = 544;
constexpr uint32_t kTextTrimToPoint = 545;
constexpr uint32_t kTextTrimToIntOf = 546;
constexpr uint32_t kTextTrimToIntWith = 547;
constexpr uint32_t kTextTrimToLength = 548;
// "%1" takes the count of boundaries picked so far.
constexpr uint32_t kTextPickBounds = 549;
constexpr uint32_t kTextEntityToTrimB = 550;

}  // namespace edit
