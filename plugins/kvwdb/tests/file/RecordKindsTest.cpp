// The codes of the oldest files: which class a path-like record makes, and
// which records embed their children.

#include <gtest/gtest.h>

#include <vector>

#include "file/RecordKinds.h"

// Code 3 in a version 21 or 24 record is told apart by two body bytes: the kind byte at the start
// of the body and the flag byte twelve bytes on. In these cases a zero kind byte gives a path and
// any other kind byte a spline. A set top bit in the flag byte turns PATH2 into POLY2 and SPLINE2
// into SPOLY2; 0x7F against 0xFF shows that only that bit counts.
TEST(RecordKindsTest, OldPathRecordsAreToldApartByTwoBodyBytes)
{
    struct Case {
        uint32_t version;
        uint8_t kindByte;
        uint8_t flagByte;
        uint32_t kind;
    };
    const Case cases[] = {
        {21, 0, 0x00, KVWREC_PATH2},
        {21, 0, 0x80, KVWREC_POLY2},
        {21, 1, 0x00, KVWREC_SPLINE2},
        {21, 1, 0x80, KVWREC_SPOLY2},
        {24, 0, 0x80, KVWREC_POLY2},
        {24, 5, 0x7F, KVWREC_SPLINE2},
        {24, 5, 0xFF, KVWREC_SPOLY2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << int(c.kindByte) << " " << int(c.flagByte));
        // The body starts 28 bytes in at version 24 and 24 bytes in at version 21. The twenty
        // bytes after it keep the flag byte, at body + 12, inside the record.
        size_t body = c.version == 24 ? 28 : 24;
        std::vector<uint8_t> rec(body + 20, 0);
        rec[body] = c.kindByte;
        rec[body + 12] = c.flagByte;
        EXPECT_EQ(KvwV6Kind(rec.data(), rec.size(), c.version, 3), c.kind);
    }
}

// A record too short to reach both bytes reads as PATH2 whatever it holds. Here it is thirty bytes
// long, while the flag byte sits at 36 in version 21.
TEST(RecordKindsTest, AShortPathRecordIsAPlainPath)
{
    std::vector<uint8_t> rec(30, 0xFF);
    EXPECT_EQ(KvwV6Kind(rec.data(), rec.size(), 21, 3), KVWREC_PATH2);
}

TEST(RecordKindsTest, OldCodesMapOntoTheNewerTypes)
{
    // Codes other than 3 are mapped without a body, so the data may be null: 4 becomes 32, 17
    // becomes 13, and 23 and 36 both give 0.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {1, 1}, {2, 2}, {4, 32}, {17, 13}, {18, KVWREC_GROUP}, {28, KVWREC_SYMDEF}, {29, KVWREC_SYMREF},
        {41, KVWREC_SHEET}, {23, 0}, {36, 0}};
    for (auto [from, to] : cases)
        EXPECT_EQ(KvwV6Kind(nullptr, 0, 21, from), to) << from;
}

TEST(RecordKindsTest, OnlyFilesBeforeVersion22EmbedChildren)
{
    // At version 21 only codes 17, 18, 28 and 29 have an embedding head, of 26, 24, 84 and 132
    // bytes. Code 2 gives 0, and so does code 18 at version 22.
    EXPECT_EQ(KvwV6EmbeddingHead(21, 17), 26u);
    EXPECT_EQ(KvwV6EmbeddingHead(21, 18), 24u);
    EXPECT_EQ(KvwV6EmbeddingHead(21, 28), 84u);
    EXPECT_EQ(KvwV6EmbeddingHead(21, 29), 132u);
    EXPECT_EQ(KvwV6EmbeddingHead(21, 2), 0u);
    EXPECT_EQ(KvwV6EmbeddingHead(22, 18), 0u);
}
