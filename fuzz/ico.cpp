// The ICO loader over arbitrary bytes: an image or null, never a read outside
// the data, a crash or an unbounded allocation.
#include "ImgFuzz.h"

namespace {

IImage* LoadIco(const void* data, uint32_t size)
{
    return LoadIcoMem(data, size, 32, 256);
}

} // namespace

KV_FUZZ_IMAGE_LOADER(LoadIco)
