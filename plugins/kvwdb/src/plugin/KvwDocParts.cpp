#include "document/KvwDocParts.h"

#include "document/CKvwFile.h"
#include "file/DefaultTables.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "file/RecordDispatch.h"
#include "views/CKvwView.h"

namespace {

// The view starts with the one reference that closing it gives up; the
// document's "Views" list holds it meanwhile.
IMObject* MakeView(IControl* canvas, CKvwFile* doc, IMObject* shown)
{
    return MakeKvwView(static_cast<ICanvas*>(canvas), shown, doc);
}

} // namespace

KvwDocParts KvwBuiltParts()
{
    KvwDocParts parts{};
    parts.readFile = ReadDrawingFile;
    parts.writeFile = WriteDrawingFile;
    parts.defaultTables = MakeDefaultTables;
    parts.commonSheet = MakeDocCommonSheet;
    parts.makeEnt = MakeEntityByType;
    parts.makeView = MakeView;
    return parts;
}
