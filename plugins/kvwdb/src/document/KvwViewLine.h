#pragma once
// One "VIEW" line of the document-set script: the placement of a view
// window and the view kind (or sheet id) it showed, written as the keyword
// and six decimal numbers separated by commas: x, y, width, height (signed),
// flags (unsigned) and the view kind (signed).

#include <cstdint>
#include <string_view>

struct KvwViewLine {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t flags = 0;
    int32_t kind = 0;
};

enum class KvwViewLineRead {
    kNotView,   // the line does not start with the keyword
    kBad,       // a number or a comma is missing, or a number does not fit
    kRead,
};

// Reads the line (up to its end, without the line break); what follows the
// sixth number is not looked at.
KvwViewLineRead ReadViewLine(std::u16string_view line, KvwViewLine* out);
