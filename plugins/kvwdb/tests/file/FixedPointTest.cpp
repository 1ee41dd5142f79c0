// Hostile drawings made here, each small, read, written and read again: the
// image written the second time is the one written the first (the check the
// container fuzz target makes). A drawing also keeps its id index within
// what a file of its size can number, and the writer refuses the versions
// whose layouts it does not write.

#include <gtest/gtest.h>

#include <DrawGen.h>

#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "RoundTripCheck.h"
#include "base/CommonFields.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::LeBytes;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPaletteType = 224;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A tool palette of version 49 at the origin and of the size given, its
// label "Tools" shown.
Bytes Palette(double width, double height, double depth)
{
    DrawingGen g(49);
    g.Table(0, 0, kvdrawgen::HeaderBody(49, {}));
    LeBytes b;
    b.U16(0);
    b.U32(0xFF000000);
    for (double v : {0.0, 10.0, 0.0, width, height, depth, 0.2, 0.1, 0.1, 0.05})
        b.F64(v);
    b.U32(0);
    b.U8(0);
    kvdrawgen::Name16(b, "Tools");
    b.U16(1);
    b.U8(1);
    g.Object(kPaletteType, 100, b.bytes);
    return g.File();
}

// A version-25 drawing whose layer table holds layers other than "MERGE"
// and "STANDARD", with a line on the first.
Bytes LayersWithoutDefaults()
{
    DrawingGen g(25);
    g.Table(0, 0, kvdrawgen::HeaderBody(25, {}));
    kvdrawgen::LayerTable(g, 25, 40, {{"WALLS", 5, 0, 0}, {"DOORS", 6, 0, 0}}, 0);
    g.Object(kvdrawgen::kLine2Type, 100, kvdrawgen::Line2Body(25, 0, 0, 1, 1));
    return g.File();
}

class FixedPoint : public KvwDocFixture {};

} // namespace

TEST_F(FixedPoint, HostileDrawingsWriteTheSameBytesAfterReadingBack)
{
    struct Row {
        const char* what;
        Bytes file;
    };
    const Row rows[] = {
        {"a tool palette of infinite depth", Palette(5, 3, kInf)},
        {"a tool palette of infinite width", Palette(kInf, 3, 0)},
        {"a tool palette whose size runs back from its origin", Palette(-5, -3, -1)},
        {"a tool palette whose corners add up past the largest number", Palette(1.5e308, 3, 0)},
        {"a version-25 layer table without MERGE and STANDARD", LayersWithoutDefaults()},
        {"objects nested 63 levels", kvdrawgen::DeepDrawing(63)},
        {"objects nested 64 levels", kvdrawgen::DeepDrawing(64)},
        {"objects nested 65 levels", kvdrawgen::DeepDrawing(65)},
        {"objects nested 70 levels", kvdrawgen::DeepDrawing(70)},
        {"a chain of ids each 65,536 past the last", kvdrawgen::IdChainDrawing(259, 65536)},
        {"symbols whose references double at every level", kvdrawgen::SymbolBombDrawing(40)},
        {"circles filled with a symbol fill of step 1e-3", kvdrawgen::SymbolFilledCircles(50, 1e-3)},
        {"circles filled with a hatch of spacing 1e-30", kvdrawgen::HatchedCircles(50, 1e-30f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(kvwroundtrip::Fault(row.file.data(), row.file.size()), "");
    }
}

// A drawing read back from version 25 keeps one "MERGE" and one "STANDARD",
// however often it is saved.
TEST_F(FixedPoint, ALayerTableGainsTheDefaultLayersOnce)
{
    Bytes image = LayersWithoutDefaults();
    for (int save = 0; save < 3; ++save) {
        auto* doc = new KvwCommonSheetFile();
        ASSERT_TRUE(ReadDrawingImage(doc, image.data(), image.size()));
        std::vector<std::u16string> names;
        auto* table = static_cast<IMObject*>(doc->DocGetIBlock(IBLOCK_LAYERS));
        ASSERT_NE(table, nullptr);
        auto* end = static_cast<IMObject*>(table->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(table->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
            if (auto* name = static_cast<const char16_t*>(c->Msg(MSG_LayerGetName, nullptr)))
                names.emplace_back(name);
        EXPECT_EQ(names, (std::vector<std::u16string>{u"MERGE", u"STANDARD", u"WALLS", u"DOORS"})) << "save " << save;
        image = kvwroundtrip::Bytes(BuildDrawingImage(doc, 25));
        doc->Release();
        ASSERT_FALSE(image.empty());
    }
}

// However the leaps chain, the ids a drawing keeps lie within those a file
// of its size could number, and so does its next id.
TEST_F(FixedPoint, AChainOfIdLeapsKeepsTheIndexToTheFilesSize)
{
    const Bytes file = kvdrawgen::IdChainDrawing(259, 65536);
    auto* doc = new KvwCommonSheetFile();
    ASSERT_TRUE(ReadDrawingImage(doc, file.data(), file.size()));
    const uint64_t next = MsgU32(doc->Msg(MSG_DocRaiseNextId, MsgParm(0)));
    EXPECT_LE(next, 2 * kKvwMaxIdLeap + file.size());
    doc->Release();
}

// Only versions 25 and 49 are saved: the layouts of the versions between
// differ from both, and a file saved in one of them would lose objects. A
// refused save writes nothing and purges no undo history.
TEST_F(FixedPoint, TheSaveRefusesVersionsItDoesNotLayOut)
{
    const Bytes file = kvdrawgen::LinesDrawing(49, 2);
    auto* doc = new KvwCommonSheetFile();
    ASSERT_TRUE(ReadDrawingImage(doc, file.data(), file.size()));
    KvwRecorder master;
    pgp[hDbMasterList] = &master;
    const std::string path = testing::TempDir() + "fixed-point-version.kvdwg";
    const std::u16string name(path.begin(), path.end());
    for (uint32_t version : {24u, 26u, 40u, 41u, 44u, 47u, 48u, 50u}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(KvwWritesVersion(version));
        EXPECT_FALSE(WriteDrawingFile(doc, name.c_str(), version));
        EXPECT_NE(access(path.c_str(), F_OK), 0);
    }
    EXPECT_EQ(master.Count(MSG_DbMLPurge), 0);
    pgp[hDbMasterList] = nullptr;
    EXPECT_TRUE(KvwWritesVersion(25));
    EXPECT_TRUE(KvwWritesVersion(49));
    doc->Release();
}

// A single-line text naming font 7 in a version-49 drawing with no font
// table: it takes the font the reader makes with the default tables, so the
// image it writes reads back to itself (its font field wrote 0 and read back
// as the current font before).
TEST_F(FixedPoint, ATextWithoutAFontTableSettlesInVersion49)
{
    DrawingGen g(49);
    g.Table(0, 0, kvdrawgen::HeaderBody(49, {}));
    g.Object(kvdrawgen::kText2Type, 100, kvdrawgen::Text2Body(49, 1, 2, {.font = 7}, "Kitchen"));
    const Bytes file = g.File();
    auto* doc = new KvwCommonSheetFile();
    ASSERT_TRUE(ReadDrawingImage(doc, file.data(), file.size()));
    const Bytes first = kvwroundtrip::Bytes(BuildDrawingImage(doc, 49));
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    ASSERT_FALSE(first.empty());
    const Bytes second = kvwroundtrip::ReadAndWrite(first, 49);
    EXPECT_EQ(second, first);
    EXPECT_EQ(kvwroundtrip::ReadAndWrite(second, 49), second);
}
