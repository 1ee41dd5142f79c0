#pragma once
// What every drawing holds whether or not its file provided it: the header
// and the tables in their slots, and for a new drawing its COMMON sheet.

class CKvwFile;
class IMObject;

// Makes the header and each default table the document has no object for
// in its slot, into the "IBlocks" list, each filled with its default
// entries. After a read it adds only what the file lacked.
void MakeDefaultTables(CKvwFile* doc);

// The drawing's COMMON sheet, made at the end of the "Entities" list, given
// an id and kept by the document as its common sheet.
IMObject* MakeDocCommonSheet(CKvwFile* doc);

// A new, empty drawing: the default tables and the COMMON sheet, which is
// given an id and made the current sheet, so that new objects go onto it.
void SetUpNewDrawing(CKvwFile* doc);
