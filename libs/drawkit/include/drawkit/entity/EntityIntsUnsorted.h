#pragma once
// The crossing parameters of CalcAllIntsT in two steps, for a caller that
// gathers the crossings of one object with many others: each pair appends
// its parameters unsorted, and the whole array is sorted once at the end,
// giving what sorting after every pair would.

#include "drawkit/entity/EntityInts.h"

// The parameters on a (0 ... 1) of the crossings of a and b appended to out
// (a new array of doubles when out is null) in the order they were found.
// Null, out untouched, when there is no crossing.
DRAWKIT_API IArray* CalcAllIntsTUnsorted(IEntity* a, IEntity* b, IArray* out);
// Sorts an array of parameters ascending, not-a-number values last, as
// CalcAllIntsT leaves its output; an array of anything but doubles is left
// alone.
DRAWKIT_API void SortIntsT(IArray* params);
