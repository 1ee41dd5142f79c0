#pragma once
// Reads a drawing file of any generation into its document: the header,
// the optional compression of the record area, and the walk over the
// records that builds the object tree. A damaged file is read as far as it
// is sound, with an alert naming where it stops; a file that cannot be a
// drawing is refused.

#include <cstddef>
#include <cstdint>

class CKvwFile;

// Reads the file the document is named after. False when it could not be
// read into memory or was refused.
bool ReadDrawingFile(CKvwFile* doc);
// The same for a file image in memory.
bool ReadDrawingImage(CKvwFile* doc, const uint8_t* bytes, size_t size);

// The largest record area a compressed file may expand to.
constexpr size_t kKvwMaxExpanded = size_t{1} << 30;
// A compressed record area may also expand to no more than this many times
// its own size (or to the floor below, for the smallest files). Drawing
// records (coordinates, ids, colours) compress a few times at most; only a
// stream made to inflate runs of one pattern comes near this ratio.
constexpr size_t kKvwMaxExpandRatio = 32;
constexpr size_t kKvwMinExpandLimit = size_t{1} << 20;
// How far the record area of a compressed file of `size` bytes may expand.
size_t KvwExpandLimit(size_t size);
