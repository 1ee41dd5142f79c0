#pragma once
// Removes the empty sub-lists of a drawing file's image in one pass: an open
// record directly followed by a close record goes, and so does the parent's
// pair that its removal leaves empty, down to any depth. The records are
// moved up in place; the walk checks that their lengths chain exactly to
// the image's end.

#include <cstddef>
#include <cstdint>

// Purges the records after the header. True when every record length was
// sound (not 0, not past the end) and the last ended at the image's end;
// *size is then the purged image's size. On false the image may be partly
// moved and must not be written.
bool KvwPurgeImage(uint8_t* data, size_t* size, size_t header);
