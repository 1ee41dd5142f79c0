// The JPEG loader over arbitrary bytes: an image or null, never a read
// outside the data, a crash or an unbounded allocation.
#include "ImgFuzz.h"

KV_FUZZ_IMAGE_LOADER(LoadJpgMem)
