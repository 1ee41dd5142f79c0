// The key store that stands in for the registry.
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "SysTestSupport.h"

using namespace systest;

namespace {

// Each helper sends its message against the current user's root only, so the tests below never
// touch the local machine root except to check that it stays empty.
class SystemKeyStore : public SysTest {
protected:
    // For text kinds the store measures the string itself (see the reads below), so callers here
    // pass 0 or a wrong size; for other kinds size is the byte count of data.
    bool Write(const char16_t* key, const char16_t* name, const void* data, uint32_t size, uint32_t type)
    {
        MSGS_SysRegWrite m{REGROOT_CURRENT_USER, key, name, data, size, type};
        return System()->SysRegWrite(&m);
    }
    // size is in and out: the buffer's capacity in bytes goes in, the value's byte count comes
    // back, and type may be null when the caller does not want it.
    bool Read(const char16_t* key, const char16_t* name, void* data, uint32_t* size, uint32_t* type)
    {
        MSGS_SysRegRead m{REGROOT_CURRENT_USER, key, name, data, size, type};
        return System()->SysRegRead(&m);
    }
    // Every value is kept in this one file, so the tests can stat it and append raw lines to it.
    std::string StoreFile() const { return std::string(std::getenv("XDG_CONFIG_HOME")) + "/korvane/registry.ini"; }
};

TEST_F(SystemKeyStore, ValuesOfEachKindRoundTrip)
{
    const uint32_t dword = 0xA1B2C3D4;
    // These bytes, and the '=' and brackets in the value name below, are characters that would
    // clash with a line-based file; the round trip shows that names and data survive them.
    const uint8_t blob[] = {0, 1, 0xFF, '=', '\n', ']'};
    ASSERT_TRUE(Write(u"Software\\Korvane\\Test", u"Text", u"hello", 3, REGKIND_SZ));
    ASSERT_TRUE(Write(u"Software\\Korvane\\Test", u"Number", &dword, 4, REGKIND_DWORD));
    ASSERT_TRUE(Write(u"Software\\Korvane\\Test", u"odd=name[1]", blob, sizeof blob, REGKIND_BINARY));
    // An empty value name stands for the key's default value.
    ASSERT_TRUE(Write(u"Software\\Korvane\\Test", u"", u"default", 0, REGKIND_EXPAND_SZ));

    char16_t text[32];
    uint32_t size = sizeof text, type = 0;
    ASSERT_TRUE(Read(u"Software\\Korvane\\Test", u"Text", text, &size, &type));
    EXPECT_EQ(size, 12u);                    // the given size 3 was ignored: 5 units and the 0
    EXPECT_EQ(type, static_cast<uint32_t>(REGKIND_SZ));
    EXPECT_EQ(U8(text), "hello");

    uint32_t number = 0;
    size = sizeof number;
    ASSERT_TRUE(Read(u"software/korvane/TEST", u"number", &number, &size, &type));   // case and "/" do not matter
    EXPECT_EQ(number, dword);
    EXPECT_EQ(type, static_cast<uint32_t>(REGKIND_DWORD));

    uint8_t back[16];
    size = sizeof back;
    // A null type pointer is accepted and only skips reporting the kind.
    ASSERT_TRUE(Read(u"Software\\Korvane\\Test", u"odd=name[1]", back, &size, nullptr));
    ASSERT_EQ(size, sizeof blob);
    EXPECT_EQ(std::memcmp(back, blob, sizeof blob), 0);

    size = sizeof text;
    ASSERT_TRUE(Read(u"Software\\Korvane\\Test", u"", text, &size, &type));
    EXPECT_EQ(U8(text), "default");
    EXPECT_EQ(type, static_cast<uint32_t>(REGKIND_EXPAND_SZ));
}

TEST_F(SystemKeyStore, SizesAndMissingValues)
{
    // "abcdef" plus its terminator is 7 UTF-16 units, 14 bytes.
    ASSERT_TRUE(Write(u"Software\\K", u"V", u"abcdef", 0, REGKIND_SZ));
    uint32_t size = 0;
    // A null data pointer with a size pointer only reports the value's size and still counts as
    // success.
    EXPECT_TRUE(Read(u"Software\\K", u"V", nullptr, &size, nullptr));   // asks for the size
    EXPECT_EQ(size, 14u);
    char16_t small[4];
    size = sizeof small;
    // 4 units give 8 bytes, fewer than 14, so the read fails but still reports the needed 14.
    EXPECT_FALSE(Read(u"Software\\K", u"V", small, &size, nullptr));    // too small: nothing copied
    EXPECT_EQ(size, 14u);
    size = 8;
    EXPECT_FALSE(Read(u"Software\\K", u"Missing", small, &size, nullptr));
    // Without a size pointer a read always fails.
    EXPECT_FALSE(Read(u"Software\\K", u"V", small, nullptr, nullptr));
    // A text kind needs data even when size is 0, and binary data may be null only when its size
    // is 0, which stores an empty value.
    EXPECT_FALSE(Write(u"Software\\K", u"V", nullptr, 0, REGKIND_SZ));
    EXPECT_FALSE(Write(u"Software\\K", u"B", nullptr, 4, REGKIND_BINARY));
    EXPECT_TRUE(Write(u"Software\\K", u"Empty", nullptr, 0, REGKIND_BINARY));
}

TEST_F(SystemKeyStore, ReadingMakesTheKeyAndDeleteRemovesTheValue)
{
    ISystem* sys = System();
    // A missing value still creates the key and each parent on read, but only under the root asked
    // for, and a partial component such as "Ne" does not match "New".
    EXPECT_FALSE(sys->SysRegKeyExists(REGROOT_CURRENT_USER, u"Software\\New\\Key"));
    uint32_t size = 4, v = 0;
    EXPECT_FALSE(Read(u"Software\\New\\Key", u"x", &v, &size, nullptr));
    EXPECT_TRUE(sys->SysRegKeyExists(REGROOT_CURRENT_USER, u"Software\\New\\Key"));
    EXPECT_TRUE(sys->SysRegKeyExists(REGROOT_CURRENT_USER, u"Software\\New"));   // a parent exists too
    EXPECT_FALSE(sys->SysRegKeyExists(REGROOT_LOCAL_MACHINE, u"Software\\New\\Key"));
    EXPECT_FALSE(sys->SysRegKeyExists(REGROOT_CURRENT_USER, u"Software\\Ne"));

    v = 5;
    ASSERT_TRUE(Write(u"Software\\New\\Key", u"x", &v, 4, REGKIND_DWORD));
    // Value names match without case, so "X" deletes "x", and a second delete fails because
    // nothing is left.
    EXPECT_TRUE(sys->SysRegDelete(REGROOT_CURRENT_USER, u"Software\\New\\Key", u"X"));
    EXPECT_FALSE(sys->SysRegDelete(REGROOT_CURRENT_USER, u"Software\\New\\Key", u"x"));
    size = 4;
    EXPECT_FALSE(Read(u"Software\\New\\Key", u"x", &v, &size, nullptr));
}

TEST_F(SystemKeyStore, UnknownRootsFail)
{
    // 0x12345, 0 and 7 are not roots the store knows, so write, exists and delete all fail.
    MSGS_SysRegWrite w{0x12345, u"Software", u"x", u"y", 0, REGKIND_SZ};
    EXPECT_FALSE(System()->SysRegWrite(&w));
    EXPECT_FALSE(System()->SysRegKeyExists(0, u"Software"));
    EXPECT_FALSE(System()->SysRegDelete(7, u"Software", u"x"));
}

TEST_F(SystemKeyStore, TheFileIsTheUsersAlone)
{
    ASSERT_TRUE(Write(u"Software\\K", u"V", u"x", 0, REGKIND_SZ));
    struct stat st;
    ASSERT_EQ(stat(StoreFile().c_str(), &st), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SystemKeyStore, DamagedLinesAreSkipped)
{
    ASSERT_TRUE(Write(u"Software\\K", u"Good", u"ok", 0, REGKIND_SZ));
    {
        std::ofstream out(StoreFile(), std::ios::app);
        // The appended lines lack '=', carry non-hex data, an odd count of hex digits, an empty
        // kind, a kind above the 32-bit maximum of 4294967295, and an unclosed "[": each is
        // skipped, and the good value before them still reads.
        out << "garbage without equals\nBad=1:zz\nOdd=1:abc\nNoKind=:00\nHuge=99999999999:00\n[\n";
    }
    char16_t text[8];
    uint32_t size = sizeof text;
    EXPECT_TRUE(Read(u"Software\\K", u"Good", text, &size, nullptr));
    for (const char16_t* name : {u"Bad", u"Odd", u"NoKind", u"Huge"}) {
        size = sizeof text;
        EXPECT_FALSE(Read(u"Software\\K", name, text, &size, nullptr)) << U8(name);
    }
}

TEST_F(SystemKeyStore, DefaultUserInfo)
{
    // The '?' shows that the message writes the buffers even when nothing is stored.
    char16_t name[260] = {u'?', 0};
    char16_t company[260] = {u'?', 0};
    MSGS_SysDefUserInfo m{name, company};
    Send(MSG_SysDefUserInfo, &m);
    EXPECT_EQ(name[0], 0);                  // emptied when there is nothing
    EXPECT_EQ(company[0], 0);

    const char16_t* key = u"Software\\Microsoft\\MS Setup (ACME)\\User Info";
    ASSERT_TRUE(Write(key, u"DefName", u"Ada", 0, REGKIND_SZ));
    const std::u16string longCompany(400, u'c');
    ASSERT_TRUE(Write(key, u"DefCompany", longCompany.c_str(), 0, REGKIND_SZ));
    Send(MSG_SysDefUserInfo, &m);
    EXPECT_EQ(U8(name), "Ada");
    // 400 units go into a 260-unit buffer: 259 are copied and the last unit holds the terminator.
    EXPECT_EQ(std::u16string(company), std::u16string(259, u'c'));   // bounded by the buffer
}

} // namespace
