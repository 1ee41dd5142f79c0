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
