// The resource manager: the script grammar, plug-in numbering, items from
// packs and files, and scripts that ask for too much.

#include <KvCoreFixture.h>
#include <KvTestText.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../../../tools/kvpack/PackWriter.h"

namespace {

// Copies the string's bytes as they are, with no terminating zero, so a pack entry holds exactly
// the script text.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Builds a w by h image and returns its saved bytes; the buffer from ImgSaveMem is copied into the
// vector before SysFree releases it, and the image is released once it has been saved.
std::vector<uint8_t> BmpBytes(uint32_t w, uint32_t h)
{
    IImage* img = MakeImage(w, h);
    void* bytes = nullptr;
    const uint32_t size = img->ImgSaveMem(u"x.bmp", &bytes);
    img->Release();
    std::vector<uint8_t> out(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    SysFree(bytes);
    return out;
}

class RscTest : public KvCoreFixture {
protected:
    // The master list, XP manager and pack manager exist before any resource manager, so packs
    // added through AddPack before the first Rsc() call are present when the manager is made.
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        DbInitMasterList();
        pgp[hXPMgr] = MakeXPMgr();
        pgp[hPackMgr] = MakePackMgr();
    }
    void TearDown() override
    {
        // The resource manager exists only if a test called Rsc(); it is released first, before
        // the managers it was made with.
        if (pgp[hRscMgr])
            pgp[hRscMgr]->Release();
        pgp[hPackMgr]->Release();
        pgp[hXPMgr]->Release();
        pgp[hDbMasterList]->Release();
        KvCoreFixture::TearDown();
    }
    IRscMgr* Rsc()
    {
        // The manager is made on first use; this relies on MakeRscMgr putting the new manager in
        // pgp[hRscMgr], since its result is not kept here.
        if (!pgp[hRscMgr])
            MakeRscMgr();
        return GPObj<IRscMgr>(hRscMgr);
    }
    std::string Text(uint32_t id) { return KvNarrow(Rsc()->RscText(id)); }
    void AddPack(const std::vector<uint8_t>& block)
    {
        // The pack manager gets only a pointer and a size, so each block stays in m_blocks for the
        // whole test; when m_blocks grows, its inner vectors are moved and keep their buffers at
        // the same address.
        m_blocks.push_back(block);
        GPObj<IPackMgr>(hPackMgr)->PackAddMem(m_blocks.back().data(), static_cast<uint32_t>(block.size()));
    }
    std::vector<std::vector<uint8_t>> m_blocks;
};

} // namespace

TEST_F(RscTest, TheFirstStatementMustOpenASlot)
{
    // A text item before XPID fails the parse, and id 5 then reads as "*bad rsc*", the text given
    // for an item that does not exist.
    EXPECT_FALSE(Rsc()->RscParse(u"*5 early\nXPID 0\nEND\n"));
    EXPECT_EQ(Text(5), "*bad rsc*");
    // Comment lines, blank lines and CRLF endings are accepted before XPID.
    EXPECT_TRUE(Rsc()->RscParse(u"// a comment\r\n\r\nXPID 0\r\n*5 late\r\nEND\r\n"));
    EXPECT_EQ(Text(5), "late");
    // A script without XPID fails, and so does an unknown keyword after a valid XPID.
    EXPECT_FALSE(Rsc()->RscParse(u"END\n"));
    EXPECT_FALSE(Rsc()->RscParse(u"XPID 0\nBOGUS 1\nEND\n"));
}

TEST_F(RscTest, TheTextStartsAfterOneSeparator)
{
    // Exactly one comma or space after the id is dropped and a second belongs to the text, so "*17
    // Hello" gives " Hello"; a bare id gives an empty text.
    struct Case { const char16_t* line; const char* text; } cases[] = {
        {u"*17,Hello", "Hello"},
        {u"*17 Hello", "Hello"},
        {u"*17  Hello", " Hello"},
        {u"*17, Hello", " Hello"},
        {u"*17", ""},
    };
    for (const Case& c : cases) {
        std::u16string script = u"XPID 0\n";
        script += c.line;
        script += u"\nEND";
        EXPECT_TRUE(Rsc()->RscParse(script.c_str())) << c.text;
        EXPECT_EQ(Text(17), c.text);
    }
}

TEST_F(RscTest, MultiLineTextsRunToTheNextStarLine)
{
    // The MLTEXT body is taken line by line, keyword lines included, up to a line starting with
    // '*'; a lone "*" line closes it without making an item, so text 3 keeps three lines with
    // their newlines and "*4 after" is read as usual.
    EXPECT_TRUE(Rsc()->RscParse(u"XPID 0\nMLTEXT 3\nline one\nEND\nIMAGE x\n*\n*4 after\nEND\n"));
    EXPECT_EQ(Text(3), "line one\nEND\nIMAGE x\n");
    EXPECT_EQ(Text(4), "after");
    // A body that the text ends inside keeps what came before.
    EXPECT_FALSE(Rsc()->RscParse(u"XPID 0\n*6 kept\nMLTEXT 7\nopen"));
    EXPECT_EQ(Text(6), "kept");
    EXPECT_EQ(Text(7), "open");
    // A script that ends right after MLTEXT's id fails, yet item 8 exists and is empty rather than
    // "*bad rsc*".
    EXPECT_FALSE(Rsc()->RscParse(u"XPID 0\nMLTEXT 8"));   // the text ends on the statement
    EXPECT_EQ(Text(8), "");
}

TEST_F(RscTest, PluginTextsAreNumberedFromTheirSlot)
{
    // Item ids from a plug-in carry its slot in the high 16 bits: with slot 16, "*5 x" is id (16
    // << 16) + 5, which is 1048581.
    const int32_t slot = GPObj<IXPMgr>(hXPMgr)->XPSlot(4101);
    ASSERT_GE(slot, 16);
    EXPECT_TRUE(Rsc()->RscParse(u"XPID 4101\n*5 x\nEND"));
    EXPECT_EQ(Text((static_cast<uint32_t>(slot) << 16) + 5), "x");
    // The next slot up was never opened, so the same item number there reads as missing and RscPtr
    // gives null.
    EXPECT_EQ(Text((static_cast<uint32_t>(slot + 1) << 16) + 5), "*bad rsc*");
    EXPECT_EQ(KvNarrow(RscText(5)), "*bad rsc*");   // slot 0 was never opened
    EXPECT_EQ(Rsc()->RscPtr((static_cast<uint32_t>(slot + 1) << 16) + 5), nullptr);
}

TEST_F(RscTest, DataBlocksAreZeroedAndTheirFirstWordIsTheirPointer)
{
    // VAR makes a block of the given size; SVAR makes a string of fixed length and cuts longer
    // text, so "toolong" with length 4 reads "tool".
    EXPECT_TRUE(Rsc()->RscParse(u"XPID 0\n*1 odd\nVAR 2 24\nSVAR 3 4 toolong\nSVAR 4 8 fits\nEND"));
    auto* block = reinterpret_cast<const uint8_t*>(Rsc()->RscText(2));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(block[i], 0);
    // RscPtr returns whatever pointer is stored in the block's first word.
    int marker = 0;
    void* p = &marker;
    std::memcpy(const_cast<uint8_t*>(block), &p, sizeof(p));
    EXPECT_EQ(Rsc()->RscPtr(2), &marker);
    EXPECT_EQ(Text(3), "tool");
    EXPECT_EQ(Text(4), "fits");

    void* mine = Rsc()->RscAllocData(9, 16);
    EXPECT_EQ(static_cast<const void*>(Rsc()->RscText(9)), mine);
    // A block can be allocated only in a slot that has been opened, and slot 40 never was.
    EXPECT_EQ(Rsc()->RscAllocData((40u << 16) + 1, 16), nullptr);   // never opened

    // After RscAllocStd, the two standard blocks are distinct and the second one's first word
    // reads back as a null pointer.
    Rsc()->RscAllocStd();
    EXPECT_NE(Rsc()->RscText(kRscStdBlock1), Rsc()->RscText(kRscStdBlock2));
    EXPECT_EQ(Rsc()->RscPtr(kRscStdBlock2), nullptr);
}

TEST_F(RscTest, ScriptsThatAskTooMuchFail)
{
    // Each of these scripts must fail: a VAR or SVAR size of two billion, an item id above 65535
    // or below zero, a non-numeric XPID, and an IMAGE file name without quotes.
    struct Case { const char16_t* script; } cases[] = {
        {u"XPID 0\nVAR 1 2000000000\nEND"},
        {u"XPID 0\n*70000 too high\nEND"},
        {u"XPID 0\n*-1 negative\nEND"},
        {u"XPID 0\nSVAR 1 2000000000 x\nEND"},
        {u"XPID none\nEND"},
        {u"XPID 0\nIMAGE 1 unquoted\nEND"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Rsc()->RscParse(c.script)) << KvNarrow(c.script);
}

TEST_F(RscTest, FilesSetTheScriptFolderAndImagesAndDataComeFromIt)
{
    const std::string dir = std::string(std::getenv("HOME")) + "/rsc/";
    const auto bmp = BmpBytes(4, 3);
    KvWriteBytes(dir + "pic.bmp", std::string(bmp.begin(), bmp.end()));
    KvWriteBytes(dir + "table.dat", "abc");
    KvWriteBytes(dir + "main.rsc", "XPID 0\n*1 from file\nIMAGE 2 \"pic.bmp\"\nIMAGE 3 \"none.bmp\"\n"
                                   "DATA 4 \"table.dat\"\nDATA 5 \"none.dat\"\nEND\n");
    // Loading a file puts its folder, with the trailing slash, in item 0, and names in IMAGE and
    // DATA lines are looked up in that folder.
    EXPECT_TRUE(Rsc()->RscLoadFile(KvWide(dir + "main.rsc").c_str()));
    EXPECT_EQ(Text(0), dir);
    EXPECT_EQ(Text(1), "");
    auto* img = static_cast<IImage*>(Rsc()->RscPtr(2));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->ImgGetBits()->width, 4u);
    // A missing image gives a null item, while a missing data file still gives an array, which is
    // empty.
    EXPECT_EQ(Rsc()->RscPtr(3), nullptr);
    auto* data = static_cast<IArray*>(Rsc()->RscPtr(4));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(data->ArrayData()), data->ArrayCount()), "abc");
    auto* none = static_cast<IArray*>(Rsc()->RscPtr(5));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->ArrayCount(), 0u);
    EXPECT_FALSE(Rsc()->RscLoadFile(KvWide(dir + "missing.rsc").c_str()));
    // RscLoadMem decodes UTF-8, so the bytes C3 A9 become the single unit U+00E9 at index 3 of the
    // text; item 0 is emptied because no file folder applies.
    EXPECT_TRUE(Rsc()->RscLoadMem("XPID 0\n*8 caf\xC3\xA9\nEND"));
    EXPECT_EQ(Rsc()->RscText(8)[3], u'\u00E9');
    EXPECT_EQ(Text(0), "");
}

TEST_F(RscTest, PackScriptsAreReadWithTheirImagesAndPlainEntriesOnly)
{
    std::vector<uint8_t> pack = kvpack::BuildPack({
        {"base.rsc", Bytes("XPID 0\n*2 packed\nIMAGE 3 \"icon.bmp\"\nDATA 4 \"t.bin\"\nEND\n"), 0},
        {"icon.bmp", BmpBytes(2, 5), 0},
        {"t.bin", Bytes("xyz"), 0},
        {"skip.RSC", Bytes("XPID 0\n*9 unpacked\nEND\n"), 0},
        {"notes.txt", Bytes("XPID 0\n*10 no\nEND\n"), 0},
    });
    // Mark the last script as not stored plainly.
    size_t at = 4;
    // Each entry is stepped over using the 16-bit little-endian value at its start, beginning at
    // offset 4. Three steps land on the fourth entry, skip.RSC, and the 32-bit field at offset 8
    // within it is set to 999.
    for (int i = 0; i < 3; ++i)
        at += pack[at] | pack[at + 1] << 8;
    kvpack::Put32(pack, at + 8, 999);
    AddPack(pack);

    // When the manager is made, it reads base.rsc along with the image and the data file that
    // base.rsc names from the same pack.
    EXPECT_EQ(Text(2), "packed");   // read when the manager was made
    auto* img = static_cast<IImage*>(Rsc()->RscPtr(3));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->ImgGetBits()->height, 5u);
    auto* data = static_cast<IArray*>(Rsc()->RscPtr(4));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ArrayCount(), 3u);
    EXPECT_EQ(Text(9), "packed");    // never stored: the slot's first item
    // notes.txt has no .rsc extension and is not read either, so id 10 falls back the same way as
    // id 9.
    EXPECT_EQ(Text(10), "packed");

    // A pack added later is read when the packs are walked again.
    AddPack(kvpack::BuildPack({{"late.rsc", Bytes("XPID 0\n*11 late\nEND\n"), 0}}));
    // A pack added after the manager exists is read only when PackForEach hands each pack to the
    // manager again with MSG_PackOnPack.
    GPObj<IPackMgr>(hPackMgr)->PackForEach(u"packrsc", Rsc(), MSG_PackOnPack);
    EXPECT_EQ(Text(11), "late");
}
