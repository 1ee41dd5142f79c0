#pragma once
// Builds the image of a drawing file for a version (25 and up) and hands it
// to the document's safe save: the header, the tables, the object cache and
// the named-object index blocks, the symbol definitions and the drawing's
// objects, each object list with its sub-lists.

#include <cstddef>
#include <cstdint>

class CKvwFile;
class IArray;
class IMObject;

// Writes the drawing under the name in the version. True only when the safe
// save put the new file in place; false for a read-only document, a version
// below 25 (refused, before any purge of the undo history, with an alert
// unless the save is quiet) or a save that failed.
bool WriteDrawingFile(CKvwFile* doc, const char16_t* name, uint32_t version);

// The file image for the version, or null below 25 or when memory ran out.
IArray* BuildDrawingImage(CKvwFile* doc, uint32_t version);

// Appends the records of one object list with its sub-lists at *offset,
// which it moves on. False when the array could not grow.
bool WriteObjectList(IMObject* list, IArray* out, size_t* offset, uint32_t version);

// The oldest version the writer writes.
constexpr uint32_t kKvwFirstWrittenVersion = 25;
