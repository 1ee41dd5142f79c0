#pragma once
// Builds the image of a drawing file for a version (25 or 49) and hands it
// to the document's safe save: the header, the tables, the object cache and
// the named-object index blocks, the symbol definitions and the drawing's
// objects, each object list with its sub-lists.

#include <cstddef>
#include <cstdint>
#include <string>

class CKvwFile;
class IArray;
class IMObject;

// Writes the drawing under the name in the version. True only when the safe
// save put the new file in place; false for a read-only document, a version
// other than 25 and 49 or an object no record can hold (each refused before
// any purge of the undo history, with an alert unless the save is quiet) or
// a save that failed.
bool WriteDrawingFile(CKvwFile* doc, const char16_t* name, uint32_t version);

// The file image for the version, or null below 25, when memory ran out or
// when an object cannot be stored (it answers MSG_DocRecSize with
// kKvwRecCannotStore, or its record would pass 2 GB); that object is then
// put in *refused when refused is given.
IArray* BuildDrawingImage(CKvwFile* doc, uint32_t version, IMObject** refused = nullptr);

// Appends the records of one object list with its sub-lists at *offset,
// which it moves on. False when the array could not grow or an object
// cannot be stored (put in *refused when given).
bool WriteObjectList(IMObject* list, IArray* out, size_t* offset, uint32_t version, IMObject** refused = nullptr);

// The alert's text for an object that cannot be stored: what it is, its
// id, and the limit it passes.
std::u16string KvwCannotStoreText(IMObject* obj, uint32_t version);

// The oldest version the writer writes.
constexpr uint32_t kKvwFirstWrittenVersion = 25;
// The versions a drawing is saved in: the oldest written and the current
// one. Each version between lays out the common fields of its objects, and
// some of their bodies, in ways of its own, which the image does not follow
// (it serves there only to check the tables' own layouts of each version):
// a drawing saved so would lose objects when read back.
bool KvwWritesVersion(uint32_t version);
