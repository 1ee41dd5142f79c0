// The binary reader over arbitrary bytes: every operation, driven by the input
// itself, must stay inside the data and keep its position and flag consistent.
#include <basekit.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Aborts on a false check, so the fuzzer records the input as a crash.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exactly sized copy, so that any read past the end hits the sanitizer.
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!bytes)
        return 0;
    if (size)
        std::memcpy(bytes, data, size);
    IBDScan* s = MakeBDScan(bytes, size);
    if (!s) {
        std::free(bytes);
        return 0;
    }

    // Holds the failure flag from the previous step, so the loop can check that a failure is never
    // cleared.
    bool failedBefore = false;
    // Volatile, so the values read are not optimised away.
    volatile double sink = 0;
    // Each byte is an operation; those taking an argument use the next byte and skip it with ++i,
    // and the last byte gets argument 0.
    for (size_t i = 0; i < size; ++i) {
        uint8_t op = data[i];
        uint8_t arg = i + 1 < size ? data[i + 1] : 0;
        switch (op % 22) {
        case 0: s->Skip(static_cast<int8_t>(arg)); ++i; break;
        // Aims the position by the argument, e.g. arg 10 gives bytes + 22, past the end of any
        // input of 22 bytes or fewer.
        case 1: s->SetPos(reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(bytes) + arg * 3u - 8u)); ++i; break;
        case 2: sink = sink + s->GetInt8(); break;
        case 3: sink = sink + s->GetUInt8(); break;
        case 4: sink = sink + s->GetInt16(); break;
        case 5: sink = sink + s->GetUInt16(); break;
        case 6: sink = sink + s->GetInt32(); break;
        case 7: sink = sink + s->GetUInt32(); break;
        case 8: sink = sink + static_cast<double>(s->GetInt64()); break;
        case 9: sink = sink + static_cast<double>(s->GetUInt64()); break;
        case 10: sink = sink + s->GetFloat(); break;
        case 11: sink = sink + s->GetDouble(); break;
        case 12: sink = sink + s->GetInt16BE(); break;
        case 13: sink = sink + s->GetUInt16BE(); break;
        case 14: sink = sink + s->GetInt32BE(); break;
        case 15: sink = sink + s->GetUInt32BE(); break;
        case 16: sink = sink + static_cast<double>(s->GetInt64BE()); break;
        case 17: sink = sink + static_cast<double>(s->GetUInt64BE()); break;
        case 18: sink = sink + s->GetFloatBE(); break;
        case 19: sink = sink + s->GetDoubleBE(); break;
        case 20: s->Skip(-static_cast<int32_t>(arg)); ++i; break;
        // Case 21: arg 1 asks for a jump of 1,048,576 bytes.
        default: s->Skip(static_cast<int32_t>(arg) << 20); ++i; break;
        }
        const uint8_t* pos = s->GetPos();
        // After any operation the position lies within the data, Remaining matches it, and a
        // failed scanner stays failed.
        Check(pos >= bytes && pos <= bytes + size);
        Check(s->Remaining() == static_cast<size_t>(bytes + size - pos));
        Check(!failedBefore || s->Failed());
        failedBefore = s->Failed();
    }
    // Releases the scanner before freeing the buffer it reads.
    s->Release();
    std::free(bytes);
    return 0;
}
