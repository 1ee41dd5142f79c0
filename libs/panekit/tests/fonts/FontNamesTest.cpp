/*
 * Checks three parts of font-name handling without a font manager. FontNameIsBare decides which
 * plain file names are accepted, FontAliasFile maps requested names onto substitute files, and the
 * embedded pack must hold every aliased file. Each test walks a table of inputs with their
 * expected answers, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <KvCoreFixture.h>
#include <KvTestText.h>
#include <panekit.h>

namespace {

struct NameCase {
    const char16_t* name;
    bool bare;
};

TEST(FontNames, OnlyBareFileNamesPass)
{
    // The length limit is inclusive: a name of exactly kFontNameMax characters passes, and one
    // more character fails.
    const std::u16string longest(kFontNameMax, u'a');
    const std::u16string tooLong(kFontNameMax + 1, u'a');
    // Spaces and single dots pass. Either slash, any "..", the wildcard characters, ';' and
    // control characters fail, and so do null and empty names.
    const NameCase cases[] = {
        {u"arial.ttf", true},
        {u"DejaVuSans.ttf", true},
        {u"my font.v2.ttf", true},
        {longest.c_str(), true},
        {nullptr, false},
        {u"", false},
        {tooLong.c_str(), false},
        {u"../arial.ttf", false},
        {u"..", false},
        {u"a..ttf", false},
        {u"fonts/arial.ttf", false},
        {u"/usr/share/fonts/arial.ttf", false},
        {u"fonts\\arial.ttf", false},
        {u"*.ttf", false},
        {u"aria?.ttf", false},
        {u"[a]rial.ttf", false},
        {u"a.ttf;b.ttf", false},
        {u"arial\n.ttf", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(FontNameIsBare(c.name), c.bare) << KvNarrow(c.name);
}

TEST(FontNames, AliasesIgnoreAsciiCase)
{
    // Lookups ignore ASCII case and match whole names only. A name that is already a real file, a
    // shortened or extended name, and null all give null.
    struct AliasCase {
        const char16_t* name;
        const char16_t* file;
    };
    const AliasCase cases[] = {
        {u"arial.ttf", u"LiberationSans-Regular.ttf"},
        {u"ARIAL.TTF", u"LiberationSans-Regular.ttf"},
        {u"Verdana.ttf", u"DejaVuSans.ttf"},
        {u"trebuc.ttf", u"LiberationSans-Regular.ttf"},
        {u"unicode.ttf", u"DejaVuSans.ttf"},
        {u"monos.ttf", u"DejaVuSansMono.ttf"},
        {u"DejaVuSans.ttf", nullptr},
        // The plain-text printer's faces are asked for by face name.
        {u"arial", u"LiberationSans-Regular.ttf"},
        {u"Courier New", u"LiberationMono-Regular.ttf"},
        {u"COURIER NEW", u"LiberationMono-Regular.ttf"},
        {u"Courier", nullptr},
        {u"arial.ttf2", nullptr},
        {nullptr, nullptr},
    };
    for (const AliasCase& c : cases) {
        const char16_t* got = FontAliasFile(c.name);
        if (!c.file) {
            EXPECT_EQ(got, nullptr);
        } else {
            // A null result becomes an empty string, so the comparison fails instead of building a
            // string from null.
            EXPECT_EQ(std::u16string(got ? got : u""), std::u16string(c.file));
        }
    }
}

using FontPack = KvCoreFixture;

// The embedded pack carries every file the alias table points to, and the
// program's own fonts under their own names, as TrueType data.
TEST_F(FontPack, CarriesTheAliasedFiles)
{
    ObjRef<IPackMgr> packs(MakePackMgr());
    ASSERT_TRUE(packs);
    const char16_t* names[] = {FontAliasFile(u"arial.ttf"), FontAliasFile(u"verdana.ttf"),
                               FontAliasFile(u"trebuc.ttf"), u"DejaVuSans.ttf", u"DejaVuSansMono.ttf"};
    for (const char16_t* name : names) {
        uint32_t size = 0;
        const auto* data = static_cast<const uint8_t*>(packs->PackFindAll(nullptr, name, &size));
        ASSERT_NE(data, nullptr) << KvNarrow(name);
        // A size above four bytes keeps the four-byte comparison below inside the data.
        ASSERT_GT(size, 4u);
        // 00 01 00 00 is the TrueType sfnt version tag that opens such a file.
        const uint8_t trueType[] = {0, 1, 0, 0};
        EXPECT_EQ(std::memcmp(data, trueType, 4), 0) << KvNarrow(name);
    }
}

}  // namespace
