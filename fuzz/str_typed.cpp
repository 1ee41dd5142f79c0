// The string object's typed-field reader over arbitrary text: whatever the
// text, a field is written only inside its own bytes, and text kept in the
// field itself (type 55) is cut to the capacity it states and terminated.
//
// Input: one byte choosing the type, one byte the inline capacity in units,
// then the text as UTF-16LE units.
#include <basekit.h>
#include "FuzzCore.h"

#include <cstring>
#include <vector>

namespace {

// The plain types and their field sizes in bytes; 55 is handled apart.
struct TypedField {
    uint32_t type;
    size_t bytes;
};
constexpr TypedField kTypes[] = {
    {2, 4},  {10, 1}, {11, 1}, {12, 1}, {13, 2},  {14, 2},   {15, 4},  {16, 4},  {17, 8}, {18, 8}, {20, 4},
    {21, 4}, {30, 4}, {31, 8}, {32, 8}, {40, 16}, {41, 24},  {52, 128}, {53, 32}, {55, 0},
};
constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    FuzzCoreObjects();
    const TypedField& t = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    const uint32_t capacity = data[1] % 64;   // 0: no capacity stated
    const size_t len = (size - 2) / 2;
    std::vector<char16_t> text(len);
    if (len > 0)   // an empty vector's data() may be null, which memcpy may not take
        std::memcpy(text.data(), data + 2, len * 2);
    IStr* s = MakeStr(text.data(), uint32_t(len));
    if (!s)
        return 0;
    const size_t fieldBytes = t.type == 55 ? capacity * sizeof(char16_t) : t.bytes;
    std::vector<uint8_t> room(fieldBytes + kGuardBytes, kGuard);
    const void* aux2 = t.type == 55 ? reinterpret_cast<const void*>(uintptr_t{capacity}) : nullptr;
    const bool ok = s->StrScanTyped(t.type, room.data(), nullptr, aux2);
    for (size_t i = fieldBytes; i < room.size(); ++i)
        FuzzCheck(room[i] == kGuard);
    if (t.type == 55) {
        FuzzCheck(!ok || capacity > 0);
        if (ok) {
            const auto* field = reinterpret_cast<const char16_t*>(room.data());
            bool terminated = false;
            for (uint32_t i = 0; i < capacity && !terminated; ++i)
                terminated = field[i] == 0;
            FuzzCheck(terminated);
            // Written back, the text reads no further than the field.
            IStr* back = MakeStr();
            if (back) {
                back->StrAppendTyped(55, room.data(), nullptr, aux2);
                FuzzCheck(back->StrLength() < capacity);
                back->Release();
            }
        }
    }
    s->Release();
    return 0;
}
