#pragma once
// The layer, grid and line-style tables and their entries as the record
// dispatch makes them from a type-0 record: empty, unattached (the dispatch
// puts tables into the "IBlocks" list and entries under the table whose
// sub-list is read), taking everything from the record. And the three
// tables with their default entries, for a drawing that lacks them.

#include <cstdint>

class IMObject;

IMObject* KvwMakeGridTbl(IMObject* doc);
IMObject* KvwMakeLayerTbl(IMObject* doc);
IMObject* KvwMakeLStyleTbl(IMObject* doc);
IMObject* KvwMakeLayer(IMObject* doc);
IMObject* KvwMakeLStyle0(IMObject* doc);
IMObject* KvwMakeLStyle1(IMObject* doc);
IMObject* KvwMakeGrid0(IMObject* doc);
IMObject* KvwMakeGrid1(IMObject* doc);
IMObject* KvwMakeGrid2(IMObject* doc);
IMObject* KvwMakeGrid3(IMObject* doc);

// The sub-code of the newer files for a table sub-code of the oldest files
// (version below 25), which number their tables otherwise; 0 for none.
uint32_t KvwNewerTableSub(uint32_t oldestSub);

// Each makes its table with the default entries when the document's IBlock
// slot for it is empty.
void KvwMakeDefaultGrids(IMObject* doc);
void KvwMakeDefaultLayers(IMObject* doc);
void KvwMakeDefaultLStyles(IMObject* doc);
