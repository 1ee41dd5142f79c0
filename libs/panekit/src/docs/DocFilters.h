#pragma once
// The filter list of the file-name dialogs, built from the registered
// document types: label and pattern lines in pairs. Types that share a
// category, and within it an application, are grouped under header pairs
// whose patterns cover the whole group; a group of one type gets no header.
// The digit at the head of a label is its depth under the headers.

#include <cstdint>
#include <string>
#include <vector>

#include "panekit/docs/IDocMgr.h"

namespace DocFilters {

// The lines for a dialog kind (FDLGTYPE). allFilesLabel heads the list
// except for Save As; handlerFilter, when not null, keeps only that
// handler's types.
std::vector<std::u16string> Build(const std::vector<MSGS_DMgrRegisterDocType>& types, uint32_t kind,
                                  IMObject* handlerFilter, const char16_t* allFilesLabel);

} // namespace DocFilters
