#include "document/KvwDropMakers.h"

// A maker's header joins these includes when its row is filled.
#include "entities/text/CKvwPText.h"
#include "entities/diagram/CKvwGShape.h"
#include "entities/xlink/CKvwXLink.h"
#include "entities/image/CKvwImageObj.h"

namespace {

// One row per maker, each one line: null until the maker's entity type is
// part of the plug-in, then a call that passes the row's arguments in the
// maker's own order.
constexpr KvwDropMakers kMakers = {
    /* link   */ [](IMObject* d, const GPOINT3D& p, const KvwLinkData& l) -> IMObject* { GPOINT2D at{p.x, p.y}; return MakeXLinkFromUrl(d, &at, l.title, l.url, l.fileName, l.sourceUrl, l.image, l.imageSource); },
    /* image  */ [](IMObject* d, const GPOINT3D& p, IStr* f, IStr* src, IImage* img) -> IMObject* { return MakeImageObjFromFile(d, &p, img, f, src); },
    /* text   */ [](IMObject* d, const GPOINT3D& p, IStr* url, IStr* text) -> IMObject* { return MakePTextFromText(d, GPOINT2D{p.x, p.y}, url, text); },
    /* folder */ [](IMObject* d, const GPOINT2D& p, const GSIZE2& s) -> IMObject* { return MakeFolderShape(d, &p, &s); },
};

} // namespace

const KvwDropMakers& KvwDropMakerTable()
{
    return kMakers;
}
