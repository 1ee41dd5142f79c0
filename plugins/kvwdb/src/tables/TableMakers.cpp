/*
 * Makes the layer, grid and line-style tables and entries that the record reader fills, maps table
 * sub-codes of the oldest files to the newer numbering, and adds default tables to a document. The
 * plain makers pass no parent. The default makers first check the document's IBlock slot and only
 * then build the table under the IBlocks list with the true flag, so a second call adds nothing.
 */
#include "tables/TableMakers.h"

#include "base/CommonFields.h"
#include "tables/CKvwGrid0.h"
#include "tables/CKvwGrid1.h"
#include "tables/CKvwGrid2.h"
#include "tables/CKvwGrid3.h"
#include "tables/CKvwGridTbl.h"
#include "tables/CKvwLStyle0.h"
#include "tables/CKvwLStyle1.h"
#include "tables/CKvwLStyleTbl.h"
#include "tables/CKvwLayer.h"
#include "tables/CKvwLayerTbl.h"

namespace {

struct OldestSub {
    uint32_t oldest;
    uint32_t newer;
};

// Layers, grids, line styles, fill styles, fonts.
constexpr OldestSub kOldestSubs[] = {{3, 4}, {4, 2}, {6, 7}, {7, 5}, {17, 8}};

IMObject* IBlocks(IMObject* doc)
{
    return static_cast<IMObject*>(doc->Msg(MSG_DocGetIBlockList, nullptr));
}

// False for a null document, so the default makers reach IBlocks only with a non-null doc.
bool SlotEmpty(IMObject* doc, uint32_t slot)
{
    return doc && doc->Msg(MSG_DocGetIBlock, MsgParm(slot)) == nullptr;
}

} // namespace

IMObject* KvwMakeGridTbl(IMObject* doc) { return new CKvwGridTbl(doc, nullptr, false); }
IMObject* KvwMakeLayerTbl(IMObject* doc) { return new CKvwLayerTbl(doc, nullptr, false); }
IMObject* KvwMakeLStyleTbl(IMObject* doc) { return new CKvwLStyleTbl(doc, nullptr, false); }
IMObject* KvwMakeLayer(IMObject* doc) { return new CKvwLayer(doc, nullptr); }
IMObject* KvwMakeLStyle0(IMObject* doc) { return new CKvwLStyle0(doc, nullptr); }
IMObject* KvwMakeLStyle1(IMObject* doc) { return new CKvwLStyle1(doc, nullptr); }
IMObject* KvwMakeGrid0(IMObject* doc) { return new CKvwGrid0(doc, nullptr); }
IMObject* KvwMakeGrid1(IMObject* doc) { return new CKvwGrid1(doc, nullptr); }
IMObject* KvwMakeGrid2(IMObject* doc) { return new CKvwGrid2(doc, nullptr); }
IMObject* KvwMakeGrid3(IMObject* doc) { return new CKvwGrid3(doc, nullptr); }

// Linear search: 6 gives 7, 17 gives 8, and an unlisted code such as 5 gives 0. Old and new codes
// overlap (old 3 becomes 4, old 4 becomes 2), so a code must be mapped once only: mapping 3 twice
// ends at 2.
uint32_t KvwNewerTableSub(uint32_t oldestSub)
{
    for (const OldestSub& s : kOldestSubs)
        if (s.oldest == oldestSub)
            return s.newer;
    return 0;
}

void KvwMakeDefaultGrids(IMObject* doc)
{
    if (SlotEmpty(doc, IBLOCK_GRIDS))
        new CKvwGridTbl(doc, IBlocks(doc), true);
}

void KvwMakeDefaultLayers(IMObject* doc)
{
    if (SlotEmpty(doc, IBLOCK_LAYERS))
        new CKvwLayerTbl(doc, IBlocks(doc), true);
}

void KvwMakeDefaultLStyles(IMObject* doc)
{
    if (SlotEmpty(doc, IBLOCK_LSTYLES))
        new CKvwLStyleTbl(doc, IBlocks(doc), true);
}
