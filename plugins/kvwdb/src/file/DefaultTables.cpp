#include "file/DefaultTables.h"

#include <drawkit.h>

#include "document/CKvwFile.h"
#include "entities/sheet/CKvwSheet.h"
#include "tables/CKvwFStyleTbl.h"
#include "tables/CKvwFontTbl.h"
#include "tables/CKvwHdr.h"
#include "tables/TableMakers.h"

namespace {

// One slot and the maker of its table; each table puts itself into its
// slot and its list.
struct DefaultTable {
    uint32_t slot;
    IMObject* (*make)(IMObject* doc);
};

// In slot order. The grid (2), layer (4), fill-style (5), line-style (7)
// and font (8) tables take their rows here, in that order, as their classes
// come; until then their records are kept as they were read.
constexpr DefaultTable kDefaultTables[] = {
    {IBLOCK_HEADER, MakeKvwHdr},
    {IBLOCK_FSTYLES, MakeDefaultKvwFStyleTbl},
    {IBLOCK_FONTS, MakeDefaultKvwFontTbl},
    {IBLOCK_GRIDS, KvwMakeDefaultGridTbl},
    {IBLOCK_LAYERS, KvwMakeDefaultLayerTbl},
    {IBLOCK_LSTYLES, KvwMakeDefaultLStyleTbl},
};

} // namespace

void MakeDefaultTables(CKvwFile* doc)
{
    if (!doc)
        return;
    bool fontsMade = false;
    for (const DefaultTable& t : kDefaultTables) {
        if (doc->DocGetIBlock(t.slot))
            continue;
        t.make(doc);
        fontsMade = fontsMade || t.slot == IBLOCK_FONTS;
    }
    // Texts read before there was a font table found no font; they would
    // never show. A new drawing has no objects to tell.
    if (fontsMade) {
        MSGS_DbSendAll all{MSG_DocFontTableMade, nullptr};
        doc->Msg(MSG_DbSendAll, &all);
    }
}

IMObject* MakeDocCommonSheet(CKvwFile* doc)
{
    IMObject* sheet = MakeKvwCommonSheet(doc, doc->DocGetEntList());
    doc->Msg(MSG_DocAssignId, sheet);
    doc->SetCommonSheet(sheet);
    return sheet;
}

void SetUpNewDrawing(CKvwFile* doc)
{
    if (!doc)
        return;
    MakeDefaultTables(doc);
    if (!doc->CommonSheet())
        doc->Msg(MSG_DocSetCurSheet, MakeDocCommonSheet(doc));
}
