#pragma once
// Finding and loading the image a bitmap fill style names. The name comes
// from a drawing, that is from outside: only its last component (after any
// "/", "\\" or ":") is used, so old drawings that stored a full path of
// another system still find an image that sits beside the drawing, and no
// drawing can name a file anywhere else. One leading "#" (the mark of a
// resource image) is dropped; "", "." and ".." are refused. The file is
// looked for in the drawing's folder, then in the resource folder (each
// first by its exact name, then case-blind), then in the linked-in
// resource packs; only a regular file of at most kMaxFillImageBytes is
// read, opened without blocking, and decoded from its bytes.

#include <cstdint>
#include <string>

class IImage;
class IMObject;

constexpr uint64_t kMaxFillImageBytes = 64u << 20;

// The name the file is looked up by; empty when the stored name is refused.
std::u16string FillImageLeaf(const char16_t* stored);

// The image, with one reference; null when it is refused or not found or
// cannot be decoded. doc gives the drawing's folder (its name) and may be null.
IImage* LoadFillImage(IMObject* doc, const char16_t* stored);
