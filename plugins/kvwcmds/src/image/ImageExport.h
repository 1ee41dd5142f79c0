#pragma once
// The picture of a set of drawing objects: rendered off-screen into a new
// image of a given size, fitted to the objects' extents, and written to an
// image file whose format follows the file's extension. WRIMGFILE and
// WRIMGCLIP take these steps; the benchmark times them one by one.

#include <cstdint>
#include <string>

#include <drawkit.h>

// The largest export: each side at most this many pixels …
constexpr uint32_t kExportMaxSide = 16384;
// … and the whole image at most this many pixels (256 MiB of pixels).
constexpr uint64_t kExportMaxPixels = 64ull << 20;
// The resolution the picture is drawn at, in place of the screen's.
constexpr int32_t kExportDpi = 125;

// Whether a side typed for the export is one the image can have.
constexpr bool ExportSideOk(int64_t side)
{
    return side >= 1 && side <= int64_t(kExportMaxSide);
}
// Whether an image of the two sides may be made.
constexpr bool ExportSizeOk(int64_t width, int64_t height)
{
    return ExportSideOk(width) && ExportSideOk(height) && uint64_t(width) * uint64_t(height) <= kExportMaxPixels;
}

// Draws every member of the set into a new image of width x height pixels,
// the set's extents fitted to it. Pixels no object covers stay 0
// (transparent black), or opaque white when asked. Null when the size is
// refused or the image cannot be made.
IImage* RenderObjects(ISelSet* set, uint32_t width, uint32_t height, bool opaqueWhite);

// Encodes the image in the format of the path's extension and writes it
// beside the file, renamed over it once whole: a failure leaves any old
// file as it was and answers false with the reason in words.
bool WriteImageFile(IImage* image, const std::u16string& path, std::u16string* reason);
