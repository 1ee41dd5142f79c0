#include "document/KvwDocParts.h"

#include <new>

#include "document/CKvwFile.h"
#include "file/DefaultTables.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "views/CKvwView.h"

namespace {

// The view starts with the one reference that closing it gives up; the
// document's "Views" list holds it meanwhile.
IMObject* MakeView(IControl* canvas, CKvwFile* doc, IMObject* shown)
{
    return new (std::nothrow) CKvwView(static_cast<ICanvas*>(canvas), shown, doc);
}

} // namespace

KvwDocParts KvwBuiltParts()
{
    KvwDocParts parts{};
    parts.readFile = ReadDrawingFile;
    parts.writeFile = WriteDrawingFile;
    parts.defaultTables = MakeDefaultTables;
    parts.commonSheet = MakeDocCommonSheet;
    parts.makeView = MakeView;
    return parts;
}
