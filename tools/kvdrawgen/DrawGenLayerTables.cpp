// The layer, grid and line-style tables of a drawing, field by field in the
// layout of each file version: entries inside the table record below 40,
// records of their own after it from 40; the oldest files (below 25) in
// their own numbering and forms.
#include <algorithm>
#include <string>

#include "DrawGen.h"

namespace kvdrawgen {

namespace {

// Sub-codes given to g.Table. From 25 the table records use 4, 2 and 7. From 40 each entry is also
// its own record, under 129, 145, 131 or 132.
constexpr uint32_t kLayerSub = 4;
constexpr uint32_t kLayerEntrySub = 129;
constexpr uint32_t kGridSub = 2;
constexpr uint32_t kRectGridSub = 145;
constexpr uint32_t kLStyleSub = 7;
constexpr uint32_t kPatternSub = 131;
constexpr uint32_t kSegmentsSub = 132;
// The oldest files number these tables apart: layers 3, grids 4, line styles 6.
constexpr uint32_t kOldLayerSub = 3;
constexpr uint32_t kOldGridSub = 4;
constexpr uint32_t kOldLStyleSub = 6;
// Written as the first byte of the grid table record from version 25 on.
constexpr uint32_t kGridRevision = 4;
// Width of the zero-filled name field in a pre-25 line-style entry; the name is copied to its
// start and the rest of the field stays zero.
constexpr uint32_t kOldNameField = 32;

// From 40 names go through Name16, below 40 through Name8. NameBytes must give the byte count of
// the same form, because the offsets written ahead of a name are built from it.
void RecName(LeBytes& b, uint32_t version, const std::string& s)
{
    if (version >= 40)
        Name16(b, s);
    else
        Name8(b, s);
}

uint32_t NameBytes(uint32_t version, const std::string& s)
{
    // Counts the name plus one terminating unit, at two bytes per unit from 40 and one below:
    // "MERGE" gives 12 from 40 and 6 below.
    return static_cast<uint32_t>(version >= 40 ? 2 * (s.size() + 1) : s.size() + 1);
}

// An entry inside its table's record below 40: its u32 length, then the body.
std::vector<uint8_t> Nested(const std::vector<uint8_t>& body)
{
    // The length counts its own four bytes, so a 10-byte body becomes a 14-byte entry with 14 in
    // front.
    LeBytes e;
    e.U32(static_cast<uint32_t>(body.size()) + 4);
    e.Raw(body);
    return e.bytes;
}

// A layer body from 25 (below 25 its own form): number, layer byte twice,
// flags, the name (and from 40 two empty texts).
std::vector<uint8_t> LayerBody(uint32_t version, const Layer& l)
{
    LeBytes b;
    b.U16(l.number);
    // Below 25 the body is the number, the flags as a u16, two zero bytes, then the name through
    // Name8.
    if (version < 25) {
        b.U16(l.flags);
        b.Zeros(2);
        Name8(b, l.name);
        return b.bytes;
    }
    b.U8(l.layerByte);
    b.U8(l.layerByte);
    b.U32(l.flags);
    RecName(b, version, l.name);
    if (version >= 40) {
        b.U16(0);
        b.U16(0);
    }
    return b.bytes;
}

// A rectangular grid body from 25 (below 25 its own form).
std::vector<uint8_t> RectGridBody(uint32_t version, const RectGrid& g)
{
    LeBytes b;
    // Below 25 origin and delta are narrowed to f32, and nsnap and square are u16 words; from 25
    // they are f64 and u32.
    if (version < 25) {
        b.Zeros(2);
        Name8(b, g.name);
        b.Zeros(1);
        for (double v : g.origin)
            b.F32(static_cast<float>(v));
        for (double v : g.delta)
            b.F32(static_cast<float>(v));
        b.U16(g.nsnap);
        b.U16(g.square ? 1 : 0);
        return b.bytes;
    }
    b.U32(0);
    // Flag bits are 1 for square, 4 when autocolor is off and 0x80 for protect. A square grid with
    // autocolor and no protection writes 1; the same grid without autocolor writes 5.
    b.U32((g.square ? 1u : 0u) | (g.autocolor ? 0u : 4u) | (g.protect ? 0x80u : 0u));
    // The value is 13 plus the name's bytes, cut to one byte. Name "G" gives 15 at version 30 and
    // 17 at 40; a name of 243 bytes or more wraps around.
    b.U8((13 + NameBytes(version, g.name)) % 256);
    RecName(b, version, g.name);
    for (double v : g.origin)
        b.F64(v);
    for (double v : g.delta)
        b.F64(v);
    b.U32(g.nsnap);
    // From 40 the body adds nmajor, a zero word and the two colours.
    if (version >= 40) {
        b.U32(g.nmajor);
        b.U32(0);
        b.U32(g.color);
        b.U32(g.mcolor);
    }
    return b.bytes;
}

// A line-style body from 25: index, kind, flags, the name's end, the name,
// then the kind's fields. Below 25 only segment-length styles, in their own form.
std::vector<uint8_t> LStyleBody(uint32_t version, const LineStyle& s)
{
    LeBytes b;
    // Below 25 the entry is the index, four zero bytes, scale, the segment count, a zero word, the
    // 32-byte name field and then the lengths. LStyleTable passes only styles that have lengths.
    if (version < 25) {
        b.U16(s.index);
        b.Zeros(4);
        b.F32(s.scale);
        b.U16(static_cast<uint32_t>(s.lengths.size()));
        b.U16(0);
        std::vector<uint8_t> field(kOldNameField, 0);
        std::copy(s.name.begin(), s.name.end(), field.begin());
        b.Raw(field);
        for (float v : s.lengths)
            b.F32(v);
        return b.bytes;
    }
    // A style without segment lengths is written as a bit pattern (kind 0), any other as segments
    // (kind 1). LStyleTable chooses the record's sub-code by the same test.
    const bool pattern = s.lengths.empty();
    b.U16(s.index);
    b.U8(pattern ? 0 : 1);
    b.U8(s.flags);
    // The name end is 9 plus the name bytes: "DASH" gives 14 at version 30 and 19 at 40.
    b.U8(9 + NameBytes(version, s.name));
    RecName(b, version, s.name);
    if (pattern) {
        b.U8(s.repeats);
        b.U8(s.validBits);
        b.U32(s.pattern);
        b.F32(s.scale);
        b.U32(0);
        b.U32(0);
        return b.bytes;
    }
    b.U16(static_cast<uint32_t>(s.lengths.size()));
    b.U16(0);
    b.F32(s.scale);
    // From 47 a zero word and a zero f32 come between the scale and the lengths.
    if (version >= 47) {
        b.U32(0);
        b.F32(0);
    }
    for (float v : s.lengths)
        b.F32(v);
    return b.bytes;
}

} // namespace

const std::vector<Layer>& DefaultLayers()
{
    // The list is built once, on the first call, and the returned reference stays valid for the
    // whole run.
    static const std::vector<Layer> layers = {{"MERGE", 0, 0, 0x08}, {"STANDARD", 1, 0, 0x08}};
    return layers;
}

void LayerTable(DrawingGen& g, uint32_t version, uint32_t firstId, const std::vector<Layer>& layers, uint32_t current)
{
    LeBytes body;
    // Next free layer number: 256 for two layers or fewer, plus one per extra layer, so five
    // layers give 259.
    const uint32_t next = 256 + static_cast<uint32_t>(layers.size() > 2 ? layers.size() - 2 : 0);
    if (version >= 40) {
        body.U8(0);
        body.U16(next);
        // From 40 the current layer is named by the record id of its entry, which the loop below
        // hands out as firstId + 1 + index.
        body.U16(firstId + 1 + current);
        g.Table(kLayerSub, firstId, body.bytes);
        // Entry records go between Open and Close, with ids counting up from firstId + 1 in list
        // order.
        g.Open();
        for (size_t i = 0; i < layers.size(); ++i)
            g.Table(kLayerEntrySub, firstId + 1 + static_cast<uint32_t>(i), LayerBody(version, layers[i]));
        g.Close();
        return;
    }
    std::vector<std::vector<uint8_t>> entries;
    for (const Layer& l : layers)
        entries.push_back(Nested(LayerBody(version, l)));
    if (version >= 25) {
        // Offset of the current layer's entry: the 9 header bytes written below, plus 6 ahead of
        // them, plus the size of each entry before it. With current 1 and a 14-byte first entry
        // the offset is 29. If current is past the list, the loop stops at the end and layer
        // number 0 is written.
        uint32_t at = 6 + 9;
        for (uint32_t i = 0; i < current && i < entries.size(); ++i)
            at += static_cast<uint32_t>(entries[i].size());
        body.U8(0);
        body.U16(next);
        body.U16(current < layers.size() ? layers[current].number : 0);
        body.U32(at);
    } else {
        body.U16(0);
        body.U16(next);
    }
    for (const auto& e : entries)
        body.Raw(e);
    // A zero length word ends the nested entries.
    body.U32(0);
    g.Table(version >= 25 ? kLayerSub : kOldLayerSub, firstId, body.bytes);
}

void GridTable(DrawingGen& g, uint32_t version, uint32_t firstId, const std::vector<RectGrid>& grids)
{
    LeBytes body;
    if (version >= 40) {
        body.U8(kGridRevision);
        // The record links to its entries only through the id of the first, firstId + 1.
        body.U32(firstId + 1);
        g.Table(kGridSub, firstId, body.bytes);
        g.Open();
        for (size_t i = 0; i < grids.size(); ++i)
            g.Table(kRectGridSub, firstId + 1 + static_cast<uint32_t>(i), RectGridBody(version, grids[i]));
        g.Close();
        return;
    }
    if (version >= 25) {
        body.U8(kGridRevision);
        // Entries begin at 11, which is the 5 header bytes plus 6.
        body.U32(6 + 5);
    } else {
        // 16 bytes after the type and sub-code, six of them in the frame.
        body.Zeros(10);
        body.U32(22 + 4);
    }
    for (const RectGrid& grid : grids)
        body.Raw(Nested(RectGridBody(version, grid)));
    body.U32(0);
    g.Table(version >= 25 ? kGridSub : kOldGridSub, firstId, body.bytes);
}

void LStyleTable(DrawingGen& g, uint32_t version, uint32_t firstId, const std::vector<LineStyle>& styles, float scale)
{
    LeBytes body;
    uint32_t next = 0;
    // Next free index is one past the highest index, not the count: indices 0, 3 and 1 give 4, and
    // an empty list gives 0.
    for (const LineStyle& s : styles)
        next = std::max(next, s.index + 1);
    if (version >= 40) {
        body.U8(0);
        body.U16(next);
        body.U16(firstId + 1);
        body.F32(scale);
        g.Table(kLStyleSub, firstId, body.bytes);
        g.Open();
        for (size_t i = 0; i < styles.size(); ++i)
            g.Table(styles[i].lengths.empty() ? kPatternSub : kSegmentsSub, firstId + 1 + static_cast<uint32_t>(i),
                LStyleBody(version, styles[i]));
        g.Close();
        return;
    }
    if (version >= 25) {
        body.U8(0);
        body.U16(next);
        // From 25 to 39 the header names the first style's index, and entries begin at 19, which
        // is the 13 header bytes plus 6.
        body.U16(styles.empty() ? 0 : styles[0].index);
        body.U32(6 + 13);
        body.F32(scale);
    } else {
        body.U16(0);
        body.U16(next);
        body.Zeros(2);
    }
    for (const LineStyle& s : styles)
        if (version >= 25 || !s.lengths.empty())
            body.Raw(Nested(LStyleBody(version, s)));
    body.U32(0);
    g.Table(version >= 25 ? kLStyleSub : kOldLStyleSub, firstId, body.bytes);
}

} // namespace kvdrawgen
