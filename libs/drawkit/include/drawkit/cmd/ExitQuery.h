#pragma once
// The parameter EXIT gives MSG_DocQueryClose when the program ends: a
// changed document asks whatever its views (a window that closes gives
// null: only the last view of a changed document asks), and an answer that
// settles it runs EXIT again.

#include <cstdint>

constexpr uintptr_t DOCQUERY_EXIT = 1;
