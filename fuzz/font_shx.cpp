// Shape fonts over arbitrary files (unifonts and plain shape files): header,
// index and records are checked against the data, and every shape run stops
// at its record's end, the stack limits, the sub-shape depth and the step
// budget, so loading, measuring and drawing end.
#include "FontFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzFontFile("fuzz.shx", data, size);
    return 0;
}
