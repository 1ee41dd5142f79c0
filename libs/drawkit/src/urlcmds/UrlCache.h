#pragma once
// Where a fetched file is kept: "%Documents/cache", under a name taken from
// the URL's last component. The name comes from outside, so it is made safe
// before it names a file: the query and fragment are dropped, the rest is
// percent-decoded once, and a name with a separator, a control character,
// or one that is "." or ".." is refused; a refused or empty name is replaced
// by one made from the whole URL, so that the same URL keeps the same file.

#include <cstdint>
#include <string>

namespace urlcmds {

// The safe file name for url (never empty, never a path).
std::u16string CacheFileName(const std::u16string& url);

// Writes bytes as the cache file of url, replacing one of that name, and
// answers its full path; empty when the folder or the file could not be made.
std::u16string StoreInCache(const std::u16string& url, const void* bytes, uint64_t size);

}  // namespace urlcmds
