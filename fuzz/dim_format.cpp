// The dimensions' value formatting over arbitrary templates and styles:
// every number is written within the text whatever the decimals, value and
// tolerances, every "<>" is replaced and every other character kept.
//
// Input: byte 0 the tolerance form, byte 1 the decimals (any byte; more than
// the formatter's most are written as its most), bytes 2 to 9 the value
// (double), 10 to 13 and 14 to 17 the two tolerances (floats), bytes 18 and
// 19 the prefix or suffix character, byte 20 bit 0 angle; the rest is the
// template as UTF-16 units.
#include <drawkit.h>
#include "FuzzCore.h"

#include <cstring>
#include <vector>

#include "entities/dimensions/KvwDimFormat.h"

namespace {

constexpr size_t kHead = 21;

size_t Markers(const std::vector<char16_t>& t)
{
    size_t n = 0;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == u'<' && t[i + 1] == u'>') {
            ++n;
            ++i;
        }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    if (size < kHead)
        return 0;
    DIMSTYLE s{};
    KvwDimStyleDefaults(&s);
    s.tolFmt = data[0];
    s.decPlaces = data[1];
    double value = 0;
    std::memcpy(&value, data + 2, sizeof value);
    std::memcpy(&s.tolPlus, data + 10, sizeof s.tolPlus);
    std::memcpy(&s.tolMinus, data + 14, sizeof s.tolMinus);
    const auto mark = static_cast<char16_t>(data[18] | (data[19] << 8));
    const bool angle = (data[20] & 1) != 0;
    std::vector<char16_t> tmpl((size - kHead) / 2 + 1, 0);
    for (size_t i = 0; i + 1 < tmpl.size(); ++i)
        tmpl[i] = static_cast<char16_t>(data[kHead + 2 * i] | (data[kHead + 2 * i + 1] << 8));
    // The template ends at its first zero, as a wide text does.
    size_t length = 0;
    while (tmpl[length] != 0)
        ++length;
    tmpl.resize(length);
    const size_t markers = Markers(tmpl);
    tmpl.push_back(0);
    IStr* work = MakeStr();
    FuzzCheck(work != nullptr);
    if (angle)
        FormatAngleText(tmpl.data(), work, s, mark, value);
    else
        FormatDimText(tmpl.data(), work, s, mark, value);
    // The characters outside the markers stay; each marker gives a value.
    const size_t kept = length - 2 * markers;
    FuzzCheck(work->StrLength() >= kept + markers);
    if (markers == 0)
        FuzzCheck(std::u16string(work->StrText()) == std::u16string(tmpl.data()));
    work->Release();
    return 0;
}
