// The drawing file reader over arbitrary bytes: it never reads outside the
// file, never loops, and whatever it opens it writes into an image that
// reads back and is written again unchanged (the check the tests of hostile
// drawings share).
//
// Input: a whole drawing file.
#include <drawkit.h>
#include "FuzzCore.h"

// The document's own taking of a stored COMMON sheet comes with its sheets;
// the tests' stand-in serves here until then.
#include "../plugins/kvwdb/tests/file/RoundTripCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    FuzzCheck(kvwroundtrip::Fault(data, size).empty());
    return 0;
}
