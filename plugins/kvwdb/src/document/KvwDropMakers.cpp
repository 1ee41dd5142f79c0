#include "document/KvwDropMakers.h"

// A maker's header joins these includes when its row is filled.
#include "entities/image/CKvwImageObj.h"

namespace {

// One row per maker, each one line: null until the maker's entity type is
// part of the plug-in, then a call that passes the row's arguments in the
// maker's own order, the folder's for instance:
//   /* folder */ [](IMObject* d, const GPOINT2D& p, const GSIZE2& s) -> IMObject* { GPOINT2D at = p; GSIZE2 size = s; return MakeFolderShape(static_cast<IDocFile*>(d), &at, &size); },
constexpr KvwDropMakers kMakers = {
    /* link   */ nullptr,
    /* image  */ [](IMObject* d, const GPOINT3D& p, IStr* f, IStr* src, IImage* img) -> IMObject* { return MakeImageObjFromFile(d, &p, img, f, src); },
    /* text   */ nullptr,
    /* folder */ nullptr,
};

} // namespace

const KvwDropMakers& KvwDropMakerTable()
{
    return kMakers;
}
