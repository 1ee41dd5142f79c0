// The pack manager: packs from memory, files and the build, look-ups by
// name and pattern, walks, and damaged packs.

#include <KvCoreFixture.h>
#include <KvTestText.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../../../tools/kvpack/PackWriter.h"

namespace {

using kvpack::PackFile;

// Copies the characters of s into a byte vector, with no terminating zero.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Records the packs and entries a walk hands it.
class WalkRecorder : public IMObject {
public:
    // Each entry is recorded as a string of storedSize bytes from its data, so entries compare as
    // text. kOnPack messages carry the pack pointer and are kept in arrival order.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_PackOnEntry) {
            auto* e = static_cast<MSGS_PackOnEntry*>(parm);
            entries.emplace_back(static_cast<const char*>(e->data), e->storedSize);
        } else if (id == kOnPack) {
            packs.push_back(static_cast<const uint8_t*>(parm));
        }
        return nullptr;
    }
    // The id PackForEach is told to send for each pack; the walk passes the pack as parm.
    static constexpr uint32_t kOnPack = 0x7777;
    std::vector<const uint8_t*> packs;
    std::vector<std::string> entries;
};

class PackMgrTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_mgr = MakePackMgr();
        ASSERT_NE(m_mgr, nullptr);
    }
    void TearDown() override
    {
        // The manager is released before the base fixture tears down.
        m_mgr->Release();
        KvCoreFixture::TearDown();
    }

    // The block is copied into m_blocks before it is registered, so the memory the manager reads
    // lives as long as the fixture. Growing m_blocks moves the inner vectors, which keeps their
    // byte buffers in place. The answer is 4 bytes in, past the leading word, matching what
    // PackFind gives for this pack.
    const uint8_t* AddPack(const std::vector<uint8_t>& block)
    {
        m_blocks.push_back(block);
        const auto& b = m_blocks.back();
        EXPECT_TRUE(m_mgr->PackAddMem(b.data(), static_cast<uint32_t>(b.size())));
        return b.data() + 4;
    }

    IPackMgr* m_mgr = nullptr;
    std::vector<std::vector<uint8_t>> m_blocks;
};

} // namespace

// The cases fit one rule: the entry length is the data offset plus the data plus one terminating
// byte, rounded up to a multiple of 4. For example 40 + 822 + 1 = 863 rounds to 864, and 40 + 0 +
// 1 = 41 rounds to 44.
TEST(PackLayout, OffsetsAndLengthsFollowTheNameAndDataSizes)
{
    struct Case { size_t name, data; uint32_t offset, length; } cases[] = {
        {11, 0, 40, 44},     // an 11-byte name puts the data at 40
        {12, 0, 44, 48},     // a 12-byte name at 44
        {12, 822, 40 + 4, 868},
        {11, 822, 40, 864},  // 822 bytes after a 40-byte header
        {11, 4, 40, 48},     // header and data end on 4: four more zero bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvpack::DataOffset(c.name), c.offset) << c.name;
        EXPECT_EQ(kvpack::EntryLength(c.name, c.data), c.length) << c.name << " " << c.data;
    }
}

TEST_F(PackMgrTest, FindsEntriesWithoutRegardToCaseAndGivesTheirSize)
{
    const uint8_t* pack = AddPack(kvpack::BuildPack({{"abcdefghijk", Bytes("eleven"), 5}, {"Menu.MNU", Bytes("menu text"), 0}}));
    uint32_t size = 99;
    const void* data = m_mgr->PackFindEntry(pack, u"menu.mnu", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(std::string(static_cast<const char*>(data)), "menu text");   // zero-terminated in place
    // The entry's data lies at the block start plus 4, plus the data offset of 40 that an 11-byte
    // name gives in the layout test.
    EXPECT_EQ(m_mgr->PackFindEntry(pack, u"ABCDEFGHIJK", nullptr), pack - 4 + 4 + 40);
    // A missing entry answers nullptr and resets size to 0, overwriting the 9 left by the previous
    // lookup.
    EXPECT_EQ(m_mgr->PackFindEntry(pack, u"missing", &size), nullptr);
    EXPECT_EQ(size, 0u);

    uint32_t blockSize = 0;
    // Packs added from memory are found under the name PACKRSC, matched without regard to case.
    // blockSize is the whole block as added, including its leading word.
    EXPECT_EQ(m_mgr->PackFind(u"PACKRSC", &blockSize), pack);
    EXPECT_EQ(blockSize, m_blocks.back().size());
    // The pack just added is the last record in PackArray.
    auto* rec = static_cast<PACKREC*>(m_mgr->PackArray()->ArrayAt(m_mgr->PackArray()->ArrayCount() - 1));
    EXPECT_EQ(rec->owner, kPackOwnerMemory);
}

TEST_F(PackMgrTest, AnEmptyPackHasNoEntries)
{
    const uint8_t* pack = AddPack(kvpack::BuildPack({}));
    WalkRecorder rec;
    m_mgr->PackEnumEntries(pack, nullptr, &rec);
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_EQ(m_mgr->PackFindEntry(pack, u"x", nullptr), nullptr);
}

// Both packs hold a.txt under different cases. PackFindAll answers from the pack added first, so
// "first" with size 5.
TEST_F(PackMgrTest, FindAllAnswersThePackAddedFirst)
{
    AddPack(kvpack::BuildPack({{"a.txt", Bytes("first"), 0}}));
    AddPack(kvpack::BuildPack({{"A.TXT", Bytes("second"), 0}, {"b.txt", Bytes("only"), 0}}));
    uint32_t size = 0;
    EXPECT_EQ(std::string(static_cast<const char*>(m_mgr->PackFindAll(nullptr, u"a.txt", &size))), "first");
    EXPECT_EQ(size, 5u);
    // A null pattern searches every pack, and "pack*" matches packrsc. "other" matches none, and
    // size is reset to 0.
    EXPECT_EQ(std::string(static_cast<const char*>(m_mgr->PackFindAll(u"pack*", u"b.txt", nullptr))), "only");
    EXPECT_EQ(m_mgr->PackFindAll(u"other", u"a.txt", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(PackMgrTest, WalksSendPacksAndMatchingEntriesInOrder)
{
    const uint8_t* first = AddPack(kvpack::BuildPack({{"one.rsc", Bytes("1"), 0}, {"x.png", Bytes("2"), 0}, {"Two.RSC", Bytes("3"), 0}}));
    const uint8_t* second = AddPack(kvpack::BuildPack({}));
    WalkRecorder rec;
    // Earlier packs may also match, so only the last two sent are checked: the two added here, in
    // the order added, the empty one included.
    m_mgr->PackForEach(u"packrsc", &rec, WalkRecorder::kOnPack);
    ASSERT_GE(rec.packs.size(), 2u);
    EXPECT_EQ(rec.packs[rec.packs.size() - 2], first);
    EXPECT_EQ(rec.packs.back(), second);
    rec.packs.clear();
    m_mgr->PackForEach(u"nothing*", &rec, WalkRecorder::kOnPack);
    EXPECT_TRUE(rec.packs.empty());

    // The entry pattern also ignores case, so "*.RSC" takes one.rsc and Two.RSC, in pack order,
    // and passes over x.png.
    m_mgr->PackEnumEntries(first, u"*.RSC", &rec);
    EXPECT_EQ(rec.entries, (std::vector<std::string>{"1", "3"}));
}

// The files are written under HOME and added by path. A pack takes its name from the file's base
// name, so "Fonts.pack" is found as "fonts". A file whose leading word is not "pack" is refused,
// and so is one that does not exist.
TEST_F(PackMgrTest, PackFilesAreNamedAfterTheFileAndRefusedWhenNoPack)
{
    const std::string home = std::getenv("HOME");
    const auto pack = kvpack::BuildPack({{"f.txt", Bytes("from file"), 0}});
    KvWriteBytes(home + "/packs/Fonts.pack", std::string(pack.begin(), pack.end()));
    KvWriteBytes(home + "/packs/bad.pack", "pock\xff\xff\xff\xff");

    EXPECT_TRUE(m_mgr->PackAddFile(KvWide(home + "/packs/Fonts.pack").c_str()));
    EXPECT_FALSE(m_mgr->PackAddFile(KvWide(home + "/packs/bad.pack").c_str()));
    EXPECT_FALSE(m_mgr->PackAddFile(KvWide(home + "/packs/missing.pack").c_str()));
    EXPECT_FALSE(m_mgr->PackAddMem("pack", 4));   // no room for the end word

    uint32_t size = 0;
    const uint8_t* p = m_mgr->PackFind(u"fonts", &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, pack.size());
    EXPECT_EQ(std::string(static_cast<const char*>(m_mgr->PackFindEntry(p, u"F.TXT", nullptr))), "from file");
}

TEST_F(PackMgrTest, DamagedEntriesEndTheWalkWithoutReadingPastThePack)
{
    const auto good = kvpack::BuildPack({{"good", Bytes("ok"), 0}, {"next", Bytes("n"), 0}});
    // The second entry starts right behind the first.
    const size_t second = 4 + kvpack::EntryLength(4, 2);
    // Each case overwrites one header field of the second entry, at these offsets from its start:
    // the 32-bit entry length at 0, the stored size at 4 and the 16-bit data offset at 20.
    struct Case { const char* what; size_t at; uint32_t value; bool word16; } cases[] = {
        {"entry length 0", second, 0, false},
        {"entry length past the end", second, 0x1000, false},
        {"entry length shorter than its header", second, 20, false},
        {"data offset past the entry", second + 20, 0x400, true},
        {"data offset inside the header", second + 20, 10, true},
        {"stored size past the entry", second + 4, 0x7FFFFFFF, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.word16)
            kvpack::Put16(bad, c.at, c.value);
        else
            kvpack::Put32(bad, c.at, c.value);
        const uint8_t* pack = AddPack(bad);
        WalkRecorder rec;
        m_mgr->PackEnumEntries(pack, nullptr, &rec);
        // The walk yields the intact first entry and stops at the damaged one. The search for
        // "next" fails for the same reason.
        EXPECT_EQ(rec.entries, (std::vector<std::string>{"ok"})) << c.what;
        EXPECT_EQ(m_mgr->PackFindEntry(pack, u"next", nullptr), nullptr) << c.what;
    }

    // A name that runs to the end of the block without its terminator.
    std::vector<uint8_t> open{'p', 'a', 'c', 'k'};
    // The block is "pack" followed by one 40-byte entry whose length claims all of it and whose
    // data offset 40 points at its end. The 'x' bytes filling it leave the name with no
    // terminating zero.
    open.resize(4 + 40, 'x');
    kvpack::Put32(open, 4, 40);
    kvpack::Put32(open, 8, 0);
    kvpack::Put16(open, 24, 40);
    const uint8_t* pack = AddPack(open);
    WalkRecorder rec;
    m_mgr->PackEnumEntries(pack, nullptr, &rec);
    EXPECT_TRUE(rec.entries.empty());

    // Memory that was never added as a pack is not walked at all.
    EXPECT_EQ(m_mgr->PackFindEntry(good.data() + 4, u"good", nullptr), nullptr);
}

// The build links in a pack named TestPack, found without any add. Its entries include one under a
// sub path, and its record at index 0 is owned neither by a file nor by memory.
TEST_F(PackMgrTest, PacksLinkedInByTheBuildAreThereFromTheStart)
{
    uint32_t size = 0;
    const uint8_t* pack = m_mgr->PackFind(u"TestPack", &size);
    ASSERT_NE(pack, nullptr);
    const char* hello = static_cast<const char*>(m_mgr->PackFindEntry(pack, u"HELLO.TXT", &size));
    ASSERT_NE(hello, nullptr);
    // size holds the entry's byte count, so the text is built from that many bytes rather than up
    // to a terminator.
    EXPECT_EQ(std::string(hello, size), "Hello from the pack.\n");
    EXPECT_NE(m_mgr->PackFindEntry(pack, u"sub/base.rsc", nullptr), nullptr);
    auto* rec = static_cast<PACKREC*>(m_mgr->PackArray()->ArrayAt(0));
    EXPECT_NE(rec->owner, kPackOwnerFile);
    EXPECT_NE(rec->owner, kPackOwnerMemory);
}

TEST_F(PackMgrTest, ImagesLoadStraightFromAPack)
{
    // A 3 by 2 image is saved to memory under the name icon.bmp. Its bytes are copied into the
    // pack entry before SysFree releases them.
    IImage* src = MakeImage(3, 2);
    void* bytes = nullptr;
    const uint32_t size = src->ImgSaveMem(u"icon.bmp", &bytes);
    src->Release();
    ASSERT_GT(size, 0u);
    PackFile f{"icon.bmp", std::vector<uint8_t>(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size), 0};
    SysFree(bytes);
    AddPack(kvpack::BuildPack({f}));

    // PackLoadImage finds the pack by name and the entry without regard to case. An unknown entry
    // or pack answers nullptr.
    IImage* img = m_mgr->PackLoadImage(u"packrsc", u"ICON.BMP");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->ImgGetBits()->width, 3u);
    EXPECT_EQ(img->ImgGetBits()->height, 2u);
    img->Release();
    EXPECT_EQ(m_mgr->PackLoadImage(u"packrsc", u"none.bmp"), nullptr);
    EXPECT_EQ(m_mgr->PackLoadImage(u"other", u"icon.bmp"), nullptr);
}
