/*
 * Turns a metadata type code into its source name by a binary search over a constant table sorted
 * by code. The codes are sparse, with nothing between 7 and 10 or between 67 and 200, so a code in
 * a gap, past the last entry or simply not listed yields "*Unknown*" rather than a neighbour's
 * name.
 */
#include "dialogs/EntDataNames.h"

#include <algorithm>
#include <iterator>

namespace {

struct EntDataEntry {
    uint32_t type;
    const char16_t* name;
};

// In ascending code order.
constexpr EntDataEntry kEntDataNames[] = {
    {0, u"ENTDATA_INVALID"},   {1, u"ENTDATA_ENTSTART"}, {2, u"ENTDATA_ENTID"},     {3, u"ENTDATA_ENTTYPE"},
    {4, u"ENTDATA_ENTEND"},    {5, u"ENTDATA_SLSTART"},  {6, u"ENTDATA_SLEND"},     {7, u"ENTDATA_NONE"},
    {10, u"ENTDATA_BOOL"},     {11, u"ENTDATA_CHAR"},    {12, u"ENTDATA_UCHAR"},    {13, u"ENTDATA_SHORT"},
    {14, u"ENTDATA_USHORT"},   {15, u"ENTDATA_INT"},     {16, u"ENTDATA_UINT"},     {17, u"ENTDATA_INT64"},
    {18, u"ENTDATA_UINT64"},   {19, u"ENTDATA_ENUM"},    {20, u"ENTDATA_IPADR"},    {21, u"ENTDATA_HEX"},
    {22, u"ENTDATA_TIME"},     {30, u"ENTDATA_FLOAT"},   {31, u"ENTDATA_DBL"},      {32, u"ENTDATA_BRNG"},
    {33, u"ENTDATA_AWID"},     {34, u"ENTDATA_DIST"},    {40, u"ENTDATA_GPOINT2D"}, {41, u"ENTDATA_GPOINT3D"},
    {42, u"ENTDATA_GSIZE2"},   {43, u"ENTDATA_GSIZE3"},  {50, u"ENTDATA_STG"},      {51, u"ENTDATA_FNAME"},
    {52, u"ENTDATA_TMATD"},    {53, u"ENTDATA_QROT"},    {54, u"ENTDATA_IMAGE"},    {55, u"ENTDATA_WCHARZ"},
    {56, u"ENTDATA_URL"},      {60, u"ENTDATA_COLOR"},   {61, u"ENTDATA_LAYER"},    {62, u"ENTDATA_LSTYLE"},
    {63, u"ENTDATA_FSTYLE"},   {64, u"ENTDATA_LWEIGHT"}, {65, u"ENTDATA_LWIDTH"},   {66, u"ENTDATA_FONTID"},
    {67, u"ENTDATA_MATERIAL"}, {200, u"ENTDATA_EPROPS"}, {201, u"ENTDATA_EFPROPS"}, {202, u"ENTDATA_TSTY"},
    {203, u"ENTDATA_DSTY"},    {204, u"ENTDATA_ASTY"},   {205, u"ENTDATA_NLIST2"},  {206, u"ENTDATA_NLIST3"},
    {207, u"ENTDATA_GVIEW"},   {208, u"ENTDATA_RECT"},
};
// Catches an entry added or lost without the count being looked at; the ascending order the search
// relies on is kept by hand.
static_assert(std::size(kEntDataNames) == 54);

} // namespace

const char16_t* EntDataName(uint32_t type)
{
    // lower_bound lands on the first entry whose code is not below the one asked for: 34 finds
    // {34, ENTDATA_DIST}, while 35 lands on 40 and then fails the equality test below.
    auto it = std::lower_bound(std::begin(kEntDataNames), std::end(kEntDataNames), type,
                               [](const EntDataEntry& e, uint32_t t) { return e.type < t; });
    return it != std::end(kEntDataNames) && it->type == type ? it->name : u"*Unknown*";
}
