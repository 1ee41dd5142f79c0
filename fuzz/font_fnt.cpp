// The .FNT vector font over arbitrary files: loading checks the tables and
// the header against the data, every glyph read stops at the data's end, and
// measuring and drawing a fixed text end with finite results.
#include "FontFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzFontFile("fuzz.fnt", data, size);
    return 0;
}
