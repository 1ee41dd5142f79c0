#pragma once
// What a drawing document calls on to fill, write and show itself: the file
// reader and writer, the default tables and the common sheet of a new
// drawing, the maker of objects by kind, and the view of a view window. They are reached through one
// record so that each is one place to change, and so that a test can stand
// in for the writer (a failing disk) or the view (no renderer).

#include <cstdint>

class CKvwFile;
class IControl;
class IMObject;

struct KvwDocParts {
    // Reads the file the document is named after; true when it was read.
    bool (*readFile)(CKvwFile* doc);
    // Writes the document under the name at the version; true only when
    // the new file is in place.
    bool (*writeFile)(CKvwFile* doc, const char16_t* name, uint32_t version);
    // Fills the table slots that are still empty with their default tables.
    void (*defaultTables)(CKvwFile* doc);
    // Makes the sheet named "COMMON" in the "Entities" list and keeps it as
    // the document's common sheet; null on failure.
    IMObject* (*commonSheet)(CKvwFile* doc);
    // Makes a new object of the kind in the owner, not read; null when no
    // class makes that kind.
    void* (*makeEnt)(IMObject* doc, uint32_t kind, IMObject* owner);
    // Makes the view of a view window on the canvas, showing the object (a
    // sheet) or the whole drawing; it enters the document's "Views" list.
    IMObject* (*makeView)(IControl* canvas, CKvwFile* doc, IMObject* shown);
};

// The parts of the plug-in as built; the library record holds the ones in
// use (KvwLib().parts, document/KvwDbLib.h).
KvwDocParts KvwBuiltParts();
