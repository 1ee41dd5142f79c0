// Layer, grid and line-style tables as kvdrawgen writes them in every
// generation (the oldest, below version 25, in its own forms), read into a
// drawing, and the drawing written again and read back the same.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "tables/CKvwGrid0.h"
#include "tables/CKvwLStyle0.h"
#include "tables/CKvwLStyle1.h"
#include "tables/CKvwLayer.h"

namespace {

// What a drawing shows of its three tables.
struct DrawnSeen {
    // The layer, number and hiddenLocked vectors run in step, one element per layer in table
    // order.
    std::vector<std::u16string> layers;
    std::vector<uint32_t> layerNumbers;
    std::vector<uint32_t> hiddenLocked;   // per layer: hidden | locked << 1
    std::u16string curLayer;
    std::vector<std::u16string> grids;
    // Taken from the last rectangular grid met; the zero start values stay when there is none.
    double gridX = 0, gridY = 0;
    std::vector<std::u16string> styles;
    // Holds only segment-length styles, so it can be shorter than styles.
    std::vector<std::vector<float>> lengths;   // per segment-length style
    // The defaulted comparison lets a whole table view be compared at once with EXPECT_EQ.
    bool operator==(const DrawnSeen&) const = default;
};

// Keeps only the low byte of each UTF-16 unit. That is enough for the ASCII names these tests
// print.
std::string Narrow(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

// Googletest calls this to print a DrawnSeen on a failure. It indexes layerNumbers and
// hiddenLocked by the layers' positions.
void PrintTo(const DrawnSeen& s, std::ostream* os)
{
    *os << "layers";
    for (size_t i = 0; i < s.layers.size(); ++i)
        *os << " " << Narrow(s.layers[i]) << "#" << s.layerNumbers[i] << "/" << s.hiddenLocked[i];
    *os << "; current " << Narrow(s.curLayer) << "; grids";
    for (const auto& g : s.grids)
        *os << " " << Narrow(g);
    *os << " " << s.gridX << "x" << s.gridY << "; styles";
    for (const auto& n : s.styles)
        *os << " " << Narrow(n);
    for (const auto& l : s.lengths) {
        *os << " {";
        for (float v : l)
            *os << v << " ";
        *os << "}";
    }
}

// Copies the style's segment lengths out of its array so they can be compared by value.
std::vector<float> LengthsOf(CKvwLStyle1* s)
{
    IArray* a = s->Rec().lengths;
    auto* v = static_cast<const float*>(a->ArrayData());
    return std::vector<float>(v, v + a->ArrayCount());
}

// A rectangular grid spaced 0.5 by 0.25, the values Look is expected to report as gridX and gridY.
const kvdrawgen::RectGrid kDrawnGrid{"Grid", {0, 0, 0}, {0.5, 0.25, 1.0}, 2, 5, 0xFF808080, 0xFF404040, false, false, false};

} // namespace

class DrawnTablesTest : public TablesFixture {
protected:
    // Reads the three tables back through the drawing's own messages and records the names, the
    // numbers and flags, the current layer, the grid spacing and the segment lengths.
    DrawnSeen Look(CKvwFile* d)
    {
        DrawnSeen s;
        for (IMObject* e : Entries(static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_LAYERS)))) {
            auto* rec = static_cast<const LAYERREC*>(e->Msg(MSG_LayerGetRec, nullptr));
            s.layers.push_back(NameOf(e));
            s.layerNumbers.push_back(rec->number);
            // Packs the two layer flags into one number; WALLS, written with 0x03, is expected to
            // read back as 3.
            s.hiddenLocked.push_back(rec->hidden | rec->locked << 1);
        }
        s.curLayer = NameOf(static_cast<IMObject*>(d->Msg(MSG_LayerGetCur, nullptr)));
        for (IMObject* e : Entries(static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_GRIDS)))) {
            s.grids.push_back(NameOf(e));
            if (auto* rect = dynamic_cast<CKvwGrid0*>(e)) {
                s.gridX = rect->Spacing().x;
                s.gridY = rect->Spacing().y;
            }
        }
        for (IMObject* e : Entries(static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_LSTYLES)))) {
            s.styles.push_back(NameOf(e));
            if (auto* seg = dynamic_cast<CKvwLStyle1*>(e))
                s.lengths.push_back(LengthsOf(seg));
        }
        return s;
    }
    // Writes the three tables in the given version, numbered 100, 200 and 300. The layers are the
    // defaults plus WALLS (number 256, flags 0x03). Index 1 is passed to LayerTable, and STANDARD
    // is the current layer expected.
    std::vector<uint8_t> Drawn(uint32_t version)
    {
        kvdrawgen::DrawingGen g(version);
        std::vector<kvdrawgen::Layer> layers = kvdrawgen::DefaultLayers();
        layers.push_back({"WALLS", 256, 0, 0x03});
        kvdrawgen::LayerTable(g, version, 100, layers, 1);
        kvdrawgen::GridTable(g, version, 200, {kDrawnGrid});
        std::vector<kvdrawgen::LineStyle> styles;
        // From version 25 the Solid and No Outline styles are written first, and Dash dot is
        // written with kind 3. Below 25 only Dash dot is written, with kind 2.
        if (version >= 25) {
            styles.push_back({"Solid", 0, 3, 1.0f, 1, 32, 0xFFFFFFFF, {}});
            styles.push_back({"No Outline", 1, 3, 1.0f, 1, 32, 0, {}});
        }
        styles.push_back({"Dash dot", version >= 25 ? 3u : 2u, 0, 1.0f, 1, 32, 0, {0.5f, 0.25f, 0.1f, 0.25f}});
        kvdrawgen::LStyleTable(g, version, 300, styles, 1.0f);
        return g.File();
    }
};

TEST_F(DrawnTablesTest, EveryGenerationReadsTheThreeTablesAndWritesThemBack)
{
    const std::vector<float> dashDot{0.5f, 0.25f, 0.1f, 0.25f};
    DrawnSeen want;
    want.layers = {u"MERGE", u"STANDARD", u"WALLS"};
    want.layerNumbers = {0, 1, 256};
    want.hiddenLocked = {0, 0, 3};
    want.curLayer = u"STANDARD";
    want.grids = {u"Grid"};
    want.gridX = 0.5;
    want.gridY = 0.25;
    want.styles = {u"Solid", u"No Outline", u"Dash dot"};
    want.lengths = {dashDot};
    // These versions fall on both sides of the 25 and 40 boundaries.
    for (uint32_t version : {21u, 24u, 25u, 39u, 40u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = ReadInto(Drawn(version));
        DrawnSeen seen = Look(d);
        DrawnSeen expect = want;
        // The oldest files keep only segment-length styles; the two defaults
        // are gained after them.
        if (version < 25)
            expect.styles = {u"Dash dot", u"Solid", u"No Outline"};
        EXPECT_EQ(seen, expect);
        // Each drawing is written again at 25 and at 49 and must read back with the same view,
        // including the order of the oldest files.
        for (uint32_t out : {25u, 49u}) {
            SCOPED_TRACE(out);
            CKvwFile* back = ReadInto(Write(d, out));
            EXPECT_EQ(Look(back), expect);
        }
    }
}
