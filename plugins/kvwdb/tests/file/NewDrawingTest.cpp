// A new drawing: what it holds, and that it is saved and read back with its
// header and sheets, byte for byte in the generation it was written in.

#include <gtest/gtest.h>

#include <DrawGen.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "CommonSheetDouble.h"
#include "file/DefaultTables.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "file/RecordDispatch.h"

namespace {

using NewBytes = std::vector<uint8_t>;

NewBytes NewImage(IArray* image)
{
    NewBytes b;
    if (image) {
        auto* p = static_cast<const uint8_t*>(image->ArrayData());
        b.assign(p, p + image->ArrayCount());
        image->Release();
    }
    return b;
}

std::vector<std::u16string> SheetNames(CKvwFile* d)
{
    std::vector<std::u16string> names;
    IMObject* list = d->DocGetEntList();
    auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
    for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
        if (MsgBool(c->Msg(MSG_DbAskIsSheet, nullptr)))
            names.emplace_back(static_cast<const char16_t*>(c->Msg(MSG_EntSheetName, nullptr)));
    return names;
}

// The file without its header record. Below version 40 the tables and their
// entries take fresh ids at every read, so the header's next-id counter of
// such a file moves on with each read and write; everything else stays.
NewBytes BesideHeaderRecord(const NewBytes& file)
{
    for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file)) {
        if (f.type == 0 && f.sub == 0 && f.length > 5) {
            NewBytes out(file.begin(), file.begin() + static_cast<ptrdiff_t>(f.offset));
            out.insert(out.end(), file.begin() + static_cast<ptrdiff_t>(f.offset + f.length), file.end());
            return out;
        }
    }
    return file;
}

// The records of one type in a file, in file order.
std::vector<NewBytes> RecordsOfType(const NewBytes& file, uint32_t type)
{
    std::vector<NewBytes> out;
    for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file))
        if (f.type == type && f.length > 5)
            out.emplace_back(file.begin() + static_cast<ptrdiff_t>(f.offset),
                file.begin() + static_cast<ptrdiff_t>(f.offset + f.length));
    return out;
}

} // namespace

class NewDrawingTest : public KvwDocFixture {
protected:
    void TearDown() override
    {
        for (CKvwFile* d : m_docs)
            d->Release();
        KvwDocFixture::TearDown();
    }
    CKvwFile* Fresh()
    {
        m_docs.push_back(new KvwCommonSheetFile());
        return m_docs.back();
    }
    // A new drawing with a second sheet and settings away from the defaults.
    CKvwFile* Drawn()
    {
        CKvwFile* d = Fresh();
        SetUpNewDrawing(d);
        MSGS_DocMakeEnt make{0x60024, nullptr};
        auto* sheet = static_cast<IMObject*>(d->Msg(MSG_DocMakeEnt, &make));
        EXPECT_NE(sheet, nullptr);
        if (sheet) {
            d->Msg(MSG_DocAssignId, sheet);
            sheet->Msg(MSG_EntSetSheetName, const_cast<char16_t*>(u"Floor 2"));
            sheet->Msg(MSG_EntSetSheetPrint, MsgParm(0));
        }
        d->Msg(MSG_DocSetTrackMode, MsgParm(3));
        d->Msg(MSG_DocSetOrthoLock, MsgParm(1));
        MSGS_EntSetColor line{0xFF204060, 0};
        d->Msg(MSG_EntSetColor, &line);
        return d;
    }
    NewBytes Write(CKvwFile* d, uint32_t version) { return NewImage(BuildDrawingImage(d, version)); }
    CKvwFile* ReadBack(const NewBytes& file)
    {
        CKvwFile* d = Fresh();
        EXPECT_TRUE(ReadDrawingImage(d, file.data(), file.size()));
        return d;
    }

private:
    std::vector<CKvwFile*> m_docs;
};

TEST_F(NewDrawingTest, ANewDrawingHasItsHeaderAndACurrentCommonSheet)
{
    CKvwFile* d = Fresh();
    SetUpNewDrawing(d);
    ASSERT_NE(d->DocGetIBlock(IBLOCK_HEADER), nullptr);
    IMObject* common = d->CommonSheet();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(static_cast<IMObject*>(d->Msg(MSG_DocGetCurSheetObj, nullptr)), common);
    EXPECT_EQ(d->Msg(MSG_IndexGet, common->Msg(MSG_DbId, nullptr)), common);
    EXPECT_EQ(SheetNames(d), (std::vector<std::u16string>{u"COMMON"}));
    // Set up twice, it stays one drawing.
    SetUpNewDrawing(d);
    EXPECT_EQ(SheetNames(d).size(), 1u);
}

TEST_F(NewDrawingTest, ItComesBackByteForByteInItsOwnGeneration)
{
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        NewBytes first = Write(Drawn(), version);
        ASSERT_FALSE(first.empty());
        CKvwFile* back = ReadBack(first);
        EXPECT_EQ(SheetNames(back), (std::vector<std::u16string>{u"COMMON", u"Floor 2"}));
        EXPECT_EQ(static_cast<IMObject*>(back->Msg(MSG_DocGetCurSheetObj, nullptr)), back->CommonSheet());
        EXPECT_EQ(MsgU32(back->Msg(MSG_DocGetTrackMode, nullptr)), 3u);
        EXPECT_EQ(MsgU32(back->Msg(MSG_DocGetOrthoLock, nullptr)), 1u);
        EXPECT_EQ(MsgU32(back->Msg(MSG_DocGetLineColor, nullptr)), 0xFF204060u);
        NewBytes second = Write(back, version);
        if (version >= 40) {
            EXPECT_EQ(second, first);
            continue;
        }
        // Below 40 the first read settles what the older header form cannot
        // hold; from then on the file stays as it is, but for the drawing's
        // id counter, which moves on by the table entries that take fresh
        // ids each time a file below 40 is read.
        ASSERT_EQ(second.size(), first.size());
        NewBytes third = Write(ReadBack(second), version);
        ASSERT_EQ(third.size(), second.size());
        for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(second)) {
            if (f.type == 0 && f.sub == 0)
                continue;
            EXPECT_TRUE(std::equal(second.begin() + f.offset, second.begin() + f.offset + f.length, third.begin() + f.offset))
                << "the record at " << f.offset;
        }
    }
}

// Every kind the reader makes a class for, made new in a drawing and
// written at 25 and at 49, reads back as the same kind under the same id,
// and its records are written again byte for byte. Four kinds are left out
// of the file while empty: a text, a paragraph text and a multi-line text
// without text, and a day data without children. Three come back otherwise
// than they were made, as the classes stand: a new object factory is
// written but not read back; a new text field item writes font 0 until a
// read gives it the drawing's font; a new calendar shows today, whose date
// it takes again when read. Of those the walk holds what stays.
TEST_F(NewDrawingTest, EveryKindOfTheMakersComesBackAsItWasWritten)
{
    const std::vector<uint32_t> leftOut = {KVWREC_TEXT2, KVWREC_MTEXT, KVWREC_PTEXT, KVWREC_DAYDATA};
    const std::vector<uint32_t> notReadBack = {KVWREC_FACTORY};
    const std::vector<uint32_t> otherBytes = {KVWREC_TXITEM, KVWREC_CALENDAR};
    auto listed = [](const std::vector<uint32_t>& list, uint32_t type) {
        return std::find(list.begin(), list.end(), type) != list.end();
    };
    for (uint32_t type : KvwMadeRecordTypes()) {
        for (uint32_t version : {25u, 49u}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " at " << version);
            CKvwFile* d = Fresh();
            SetUpNewDrawing(d);
            MSGS_DocMakeEnt make{OBJKIND_ENTITY + type, nullptr};
            auto* made = static_cast<IMObject*>(d->Msg(MSG_DocMakeEnt, &make));
            ASSERT_NE(made, nullptr);
            d->Msg(MSG_DocAssignId, made);
            const uint32_t id = MsgU32(made->Msg(MSG_DbId, nullptr));
            EXPECT_EQ(MsgU32(made->Msg(MSG_DbOType, nullptr)), OBJKIND_ENTITY + type);
            const NewBytes first = Write(d, version);
            const std::vector<NewBytes> records = RecordsOfType(first, type);
            EXPECT_EQ(records.empty(), listed(leftOut, type));
            if (records.empty() || listed(notReadBack, type))
                continue;
            CKvwFile* back = ReadBack(first);
            const std::vector<NewBytes> again = RecordsOfType(Write(back, version), type);
            ASSERT_EQ(again.size(), records.size());
            for (size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(again[i].size(), records[i].size());
                if (!listed(otherBytes, type)) {
                    EXPECT_EQ(again[i], records[i]);
                }
            }
            auto* read = static_cast<IMObject*>(back->Msg(MSG_IndexGet, MsgParm(id)));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(MsgU32(read->Msg(MSG_DbOType, nullptr)), OBJKIND_ENTITY + type);
        }
    }
}

// The objects made after reading continue the drawing's numbering.
TEST_F(NewDrawingTest, IdsContinueAfterReadingBack)
{
    CKvwFile* d = Drawn();
    NewBytes file = Write(d, 49);
    CKvwFile* back = ReadBack(file);
    // The highest id the drawing holds, its tables' entries included.
    uint32_t highest = 0;
    ObjRef<IDbEnumObj> all(static_cast<IDbEnumObj*>(back->Msg(MSG_DocGetEntEnum, MsgParm(1))));
    ASSERT_TRUE(all);
    all->DbEnumNested();
    while (IDbObject* o = all->DbEnumNext())
        highest = std::max(highest, MsgU32(o->Msg(MSG_DbId, nullptr)));
    KvwLine line(back, nullptr);
    back->Msg(MSG_DocAssignId, &line);
    EXPECT_EQ(MsgU32(line.Msg(MSG_DbId, nullptr)), highest + 1);
    line.Msg(MSG_DbSetId, MsgParm(0));
}

// A drawing of every generation with a header and two sheets opens with
// them, and written at 25 and at 49 it reads back the same.
TEST_F(NewDrawingTest, HeadersAndSheetsOfEveryGenerationRoundTrip)
{
    for (uint32_t version : {21u, 24u, 25u, 30u, 40u, 43u, 45u, 49u}) {
        CKvwFile* d = ReadBack(kvdrawgen::SheetedDrawing(version));
        const std::vector<std::u16string> sheets = {u"COMMON", u"Floor 2"};
        SCOPED_TRACE(version);
        EXPECT_EQ(SheetNames(d), sheets);
        ASSERT_NE(d->CommonSheet(), nullptr);
        EXPECT_EQ(MsgU32(d->CommonSheet()->Msg(MSG_DbId, nullptr)), 200u);
        EXPECT_EQ(MsgU32(d->Msg(MSG_DocGetTrackMode, nullptr)), 3u);
        auto* current = static_cast<IMObject*>(d->Msg(MSG_DocGetCurSheetObj, nullptr));
        ASSERT_NE(current, nullptr);
        // The oldest header names no current sheet: the COMMON sheet is.
        EXPECT_EQ(MsgU32(current->Msg(MSG_DbId, nullptr)), version < 25 ? 200u : 210u);
        KvwLine line(d, nullptr);
        d->Msg(MSG_DocAssignId, &line);
        EXPECT_GT(MsgU32(line.Msg(MSG_DbId, nullptr)), 212u);
        if (version >= 25) {
            // The default tables the file lacked took their ids first: the
            // next id follows the highest the drawing holds.
            uint32_t highest = 0;
            ObjRef<IDbEnumObj> all(static_cast<IDbEnumObj*>(d->Msg(MSG_DocGetEntEnum, MsgParm(1))));
            ASSERT_TRUE(all);
            all->DbEnumNested();
            while (IDbObject* o = all->DbEnumNext())
                highest = std::max(highest, MsgU32(o->Msg(MSG_DbId, nullptr)));
            EXPECT_EQ(MsgU32(line.Msg(MSG_DbId, nullptr)), std::max(highest + 1, 221u));
        }
        line.Msg(MSG_DbSetId, MsgParm(0));
        for (uint32_t out : {25u, 49u}) {
            SCOPED_TRACE(out);
            NewBytes first = Write(d, out);
            CKvwFile* back = ReadBack(first);
            EXPECT_EQ(SheetNames(back), sheets);
            EXPECT_EQ(MsgU32(back->Msg(MSG_DocGetTrackMode, nullptr)), 3u);
            auto* again = static_cast<IMObject*>(back->Msg(MSG_DocGetCurSheetObj, nullptr));
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(MsgU32(again->Msg(MSG_DbId, nullptr)), MsgU32(current->Msg(MSG_DbId, nullptr)));
            EXPECT_EQ(MsgU32(again->Msg(MSG_EntSheetLocked, nullptr)), MsgU32(current->Msg(MSG_EntSheetLocked, nullptr)));
            NewBytes second = Write(back, out);
            if (out >= 40) {
                EXPECT_EQ(second, first);
            } else {
                EXPECT_EQ(BesideHeaderRecord(Write(ReadBack(second), out)), BesideHeaderRecord(second));
            }
        }
    }
}

// Once every id the index can hold has been given out, a command's new
// object is not made (the command does nothing with it), so that no object
// is ever saved with id 0; below the ceiling objects are made and numbered.
TEST_F(NewDrawingTest, NoObjectIsMadeOnceTheIdsHaveRunOut)
{
    struct Case {
        uint32_t counter;
        bool made;
    };
    const Case cases[] = {
        {1000, true},
        {kIndexMaxSlots - 2, true},   // the last id the index holds
        {kIndexMaxSlots - 1, false},
        {UINT32_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        CKvwFile* d = Fresh();
        SetUpNewDrawing(d);
        d->Msg(MSG_DocRaiseNextId, MsgParm(c.counter));
        MSGS_DocMakeEnt make{0x60000 | kvdrawgen::kLine2Type, nullptr};
        auto* line = static_cast<IMObject*>(d->Msg(MSG_DocMakeEnt, &make));
        EXPECT_EQ(line != nullptr, c.made);
        if (!line)
            continue;
        d->Msg(MSG_DocAssignId, line);
        EXPECT_EQ(MsgU32(line->Msg(MSG_DbId, nullptr)), c.counter + 1);
    }
}

// Copies take ids as new objects do. Once the drawing has given out every
// id it can hold, a copy beside its original, a line split in two, a copy
// brought in from another drawing and a copy of a sheet are not made:
// nothing is added and no object is numbered 0. A copy that takes its
// original's place keeps the original's id and is made.
TEST_F(NewDrawingTest, NoCopyIsMadeOnceTheIdsHaveRunOut)
{
    enum Road { kBeside, kReplacing, kSplit, kFromOtherDrawing, kSheet };
    struct Case {
        Road road;
        uint32_t counter;
        bool made;
    };
    const Case cases[] = {
        {kBeside, 1000, true},
        {kBeside, kIndexMaxSlots - 2, true},
        {kBeside, kIndexMaxSlots - 1, false},
        {kReplacing, kIndexMaxSlots - 1, true},
        {kSplit, kIndexMaxSlots - 3, true},
        {kSplit, kIndexMaxSlots - 2, false},   // one id left, two halves
        {kFromOtherDrawing, 1000, true},
        {kFromOtherDrawing, kIndexMaxSlots - 1, false},
        {kSheet, 1000, true},
        {kSheet, kIndexMaxSlots - 2, false},   // the sheet and its line
    };
    auto makeLine = [](CKvwFile* d, IMObject* owner) {
        MSGS_DocMakeEnt make{0x60000 | kvdrawgen::kLine2Type, owner};
        auto* line = static_cast<IMObject*>(d->Msg(MSG_DocMakeEnt, &make));
        if (!line)
            return line;
        d->Msg(MSG_DocAssignId, line);
        MSGS_EntSetPoint2 p2{1, 0, {4.0, 2.0}};
        line->Msg(MSG_EntSetPoint2, &p2);
        return line;
    };
    // Every object in the drawing's tree, and how many of them have id 0.
    auto census = [](CKvwFile* d, uint32_t* unnumbered) {
        auto* list = static_cast<IDbObject*>(d->DocGetEntList());
        uint32_t n = 0;
        *unnumbered = 0;
        IDbObject* end = list->DbSLEnd();
        for (IDbObject* o = list->DbFirstSL(); o && o != end; o = o->DbNext()) {
            ++n;
            if (MsgBool(o->Msg(MSG_EntIsEntity, nullptr)) && o->DbId() == 0)
                ++*unnumbered;
        }
        return n;
    };
    const char* names[] = {"beside", "replacing", "split", "from another drawing", "sheet"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(names[c.road]) + " at " + std::to_string(c.counter));
        CKvwFile* d = Fresh();
        SetUpNewDrawing(d);
        IMObject* original = nullptr;
        if (c.road == kFromOtherDrawing) {
            CKvwFile* other = Fresh();
            SetUpNewDrawing(other);
            original = makeLine(other, nullptr);
        } else if (c.road == kSheet) {
            MSGS_DocMakeEnt make{0x60024, nullptr};
            original = static_cast<IMObject*>(d->Msg(MSG_DocMakeEnt, &make));
            ASSERT_NE(original, nullptr);
            d->Msg(MSG_DocAssignId, original);
            ASSERT_NE(makeLine(d, original), nullptr);
        } else {
            original = makeLine(d, nullptr);
        }
        ASSERT_NE(original, nullptr);
        const uint32_t originalId = MsgU32(original->Msg(MSG_DbId, nullptr));
        d->Msg(MSG_DocRaiseNextId, MsgParm(c.counter));
        uint32_t unnumbered = 0;
        const uint32_t before = census(d, &unnumbered);

        void* made = nullptr;
        switch (c.road) {
        case kBeside:
        case kSheet: {
            MSGS_EntDuplicate dup{0, nullptr};
            made = original->Msg(MSG_EntDuplicate, &dup);
            break;
        }
        case kReplacing: {
            MSGS_EntDuplicate dup{1, nullptr};
            made = original->Msg(MSG_EntDuplicate, &dup);
            if (made) {
                EXPECT_EQ(MsgU32(static_cast<IMObject*>(made)->Msg(MSG_DbId, nullptr)), originalId);
            }
            break;
        }
        case kSplit: {
            double t = 0.5;
            made = original->Msg(MSG_EntSplitAt, &t);
            break;
        }
        case kFromOtherDrawing: {
            MSGS_DocAddCopy add{original, nullptr};
            made = d->Msg(MSG_DocAddCopy, &add);
            break;
        }
        }
        EXPECT_EQ(made != nullptr, c.made);
        const uint32_t after = census(d, &unnumbered);
        EXPECT_EQ(unnumbered, 0u);
        if (!c.made) {
            EXPECT_EQ(after, before);
        }
        else if (c.road != kReplacing) {
            EXPECT_GT(after, before);
        }
    }
}
