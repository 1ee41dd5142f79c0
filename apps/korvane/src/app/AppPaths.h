#pragma once
// A path spec ("%RscPath/...") expanded by the services object
// (hServices); empty when there is none.

#include <string>

std::u16string ExpandedPath(const char16_t* spec);
