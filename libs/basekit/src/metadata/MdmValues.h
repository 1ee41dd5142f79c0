#pragma once
// Reading and writing one field value by type, shared by the key lookups and
// the text forms of the metadata manager.

#include <cstddef>
#include <cstdint>

#include "basekit/metadata/IMetadata.h"

// Exact, case-sensitive equality of two texts; false when either is null.
bool MdmSameText(const char16_t* a, const char16_t* b);

// The bytes a plain value of the type occupies; 0 for types that are not a
// plain block of bytes (texts, strings, objects, flags, the dimension style,
// markers and unknown codes).
size_t MdmPlainSize(uint32_t type);

// The capacity in units, terminator included, of an inline text field.
uint32_t MdmCapacityOf(const void* table);

// Copies text into an inline text field of the given capacity, cut to fit
// and terminated; false when the field states no capacity.
bool MdmCopyText(char16_t* field, uint32_t capacity, const char16_t* text);

// Units of the text in an inline field, never looking past its capacity
// (or past limit when it states none).
uint32_t MdmTextLength(const char16_t* field, uint32_t capacity, uint32_t limit);

// The value an enumerated field takes for the word: the table value at the
// word's position in the names list (the position itself without a table);
// 0 when the word is not in the list or the table ends before it.
int32_t MdmEnumValueOf(const char16_t* names, const void* table, const char16_t* word);

// A flag field: the bits of the mask in the word.
inline bool MdmFlagIsSet(const void* field, const void* mask)
{
    return (*static_cast<const uint32_t*>(field) & static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mask))) != 0;
}
void MdmSetFlag(void* field, const void* mask, bool on);
