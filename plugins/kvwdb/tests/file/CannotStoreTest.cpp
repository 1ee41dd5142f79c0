// An object no record can hold refuses the whole save: a path of more
// nodes than a record's 16-bit count stores is found before the undo
// history is purged, no file is written, the old file, the modified flag and
// the undo steps stay, and the alert names the object and the limit. A
// drawing of the same objects within the limit saves and reopens with them.
#include <gtest/gtest.h>

#include <DrawGen.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "entities/polys/CKvwPath2.h"
#include "entities/polys/CKvwPoly2.h"
#include "entities/splines/CKvwSPoly2.h"
#include "entities/splines/CKvwSPoly3.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes StoredBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void StoreBytes(const std::string& path, const Bytes& b)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::u16string Wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// The node lists of a list's objects and of everything nested in them (a
// drawing read is placed on its COMMON sheet), in the drawing's order, with
// each object's kind.
void CollectNodeLists(IMObject* list, std::vector<std::pair<uint32_t, uint32_t>>* out)
{
    auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
    for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
         o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
        if (auto* nodes = static_cast<IArray*>(o->Msg(MSG_EntGetGeom, MsgParm(4))))
            out->emplace_back(MsgU32(o->Msg(MSG_DbOType, nullptr)), nodes->ArrayCount());
        CollectNodeLists(o, out);
    }
}

class CannotStore : public KvwDocFixture {
protected:
    void SetUp() override
    {
        withUndo = true;
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        char pattern[] = "/tmp/kvcannotstoreXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    // A path of n nodes along a line, made as a command makes it.
    IMObject* Path(uint32_t n)
    {
        IMObject* path = MakeKvwPath2(doc, Entities());
        static_cast<IDbObject*>(path)->DbSetUndoable(true);
        IArray* list = MakeArray(sizeof(GPOINT2D), 128, 8);
        for (uint32_t i = 0; i < n; ++i) {
            GPOINT2D p{double(i), double(i % 7)};
            list->ArrayAppend(&p, 1);
        }
        EXPECT_TRUE(MDMObjSetData(path, u"nodelist2", &list, MDT_PTS2));
        return path;
    }
    IDbObject* Line()
    {
        auto* line = new KvwLine(doc, Entities());
        line->DbSetUndoable(true);
        return line;
    }
    std::string dir;
};

} // namespace

TEST_F(CannotStore, APathOfFortyThousandNodesRefusesTheSaveAndKeepsEverything)
{
    ASSERT_NE(undo, nullptr);
    const std::string target = dir + "/plan.kvdwg";
    const Bytes old{'O', 'R', 'B', 'K', 49, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    StoreBytes(target, old);
    // Step 1 makes the path and a line, step 2 erases the line, and UNDO
    // takes step 2 back: REDO can bring it again while the history stays.
    undo->DbMLMarkUndo();
    IMObject* path = Path(40000);
    IDbObject* line = Line();
    undo->DbMLMarkUndo();
    line->DbErase(true);
    undo->DbMLUndo();
    ASSERT_FALSE(line->DbIsErased());
    doc->Msg(MSG_DocSetModified, nullptr);
    const uint32_t opBefore = undo->DbMLOpNow();

    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        IMObject* refused = nullptr;
        EXPECT_EQ(BuildDrawingImage(doc, version, &refused), nullptr);
        EXPECT_EQ(refused, path);
        EXPECT_FALSE(WriteDrawingFile(doc, Wide(target).c_str(), version));
    }
    EXPECT_EQ(StoredBytes(target), old);
    EXPECT_FALSE(::access((dir + "/plan.$$$").c_str(), F_OK) == 0);
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(undo->DbMLOpNow(), opBefore);
    undo->DbMLRedo();
    EXPECT_TRUE(line->DbIsErased());

    // The alert says what the object is, which one, and the limit.
    const std::u16string text = KvwCannotStoreText(path, 49);
    const auto* name = static_cast<const char16_t*>(path->Msg(MSG_EntTypeName, nullptr));
    if (name) {
        EXPECT_NE(text.find(name), std::u16string::npos);
    }
    const std::string id = std::to_string(MsgU32(path->Msg(MSG_DbId, nullptr)));
    EXPECT_NE(text.find(Wide(id)), std::u16string::npos);
    EXPECT_NE(text.find(u"32767"), std::u16string::npos);
}

// The same objects within the limit: the save goes through, the purge runs,
// and the drawing reopens with the path and polygon whole.
TEST_F(CannotStore, WithinTheLimitTheSameDrawingSavesAndReopens)
{
    const std::string target = dir + "/plan.kvdwg";
    IMObject* path = Path(kKvwMaxNodes);
    IMObject* poly = MakeKvwPoly2(doc, Entities());
    IArray* ring = MakeArray(sizeof(GPOINT2D), 128, 8);
    const GPOINT2D corners[] = {{0, 0}, {4, 0}, {2, 3}, {0, 0}};
    ring->ArrayAppend(corners, 4);
    ASSERT_TRUE(MDMObjSetData(poly, u"nodelist2", &ring, MDT_PTS2));
    ASSERT_TRUE(WriteDrawingFile(doc, Wide(target).c_str(), 49));
    const Bytes saved = StoredBytes(target);
    ASSERT_FALSE(saved.empty());

    auto* again = new CKvwFile();
    auto* header = new KvwHeaderDouble(again);
    again->DocSetIBlock(IBLOCK_HEADER, header);
    ASSERT_TRUE(ReadDrawingImage(again, saved.data(), saved.size()));
    std::vector<std::pair<uint32_t, uint32_t>> got;
    CollectNodeLists(again->DocGetEntList(), &got);
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>>{{0x60003, kKvwMaxNodes}, {0x60004, 4}}));
    EXPECT_EQ(MsgI32(path->Msg(MSG_DocRecSize, MsgParm(49))), int32_t(2 + 16 * kKvwMaxNodes));
    again->Release();
    delete header;
}

// The oldest files store paths and polygons under one record type, told
// apart by the closed bit: the reader makes each its own class.
TEST_F(CannotStore, AnOldDrawingOpensWithItsPathAndItsPolygon)
{
    kvdrawgen::DrawingGen g(24);
    g.Object(kvdrawgen::kPath2Type, 5, kvdrawgen::Path2Body(24, {{0, 0}, {1, 1}}));
    g.FilledObject(kvdrawgen::Poly2Type(24), 6, kvdrawgen::Poly2Body(24, {{0, 0}, {4, 0}, {2, 3}}), kvdrawgen::CurvesFill(24));
    const Bytes file = g.File();
    ASSERT_TRUE(ReadDrawingImage(doc, file.data(), file.size()));
    std::vector<std::pair<uint32_t, uint32_t>> got;   // kind, nodes
    CollectNodeLists(Entities(), &got);
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>>{{0x60003, 2}, {0x60004, 4}}));
}

// The node count of the first object of the kind in a list or nested in it,
// asked through its node list; -1 when there is none.
static int64_t SplinePolygonNodes(IMObject* list, uint32_t kind)
{
    auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
    for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
         o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
        if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == kind) {
            const uint32_t get = kind == 0x6001B ? MSG_EntGetNodes2 : MSG_EntGetNodes3;
            auto* nodes = static_cast<IArray*>(o->Msg(get, nullptr));
            return nodes ? int64_t(nodes->ArrayCount()) : -1;
        }
        if (int64_t n = SplinePolygonNodes(o, kind); n >= 0)
            return n;
    }
    return -1;
}

// A spline polygon's count is a signed 16-bit number: one node more than it
// holds refuses the save and leaves the old file; at the limit the drawing
// saves and reopens with every node.
TEST_F(CannotStore, SplinePolygonsBeyondTheCountRefuseTheSave)
{
    struct Case {
        uint32_t kind;
        uint32_t nodes;
        bool saves;
    };
    const Case cases[] = {{0x6001B, 32767, true}, {0x6001B, 32768, false}, {0x6002A, 32767, true},
        {0x6002A, 32768, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.kind << std::dec << " " << c.nodes);
        auto* d = new CKvwFile();
        auto* h = new KvwHeaderDouble(d);
        d->DocSetIBlock(IBLOCK_HEADER, h);
        IMObject* poly = nullptr;
        if (c.kind == 0x6001B) {
            poly = MakeKvwSPoly2(d, d->DocGetEntList());
            ObjRef<IArray> list(MakeArray(sizeof(GPOINT2D), 128, 8));
            for (uint32_t i = 0; i < c.nodes; ++i) {
                GPOINT2D p{double(i), double(i % 5)};
                list->ArrayAppend(&p, 1);
            }
            MSGS_EntSetNodes set{0, list.Get()};
            ASSERT_NE(poly->Msg(MSG_EntSetNodes2, &set), nullptr);
        } else {
            poly = new CKvwSPoly3(d, d->DocGetEntList());
            ObjRef<IArray> list(MakeArray(sizeof(GPOINT3D), 128, 8));
            for (uint32_t i = 0; i < c.nodes; ++i) {
                GPOINT3D p{double(i), double(i % 5), 1};
                list->ArrayAppend(&p, 1);
            }
            MSGS_EntSetNodes set{0, list.Get()};
            ASSERT_NE(poly->Msg(MSG_EntSetNodes3, &set), nullptr);
        }
        const std::string target = dir + "/spoly.kvdwg";
        const Bytes old{'O', 'L', 'D', 0};
        StoreBytes(target, old);
        EXPECT_EQ(WriteDrawingFile(d, Wide(target).c_str(), 49), c.saves);
        if (!c.saves) {
            IMObject* refused = nullptr;
            EXPECT_EQ(BuildDrawingImage(d, 49, &refused), nullptr);
            EXPECT_EQ(refused, poly);
            EXPECT_EQ(StoredBytes(target), old);
        } else {
            const Bytes saved = StoredBytes(target);
            auto* again = new CKvwFile();
            auto* againHeader = new KvwHeaderDouble(again);
            again->DocSetIBlock(IBLOCK_HEADER, againHeader);
            EXPECT_TRUE(ReadDrawingImage(again, saved.data(), saved.size()));
            EXPECT_EQ(SplinePolygonNodes(again->DocGetEntList(), c.kind), int64_t(c.nodes));
            again->Release();
            delete againHeader;
        }
        d->Release();
        delete h;
    }
}
