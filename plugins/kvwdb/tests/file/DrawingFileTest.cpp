// The drawing file container: files of every generation made by kvdrawgen
// are read, written at 25 and 49 and read back; damaged files open as far as
// they are sound or are refused.

#include <gtest/gtest.h>

#include <DrawGen.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "CommonSheetDouble.h"
#include "base/CommonFields.h"
#include "file/CKvwUnknown.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::Frame;

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kKeptType = 23;

Bytes Image(IArray* image)
{
    Bytes b;
    if (image) {
        auto* p = static_cast<const uint8_t*>(image->ArrayData());
        b.assign(p, p + image->ArrayCount());
        image->Release();
    }
    return b;
}

// The grid, layer and line-style tables and their entries, which every
// drawing has: the reader makes them after the walk when a file lacks them.
bool IsDrawingTable(uint32_t sub)
{
    return sub == 2 || sub == 4 || sub == 7 || sub == 129 || sub == 131 || sub == 132 || (sub >= 145 && sub <= 148);
}

// The tables every drawing gains when its file has none (fonts, fill
// styles, grids, layers, line styles), with the records of their entries.
bool IsDefaultTableSub(uint32_t sub)
{
    switch (sub) {
    case IBLOCK_FSTYLES:
    case IBLOCK_FONTS:
    case 130:
    case 138:
    case 139:
        return true;
    }
    return IsDrawingTable(sub);
}

// The frames of a file without the default tables, their entries and the
// sub-list records around their entries.
std::vector<Frame> FramesBesideDefaultTables(const Bytes& file, bool* expanded = nullptr)
{
    std::vector<Frame> out;
    auto frames = kvdrawgen::ListFrames(file, expanded);
    uint32_t open = 0;   // sub-lists open inside a default table's entries
    bool lastWasDefault = false;
    for (const Frame& f : frames) {
        bool subList = f.length == 5 && f.type <= 1;
        if (open > 0) {
            if (subList)
                open += f.type == 0 ? 1 : -1;
            continue;
        }
        if (subList && f.type == 0 && lastWasDefault) {
            open = 1;
            continue;
        }
        lastWasDefault = f.type == 0 && f.length > 5 && IsDefaultTableSub(f.sub);
        if (!lastWasDefault)
            out.push_back(f);
    }
    return out;
}

// The bytes of every record of the file that is an object or a kept table
// record: no sub-list records, no drawing header, no cache or index block,
// no sheet, none of the default tables.
std::vector<Bytes> ObjectRecords(const Bytes& file)
{
    std::vector<Bytes> out;
    bool expanded = false;
    auto frames = FramesBesideDefaultTables(file, &expanded);
    EXPECT_FALSE(expanded);
    for (const Frame& f : frames) {
        if (f.length <= 5 || (f.type == 0 && (f.sub == 0 || IsDrawingTable(f.sub))) || f.type == 130 || f.type == 131 ||
            f.type == 36)
            continue;
        out.emplace_back(file.begin() + static_cast<ptrdiff_t>(f.offset),
            file.begin() + static_cast<ptrdiff_t>(f.offset + f.length));
    }
    return out;
}

// Object kinds in the document's flat order, with their depth below the list.
struct Placed {
    uint32_t kind;
    uint32_t id;
    uint32_t depth;
    bool operator==(const Placed&) const = default;
};

void Collect(IMObject* list, uint32_t depth, std::vector<Placed>* out)
{
    auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
    for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
        out->push_back({MsgU32(c->Msg(MSG_DbOType, nullptr)), MsgU32(c->Msg(MSG_DbId, nullptr)), depth});
        Collect(c, depth + 1, out);
    }
}

} // namespace

class DrawingFileTest : public KvwDocFixture {
protected:
    bool Read(CKvwFile* into, const Bytes& file) { return ReadDrawingImage(into, file.data(), file.size()); }
    // The objects of the drawing, those on its COMMON sheet as if they lay
    // at the top.
    std::vector<Placed> Objects(CKvwFile* of)
    {
        std::vector<Placed> out;
        IMObject* list = of->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (c == of->CommonSheet()) {
                Collect(c, 0, &out);
                continue;
            }
            out.push_back({MsgU32(c->Msg(MSG_DbOType, nullptr)), MsgU32(c->Msg(MSG_DbId, nullptr)), 0});
            Collect(c, 1, &out);
        }
        return out;
    }
    // The tables and entries of a document other than the default tables
    // every drawing gains.
    std::vector<Placed> Tables(CKvwFile* of)
    {
        std::vector<Placed> out;
        IMObject* list = of->DocGetIBlockList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (IsDefaultTableSub(MsgU32(c->Msg(MSG_EntItemKind, nullptr))))
                continue;
            out.push_back({MsgU32(c->Msg(MSG_DbOType, nullptr)), MsgU32(c->Msg(MSG_DbId, nullptr)), 0});
            Collect(c, 1, &out);
        }
        return out;
    }
    // A second document with its own header double, or with none, so that
    // the reader makes the drawing's own header; released at the end.
    CKvwFile* Another(bool ownHeader = false)
    {
        auto* d = new KvwCommonSheetFile();
        KvwHeaderDouble* h = ownHeader ? nullptr : new KvwHeaderDouble(d);
        if (h)
            d->DocSetIBlock(IBLOCK_HEADER, h);
        m_more.push_back({d, h});
        return d;
    }
    void TearDown() override
    {
        for (auto& [d, h] : m_more) {
            d->Release();
            delete h;
        }
        KvwDocFixture::TearDown();
    }

private:
    std::vector<std::pair<CKvwFile*, KvwHeaderDouble*>> m_more;
};

TEST_F(DrawingFileTest, RecordsAreMadeAsTheirTypeAndVersionSay)
{
    struct Case {
        uint32_t version;
        bool table;
        uint32_t type;     // or the sub-code of a table record
        uint32_t kind;     // the object kind made
    };
    const Case cases[] = {
        {49, false, kKeptType, OBJKIND_UNKNOWN},
        {49, false, 300, OBJKIND_UNKNOWN},
        {40, false, kKeptType, OBJKIND_UNKNOWN},
        {25, false, kKeptType, OBJKIND_UNKNOWN},
        {24, false, kKeptType, OBJKIND_UNKNOWN},
        {21, false, kKeptType, OBJKIND_UNKNOWN},
        {49, true, 6, OBJKIND_ENTITY},
        {25, true, 6, OBJKIND_ENTITY},
        {24, true, 9, OBJKIND_ENTITY},
        {49, true, 99, OBJKIND_ENTITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.table ? " sub " : " type ") << c.type);
        CKvwFile* d = Another();
        DrawingGen g(c.version);
        if (c.table)
            g.Table(c.type, 5, {1, 2, 3});
        else
            g.Object(c.type, 5, {1, 2, 3});
        ASSERT_TRUE(Read(d, g.File()));
        auto placed = c.table ? Tables(d) : Objects(d);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].kind, c.kind);
        if (c.table) {
            auto* item = static_cast<IMObject*>(d->Msg(MSG_IndexGet, MsgParm(placed[0].id)));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(MsgU32(item->Msg(MSG_EntItemKind, nullptr)), c.type);
        }
    }
}

TEST_F(DrawingFileTest, ProxiesOfEveryGenerationAreMadeFromTheirOwnType)
{
    for (uint32_t version : {21u, 24u, 25u, 40u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = Another();
        DrawingGen g(version);
        g.XPObject(7, 0x1234, {9, 8, 7});
        ASSERT_TRUE(Read(d, g.File()));
        auto placed = Objects(d);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].kind, 0x60020u);
        ASSERT_NE(d->CommonSheet(), nullptr);
        auto* xp = static_cast<IMObject*>(d->CommonSheet()->Msg(MSG_DbFirstSL, nullptr));
        EXPECT_EQ(MsgU32(xp->Msg(MSG_EntXPGetId, nullptr)), 0x1234u);
    }
}

// Each sample keeps its structure: the kept table with its entry, the kept
// objects with the sub-list of one of them.
TEST_F(DrawingFileTest, SamplesOfEveryGenerationOpenWithTheirTree)
{
    for (uint32_t version : {21u, 23u, 24u, 25u, 30u, 39u, 40u, 43u, 44u, 45u, 47u, 48u, 49u}) {
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (compressed ? " compressed" : ""));
            CKvwFile* d = Another();
            ASSERT_TRUE(Read(d, kvdrawgen::SampleDrawing(version, compressed)));
            const std::vector<Placed> objects = {
                {OBJKIND_UNKNOWN, 100, 0},
                {0x60020, 101, 0},
                {OBJKIND_UNKNOWN, 102, 0},
                {OBJKIND_UNKNOWN, 103, 1},
                {OBJKIND_UNKNOWN, 104, 1},
                {OBJKIND_UNKNOWN, 105, 0},
            };
            auto got = Objects(d);
            ASSERT_EQ(got.size(), objects.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].kind, objects[i].kind) << i;
                EXPECT_EQ(got[i].depth, objects[i].depth) << i;
                // Below 40 the ids of a file are kept only when its header says so.
                EXPECT_EQ(got[i].id, objects[i].id) << i;
            }
            auto tables = Tables(d);
            ASSERT_EQ(tables.size(), 2u);
            EXPECT_EQ(tables[1].depth, 1u);
        }
    }
}

TEST_F(DrawingFileTest, OldFilesWithoutKeptIdsGiveNewIds)
{
    DrawingGen g(25);
    g.SetIdsKept(false);
    g.Object(kKeptType, 100, {1});
    ASSERT_TRUE(Read(doc, g.File()));
    auto got = Objects(doc);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].id, 100u);
    EXPECT_FALSE(doc->OldFile());
}

TEST_F(DrawingFileTest, TheOlderMagicReadsAndIsWrittenBackAsTheNewOne)
{
    DrawingGen g(49);
    g.SetMagic("RADO");
    g.Object(kKeptType, 100, {1, 2});
    ASSERT_TRUE(Read(doc, g.File()));
    Bytes out = Image(BuildDrawingImage(doc, 49));
    ASSERT_GE(out.size(), 16u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "ORBK");
    EXPECT_EQ(out[4], 49);
    EXPECT_EQ(out[7], 0);
}

// Written in its own generation a kept record comes back byte for byte;
// records of files before the 16-byte header are not written into one with
// it, and records of the oldest files are written nowhere.
TEST_F(DrawingFileTest, KeptRecordsSurviveWritingAsTheirGenerationAllows)
{
    for (uint32_t version : {21u, 24u, 25u, 30u, 40u, 45u, 49u}) {
        for (uint32_t out : {25u, 49u}) {
            SCOPED_TRACE(testing::Message() << version << " written as " << out);
            CKvwFile* d = Another();
            Bytes sample = kvdrawgen::SampleDrawing(version, false);
            ASSERT_TRUE(Read(d, sample));
            Bytes written = Image(BuildDrawingImage(d, out));
            ASSERT_FALSE(written.empty());
            auto frames = kvdrawgen::ListFrames(written);
            size_t covered = out >= 40 ? 16 : 128;
            for (const Frame& f : frames)
                covered += f.length;
            EXPECT_EQ(covered, written.size()) << "the image is whole records";

            // Output records that are kept objects (no proxy, no table).
            auto typeOf = [](const Bytes& r, uint32_t v) { return v >= 40 ? uint32_t(r[4] | (r[5] << 8)) : uint32_t(r[4]); };
            auto keptOnly = [&](const Bytes& file, uint32_t v) {
                std::vector<Bytes> out;
                for (const Bytes& r : ObjectRecords(file)) {
                    uint32_t type = typeOf(r, v);
                    if (type != 0 && type != 32 && !(v < 25 && type == 4))
                        out.push_back(r);
                }
                return out;
            };
            // A kept record goes out as it came into a file of its own
            // layout of the common fields, when it is long enough for them;
            // into another its body follows fresh common fields.
            std::vector<Bytes> expected;
            if (version >= 25 && !(version < 40 && out >= 40)) {
                bool same = version == out || (version < 40 && out < 40);
                size_t stored = DrawingGen(version).CommonSize();
                size_t common = DrawingGen(out).CommonSize();
                for (const Bytes& r : keptOnly(sample, version)) {
                    if (same && r.size() >= common)
                        expected.push_back(r);
                    else if (!same)
                        expected.emplace_back(r.begin() + static_cast<ptrdiff_t>(stored), r.end());
                }
            }
            if (version >= 40 && version != out) {
                std::vector<Bytes> bodies;
                for (const Bytes& r : keptOnly(written, out))
                    bodies.emplace_back(r.begin() + static_cast<ptrdiff_t>(DrawingGen(out).CommonSize()), r.end());
                EXPECT_EQ(bodies, expected);
                expected = {};
            }
            if (!(version >= 40 && version != out)) {
                EXPECT_EQ(keptOnly(written, out), expected);
            }

            // What the writer made reads back and is written again unchanged.
            // Its counter lies past every stored id, as a header's does, so
            // that the tables below 40, which take fresh ids, take none of them.
            CKvwFile* again = Another();
            static_cast<KvwHeaderDouble*>(again->DocGetIBlock(IBLOCK_HEADER))->nextId = 5000;
            ASSERT_TRUE(Read(again, written));
            Bytes rewritten = Image(BuildDrawingImage(again, out));
            EXPECT_EQ(rewritten, written);
        }
    }
}

TEST_F(DrawingFileTest, AProxyKeepsItsDataAndWritesItsIdInTheOutputsWidth)
{
    DrawingGen g(24);
    g.XPObject(7, 0x4321, {1, 2, 3, 4, 5});
    ASSERT_TRUE(Read(doc, g.File()));
    Bytes written = Image(BuildDrawingImage(doc, 49));
    auto records = ObjectRecords(written);
    ASSERT_EQ(records.size(), 1u);
    const Bytes& r = records[0];
    ASSERT_EQ(r.size(), 30u + 4 + 5);
    EXPECT_EQ(r[4] | (r[5] << 8), 32);
    EXPECT_EQ(ReadLE32(&r[30]), 0x4321u);
    EXPECT_EQ(Bytes(r.begin() + 34, r.end()), (Bytes{1, 2, 3, 4, 5}));
}

TEST_F(DrawingFileTest, ANameOfAnOlderVersionIsRefusedBeforeTheUndoHistoryIsPurged)
{
    KvwRecorder master;
    pgp[hDbMasterList] = &master;
    EXPECT_EQ(BuildDrawingImage(doc, 24), nullptr);
    EXPECT_FALSE(WriteDrawingFile(doc, u"/tmp/plan.kvw", 24));
    EXPECT_EQ(master.Count(MSG_DbMLPurge), 0);
    pgp[hDbMasterList] = nullptr;
}

TEST_F(DrawingFileTest, AReadOnlyDocumentIsNotWritten)
{
    doc->Msg(MSG_DocSetReadOnly, MsgParm(1));
    doc->SetQuietSave(true);
    EXPECT_FALSE(WriteDrawingFile(doc, u"/tmp/plan.kvdwg", 49));
}

TEST_F(DrawingFileTest, DamagedFilesOpenAsFarAsTheyAreSoundOrAreRefused)
{
    struct Case {
        const char* name;
        bool opens;
        std::vector<uint32_t> ids;   // objects read, in flat order
    };
    std::vector<uint32_t> deep = {100};
    for (uint32_t i = 0; i < 70; ++i)
        deep.push_back(200 + i);
    deep.push_back(300);
    deep.push_back(301);
    const Case cases[] = {
        {"length0", true, {100}},
        {"overrun", true, {100}},
        {"short15", false, {}},
        {"short127", false, {}},
        {"deep70", true, deep},
        {"rejected-sublist", true, {100, 402}},
        {"cut-stream", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwFile* d = Another();
        Bytes file = kvdrawgen::DamagedDrawing(c.name);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(Read(d, file), c.opens);
        std::vector<uint32_t> ids;
        for (const Placed& p : Objects(d))
            ids.push_back(p.id);
        EXPECT_EQ(ids, c.ids);
    }
}

// Past 63 levels, the COMMON sheet the objects are read into being the
// first, an open keeps the deepest parent: the objects below go into it,
// their closes return to it, and the object after all of them is at the top
// again.
TEST_F(DrawingFileTest, SubListsDeeperThanTheStackEndAtTheTop)
{
    ASSERT_TRUE(Read(doc, kvdrawgen::DamagedDrawing("deep70")));
    auto got = Objects(doc);
    ASSERT_EQ(got.size(), 73u);
    EXPECT_EQ(got[62].depth, 61u);
    EXPECT_EQ(got[63].depth, 62u);
    EXPECT_EQ(got[71].depth, 62u);
    EXPECT_EQ(got[72].depth, 0u);
    // The writer's stack grows: every open is closed again.
    Bytes written = Image(BuildDrawingImage(doc, 49));
    auto frames = FramesBesideDefaultTables(written);
    size_t opens = 0;
    size_t closes = 0;
    size_t tables = 0;
    for (const Frame& f : frames) {
        opens += f.length == 5 && f.type == 0;
        closes += f.length == 5 && f.type == 1;
        tables += f.length > 5 && f.type == 0 && (f.sub == 2 || f.sub == 4 || f.sub == 7);
    }
    // The objects lie on the COMMON sheet: one sub-list more; and each of
    // the tables every drawing has holds its entries in one.
    EXPECT_EQ(opens, 63u + tables);
    EXPECT_EQ(closes, 63u + tables);
}

TEST_F(DrawingFileTest, OldEmbeddedChildrenBecomeASubList)
{
    DrawingGen g(21);
    // A group (code 18) whose length covers its two children.
    DrawingGen child(21);
    child.Object(kKeptType, 11, {1});
    child.Object(kKeptType, 12, {2});
    child.OldClose();
    Bytes head = g.CommonFields(18, 10, 0);
    head.resize(24, 0);
    uint32_t whole = static_cast<uint32_t>(head.size() + child.Records().size());
    for (int i = 0; i < 4; ++i)
        head[i] = static_cast<uint8_t>(whole >> (8 * i));
    g.Raw(head);
    g.Raw(child.Records());
    g.Object(kKeptType, 13, {3});
    ASSERT_TRUE(Read(doc, g.File()));
    auto got = Objects(doc);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].id, 10u);
    EXPECT_EQ(got[1].depth, 1u);
    EXPECT_EQ(got[2].depth, 1u);
    EXPECT_EQ(got[3].depth, 0u);
}

// A child that is not written into the output (a kept record of a file
// before the 16-byte header) leaves its parent's sub-list empty; then no
// open and close records are left behind, so the image reads back into
// one written the same.
TEST_F(DrawingFileTest, ASubListWithNothingWrittenLeavesNoRecords)
{
    DrawingGen g(25);
    g.Object(36, 100, kvdrawgen::SheetBody(25, 2, u"Plan"));
    g.Open();
    g.Object(kKeptType, 101, {1, 2});
    g.Close();
    ASSERT_TRUE(Read(doc, g.File()));
    Bytes written = Image(BuildDrawingImage(doc, 49));
    for (const Frame& f : FramesBesideDefaultTables(written))
        EXPECT_NE(f.length, 5u) << "at " << f.offset;
    // The second document holds the same table doubles, so that no default
    // table is made in it that the first did not write.
    CKvwFile* again = Another();
    again->DocSetIBlock(IBLOCK_LAYERS, &layers);
    again->DocSetIBlock(IBLOCK_LSTYLES, &lstyles);
    again->DocSetIBlock(IBLOCK_FSTYLES, &fstyles);
    ASSERT_TRUE(Read(again, written));
    EXPECT_EQ(Image(BuildDrawingImage(again, 49)), written);
    for (uint32_t slot : {IBLOCK_LAYERS, IBLOCK_LSTYLES, IBLOCK_FSTYLES})
        again->DocSetIBlock(slot, nullptr);
}

// A one-byte head cannot hold a two-byte sub-code: such a kept table record
// stays out of an older file rather than coming back as another table.
TEST_F(DrawingFileTest, ATableRecordWithAWideSubCodeIsNotWrittenIntoAnOlderFile)
{
    DrawingGen g(49);
    g.Table(0x4B06, 70, {1, 2, 3});
    ASSERT_TRUE(Read(doc, g.File()));
    EXPECT_EQ(ObjectRecords(Image(BuildDrawingImage(doc, 25))).size(), 0u);
    EXPECT_EQ(ObjectRecords(Image(BuildDrawingImage(doc, 49))).size(), 1u);
}

// A kept record goes out with the id its object has now: reading gives a
// record stored with id 0, or with an id already taken, a fresh one.
TEST_F(DrawingFileTest, AKeptRecordIsWrittenWithItsObjectsIdNow)
{
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        DrawingGen g(version);
        g.Object(kKeptType, 0, {1, 2, 3});
        g.Object(kKeptType, 300, {4});
        g.Object(kKeptType, 300, {5});
        CKvwFile* d = Another();
        ASSERT_TRUE(Read(d, g.File()));
        std::vector<uint32_t> ids;
        for (const Placed& p : Objects(d))
            ids.push_back(p.id);
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_EQ(ids[1], 300u);
        EXPECT_NE(ids[0], 0u);
        EXPECT_NE(ids[2], 300u);
        std::vector<uint32_t> written;
        for (const Bytes& r : ObjectRecords(Image(BuildDrawingImage(d, version))))
            written.push_back(ReadLE32(&r[KvwCommonIdAt(version)]));
        EXPECT_EQ(written, ids);
    }
}

// Objects nested far deeper than the saved parents go on into the deepest
// parent kept: the tree the file makes stays shallow enough to walk, write
// and release, however deep the file nests, and no deeper than the reader
// reads back, the COMMON sheet around the objects counted.
TEST_F(DrawingFileTest, ADrawingNestedDeeperThanTheKeptLevelsIsReadIntoTheDeepest)
{
    struct Case {
        uint32_t levels;
        uint32_t deepest;   // the depth of the last object on the sheet
    };
    const Case cases[] = {
        {10, 9},
        {62, 61},
        {63, 62},
        {64, 62},
        {200000, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        CKvwFile* d = Another();
        ASSERT_TRUE(Read(d, kvdrawgen::DeepDrawing(c.levels)));
        auto got = Objects(d);
        ASSERT_EQ(got.size(), c.levels);
        EXPECT_EQ(got.back().id - got.front().id, c.levels - 1);
        EXPECT_EQ(got.back().depth, c.deepest);
        uint32_t deepest = 0;
        for (const Placed& p : got)
            deepest = std::max(deepest, p.depth);
        EXPECT_EQ(deepest, c.deepest);
        // Written back at the depth it was read, the COMMON sheet around it.
        auto frames = kvdrawgen::ListFrames(Image(BuildDrawingImage(d, 49)));
        uint32_t written = 0;
        for (const Frame& f : frames)
            written = std::max(written, f.depth);
        EXPECT_EQ(written, c.deepest + 1);
    }
}

// A compressed record area may expand to the cap and to a fixed multiple of
// its own size, whichever is less, with a floor for the smallest files.
TEST_F(DrawingFileTest, TheExpansionLimitFollowsTheCompressedSize)
{
    struct Case {
        size_t compressed;
        size_t limit;
    };
    const Case cases[] = {
        {0, kKvwMinExpandLimit},
        {1000, kKvwMinExpandLimit},
        {kKvwMinExpandLimit / kKvwMaxExpandRatio + 1, kKvwMinExpandLimit + kKvwMaxExpandRatio},
        {size_t{1} << 20, kKvwMaxExpandRatio << 20},
        {kKvwMaxExpanded / kKvwMaxExpandRatio, kKvwMaxExpanded},
        {size_t{64} << 20, kKvwMaxExpanded},
        {SIZE_MAX, kKvwMaxExpanded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compressed);
        EXPECT_EQ(KvwExpandLimit(c.compressed), c.limit);
    }
}

// A stream that inflates one record over and over is refused as soon as its
// output passes what its size allows, and the document keeps nothing; one
// that stays within it opens with every record.
TEST_F(DrawingFileTest, ACompressedDrawingThatInflatesPastItsSizeIsRefused)
{
    constexpr size_t kRound = 16 * 518;   // the generator's whole records
    struct Case {
        const char* name;
        size_t expanded;
        bool opens;
    };
    const Case cases[] = {
        {"within the floor", 8 * kRound, true},
        {"a thousandfold, under the cap", size_t{16} << 20, false},
        {"past the cap", (size_t{1} << 30) + kRound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwFile* d = Another();
        Bytes file = kvdrawgen::InflatingDrawing(c.expanded);
        bool refused = false;
        bool expanded = false;
        auto frames = kvdrawgen::ListFrames(file, &expanded, &refused);
        EXPECT_EQ(refused, !c.opens);
        EXPECT_EQ(Read(d, file), c.opens);
        size_t records = (c.expanded + kRound - 1) / kRound * kRound / 32 + 1;
        EXPECT_EQ(Objects(d).size(), c.opens ? records : 0u);
        if (c.opens) {
            EXPECT_EQ(frames.size(), records);
        }
    }
}

// A header that claims an id counter just below the index's ceiling keeps it
// only within the allowance past the ids read: objects made after opening
// the drawing get ordinary ids.
TEST_F(DrawingFileTest, AHeaderClaimingTheIdCeilingLeavesOrdinaryIdsForNewObjects)
{
    struct Case {
        uint32_t claimed;
        uint32_t objectId;
        uint32_t next;   // the counter after reading
    };
    const Case cases[] = {
        {500, 100, 500},
        {kIndexMaxSlots - 2, 100, static_cast<uint32_t>(kKvwMaxIdLeap)},
        {kIndexMaxSlots - 2, 70000, 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claimed);
        CKvwFile* d = Another(true);
        ASSERT_TRUE(Read(d, kvdrawgen::ClaimedCounterDrawing(c.claimed, c.objectId)));
        auto got = Objects(d);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].id, c.objectId);
        uint32_t counter = MsgU32(d->Msg(MSG_DocRaiseNextId, MsgParm(0)));
        EXPECT_GE(counter, c.next);
        EXPECT_LT(counter, c.next + 100);
        auto* made = new CDbObject(d->DocGetEntList(), 0);
        d->Msg(MSG_DocAssignId, made);
        EXPECT_EQ(MsgU32(made->Msg(MSG_DbId, nullptr)), counter + 1);
    }
}

// A drawing of the oldest generation with a spline, a multi-polygon whose
// rings and a group whose lines its records embed: the compound objects
// open with their members below them; moving the group moves its members;
// saved as v8 the drawing reopens and saves back the same, and at 25 its
// objects do.
TEST_F(DrawingFileTest, CompoundObjectsOfTheOldestFilesOpenMoveAndSaveBack)
{
    CKvwFile* d = Another();
    ASSERT_TRUE(Read(d, kvdrawgen::CompoundDrawing(21, 1)));
    auto placed = Objects(d);
    const std::vector<Placed> tree = {
        {0x6001A, 100, 0},
        {0x6000D, 101, 0}, {0x60004, 102, 1}, {0x60004, 103, 1},
        {0x6000A, 104, 0}, {0x60002, 105, 1}, {0x60002, 106, 1}, {0x60002, 107, 1}, {0x60002, 108, 1},
        {0x60002, 109, 1},
    };
    ASSERT_EQ(placed, tree);
    auto* group = static_cast<IMObject*>(d->Msg(MSG_IndexGet, MsgParm(104)));
    auto* line = static_cast<IMObject*>(d->Msg(MSG_IndexGet, MsgParm(105)));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(line, nullptr);
    GPOINT3D before{}, after{};
    MSGS_EntGetLinkPt kp{0, &before};
    ASSERT_TRUE(MsgBool(line->Msg(MSG_EntGetKeyPoint, &kp)));
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 7, -3, 0);
    group->Msg(MSG_EntTransform, &m);
    kp.out = &after;
    ASSERT_TRUE(MsgBool(line->Msg(MSG_EntGetKeyPoint, &kp)));
    EXPECT_DOUBLE_EQ(after.x, before.x + 7);
    EXPECT_DOUBLE_EQ(after.y, before.y - 3);
    for (uint32_t out : {49u, 25u}) {
        SCOPED_TRACE(out);
        Bytes written = Image(BuildDrawingImage(d, out));
        ASSERT_FALSE(written.empty());
        CKvwFile* again = Another();
        ASSERT_TRUE(Read(again, written));
        EXPECT_EQ(Objects(again), tree);
        // (At 25 the default tables of the second document take other ids.)
        Bytes second = Image(BuildDrawingImage(again, out));
        if (out >= 40) {
            EXPECT_EQ(second, written);
        }
        EXPECT_EQ(ObjectRecords(second), ObjectRecords(written));
    }
}

// The newer generations keep the members in sub-lists and add the Bézier
// curve and the two arrows.
TEST_F(DrawingFileTest, CompoundObjectsOfTheNewerFilesSaveBackTheSame)
{
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = Another();
        ASSERT_TRUE(Read(d, kvdrawgen::CompoundDrawing(version, 2)));
        auto placed = Objects(d);
        ASSERT_EQ(placed.size(), 26u);
        EXPECT_EQ(placed[10].kind, 0x6002Du);
        EXPECT_EQ(placed[11].kind, 0x60050u);
        EXPECT_EQ(placed[12].kind, 0x60050u);
        Bytes written = Image(BuildDrawingImage(d, version));
        CKvwFile* again = Another();
        ASSERT_TRUE(Read(again, written));
        EXPECT_EQ(Objects(again), placed);
        // (At 25 the default tables of the second document take other ids.)
        Bytes second = Image(BuildDrawingImage(again, version));
        if (version >= 40) {
            EXPECT_EQ(second, written);
        }
        EXPECT_EQ(ObjectRecords(second), ObjectRecords(written));
    }
}
