#include "document/KvwDocParts.h"

#include "document/CKvwFile.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

constexpr char16_t kCommonSheetName[] = u"COMMON";

// The common sheet of a new drawing: a sheet named "COMMON" on the
// "Entities" list.
IMObject* MakeCommonSheet(CKvwFile* doc)
{
    MSGS_DocNewSheet m{kCommonSheetName, 0};
    auto* sheet = static_cast<IMObject*>(doc->Msg(MSG_DocNewSheet, &m));
    if (sheet)
        doc->DocGetEntList()->Msg(MSG_DbAppend, sheet);
    return sheet;
}

} // namespace

KvwDocParts KvwBuiltParts()
{
    KvwDocParts parts{};
    parts.readFile = ReadDrawingFile;
    parts.writeFile = WriteDrawingFile;
    parts.commonSheet = MakeCommonSheet;
    return parts;
}
