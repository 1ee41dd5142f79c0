// MD5, SHA-1 and HMAC-SHA1 through the service against the published test
// vectors, in hex and Base64, text and data forms.
#include <cstdio>
#include <vector>

#include "ServiceFixture.h"
#include "digest/Md5.h"
#include "digest/HmacSha1.h"
#include "digest/Sha1.h"

namespace {

// One known answer: the input bytes and the expected digest as lowercase hex. The input is a
// std::string so that it can hold the million-character SHA-1 input.
struct DigestCase {
    std::string input;
    const char* hex;
};

// RFC 1321's suite.
const DigestCase kMd5[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// FIPS 180-1's three, and the empty string.
const DigestCase kSha1[] = {
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
};

// One keyed case: key and data are held as std::string because several are runs of bytes above
// 0x7F, built by count.
struct HmacCase {
    std::string key, data;
    const char* hex;
};

// RFC 2202, cases 1 to 7.
const HmacCase kHmac[] = {
    {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
    {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
    {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19",
     std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
    {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
    {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
     "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
};

// Adds AsText, which turns a vector's bytes into the service's text type so that the text messages
// can be checked against the same vectors.
class DigestTest : public ServiceFixture {
protected:
    // A string whose UTF-8 form is the bytes (all below 0x80), or null when
    // a byte above 0x7F cannot go through a text.
    static IStr* AsText(const std::string& bytes)
    {
        std::u16string t;
        for (char c : bytes) {
            // The cast keeps this test correct where char is signed: 0xaa would be negative
            // without it and slip past the check.
            if (static_cast<unsigned char>(c) >= 0x80)
                return nullptr;
            // Below 0x80, one byte becomes one UTF-16 unit of the same value, and its UTF-8 form
            // is that same byte, so the digest of the text must equal the digest of the bytes.
            t += char16_t(c);
        }
        return MakeStr(t.c_str(), uint32_t(t.size()));
    }
};

// Each MD5 vector goes through the data message and the text message, and both must give the same
// hex.
TEST_F(DigestTest, Md5VectorsAsDataAndText)
{
    for (const DigestCase& c : kMd5) {
        MSGS_NetDigestData d{c.input.data(), uint32_t(c.input.size()), 0};
        EXPECT_EQ(Ascii(Take(net->Msg(MSG_NetMD5Data, &d))), c.hex) << c.input;
        ObjRef<IStr> text(AsText(c.input));
        EXPECT_EQ(Ascii(Take(net->Msg(MSG_NetMD5Text, text.Get()))), c.hex) << c.input;
    }
}

TEST_F(DigestTest, Sha1VectorsInHexAndBase64)
{
    for (const DigestCase& c : kSha1) {
        MSGS_NetDigestData d{c.input.data(), uint32_t(c.input.size()), 0};
        // The failure is labelled with the input's size, not the input, because the last input is
        // a million characters long.
        EXPECT_EQ(Ascii(Take(net->Msg(MSG_NetSHA1Data, &d))), c.hex) << c.input.size();
    }
    // "abc" in Base64: the 20 digest bytes, 28 characters, no line end.
    ObjRef<IStr> abc(MakeStr(u"abc"));
    MSGS_NetDigestText t{abc.Get(), 1};
    // 20 bytes make six full 3-byte groups and 2 left over: 7 groups of 4 characters, or 28,
    // ending in one '=' pad.
    EXPECT_EQ(Take(net->Msg(MSG_NetSHA1Text, &t)), u"qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    // The same request with base64 cleared answers lowercase hex, which is kSha1's "abc" digest.
    t.base64 = 0;
    EXPECT_EQ(Take(net->Msg(MSG_NetSHA1Text, &t)), u"a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(DigestTest, Rfc2202Cases)
{
    for (const HmacCase& c : kHmac) {
        ObjRef<IStr> key(AsText(c.key));
        ObjRef<IStr> data(AsText(c.data));
        // Only cases 1, 2 and 5 get through here: the others have 0xaa or 0xcd bytes in their key
        // or data.
        if (!key || !data)
            continue;   // bytes above 0x7F have no text form; the data cases below cover them
        MSGS_NetHMACSHA1 m{key.Get(), data.Get(), 0};
        EXPECT_EQ(Ascii(Take(net->Msg(MSG_NetHMACSHA1, &m))), c.hex) << c.data;
    }
}

TEST_F(DigestTest, HmacOfEveryRfc2202CaseOnTheBytes)
{
    for (const HmacCase& c : kHmac) {
        // The digest is computed straight on the bytes, so all seven cases run, including the four
        // the text path skips.
        const auto d = HmacSha1(c.key.data(), c.key.size(), c.data.data(), c.data.size());
        std::string hex;
        for (uint8_t b : d) {
            char two[3];
            // %02x keeps the leading zero, so 0x0b becomes "0b" and each byte gives two
            // characters; two[3] holds those two plus the terminator.
            std::snprintf(two, sizeof two, "%02x", b);
            hex += two;
        }
        EXPECT_EQ(hex, c.hex) << c.data;
    }
}

TEST_F(DigestTest, TextIsDigestedAsUtf8)
{
    // "é" is two bytes in UTF-8: c3 a9.
    ObjRef<IStr> s(MakeStr(u"\u00e9"));
    const char bytes[] = "\xc3\xa9";
    // The literal's array has a terminating zero as a third byte, so the length 2 is given
    // explicitly.
    MSGS_NetDigestData d{bytes, 2, 0};
    EXPECT_EQ(Take(net->Msg(MSG_NetMD5Text, s.Get())), Take(net->Msg(MSG_NetMD5Data, &d)));
}

TEST_F(DigestTest, PiecesGiveTheSameDigestAsOneRun)
{
    std::string all;
    // 300 bytes cycling through the alphabet: several 64-byte blocks plus 44 bytes over.
    for (int i = 0; i < 300; ++i)
        all += char('a' + i % 26);
    // The cuts sit on and around the 64-byte block size of both hashes. At 63 the second Update
    // must complete a buffered block, 64 and 128 end exactly on a boundary, and 65 leaves one byte
    // buffered.
    for (size_t cut : {size_t(1), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(128)}) {
        Md5 one, two;
        one.Update(all.data(), all.size());
        two.Update(all.data(), cut);
        two.Update(all.data() + cut, all.size() - cut);
        EXPECT_EQ(one.Final(), two.Final()) << cut;
        Sha1 s1, s2;
        s1.Update(all.data(), all.size());
        s2.Update(all.data(), cut);
        s2.Update(all.data() + cut, all.size() - cut);
        EXPECT_EQ(s1.Final(), s2.Final()) << cut;
    }
}

TEST_F(DigestTest, MissingRecordAnswersNothing)
{
    // Each of the five digest messages, given a null record, answers null.
    for (uint32_t id : {MSG_NetMD5Text, MSG_NetMD5Data, MSG_NetSHA1Text, MSG_NetSHA1Data, MSG_NetHMACSHA1})
        EXPECT_EQ(net->Msg(id, nullptr), nullptr) << id;
}

} // namespace
