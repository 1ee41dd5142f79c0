// Array Deserialize, string Deserialize and Base64 decoding over arbitrary
// bytes: every read stays inside the data, damaged data fails cleanly, and
// what is accepted writes itself back the same way.
//
// Input: one byte choosing the receiving array's element size, then the data.
#include <basekit.h>

#include <cstdlib>
#include <cstring>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void Array(const uint8_t* data, uint32_t size, uint32_t elemSize)
{
    IArray* stream = MakeArrayCopy(data, size);
    IArray* a = MakeArray(elemSize, 0, 0);
    if (!stream || !a)
        std::abort();
    if (a->Deserialize(stream)) {
        // Accepted data writes back its count and elements as they were read
        // (an empty array keeps its own layout, a huge grow step is cut).
        uint32_t used = stream->ArrayGetPos();
        Check(used >= 16 && used <= size);
        IArray* again = MakeArray(0u);
        a->Serialize(again);
        Check(again->ArrayCount() == used);
        Check(std::memcmp(static_cast<uint8_t*>(again->ArrayData()) + 12, data + 12, used - 12) == 0);
        again->Release();
    } else {
        Check(a->ArrayCount() == 0);
    }
    a->Release();

    stream->ArraySetPos(0);
    if (IStr* s = MakeStr(stream)) {
        Check(stream->ArrayGetPos() == 4 + 2 * s->StrLength());
        s->Release();
    }
    stream->Release();
}

void Base64(const uint8_t* data, uint32_t size)
{
    IArray* bytes = MakeArrayFromBase64(reinterpret_cast<const char*>(data), size);
    if (!bytes)
        return;
    // Whatever decodes encodes to text that decodes to the same bytes.
    IArray* text = MakeArrayToBase64(static_cast<uint8_t*>(bytes->ArrayData()), bytes->ArrayCount());
    IArray* back = MakeArrayFromBase64(static_cast<char*>(text->ArrayData()), text->ArrayCount());
    Check(back && back->ArrayCount() == bytes->ArrayCount() &&
          std::memcmp(back->ArrayData(), bytes->ArrayData(), bytes->ArrayCount()) == 0);
    back->Release();
    text->Release();
    bytes->Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GetGPAdr();
    InitGPPtrs();
    MakeSystemObject(0);
    pgp[hServices] = MakeServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    // An exactly sized copy, so that any read past the end hits the sanitizer.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size - 1 ? size - 1 : 1));
    std::memcpy(bytes, data + 1, size - 1);
    uint32_t n = static_cast<uint32_t>(size - 1);
    Array(bytes, n, 1 + data[0] % 16);
    Base64(bytes, n);
    std::free(bytes);
    return 0;
}
