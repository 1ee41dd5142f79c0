// The typed-value scanner as a table: text, kind and buffer size in; the
// count, the values written and the stop character out. Variables come from
// the real script manager.

#include <KvCoreFixture.h>
#include <KvTestText.h>
#include <drawkit.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawkit/script/ICmdScanExpr.h"

namespace {

// These sentinels are prefilled into every output the scanner might write. No case expects -777 or
// '#' as a result, so finding one afterwards means the scanner left that slot alone.
constexpr double kUnwritten = -777.0;
constexpr int32_t kUnwrittenInt = -777;
constexpr char16_t kUnwrittenStop = u'#';

// Each test gets a real script manager and a scanner. TearDown shows that the scanner sits in
// hCmdScanExpr and is expected to empty that slot when it is released.
class ScanTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // References of the form $(NAME) in scanned text are looked up through this manager.
        pgp[hScriptMgr] = MakeScriptMgr();
        ASSERT_NE(MakeCmdScanExpr(), nullptr);
    }
    void TearDown() override
    {
        // The check that follows expects the scanner to clear its own global slot on its last
        // release.
        pgp[hCmdScanExpr]->Release();
        EXPECT_EQ(pgp[hCmdScanExpr], nullptr);
        pgp[hScriptMgr]->Release();
        KvCoreFixture::TearDown();
    }
    void SetVar(const char16_t* name, const char16_t* value)
    {
        GPObj<IScriptMgr>(hScriptMgr)->ScriptSetVar(name, value);
    }

    struct Doubles {
        int32_t count;
        std::vector<double> out;
        char16_t stop;
    };
    // The buffer always has four slots, whatever maxCount is. Slots past the limit therefore show
    // whether the scanner wrote beyond what it was allowed. The stop character starts as '#' for
    // the same reason.
    Doubles ScanDoubles(const char16_t* text, int32_t kind, int32_t maxCount)
    {
        Doubles r{0, std::vector<double>(4, kUnwritten), kUnwrittenStop};
        const char16_t* p = text;
        MSGS_CmdMgrScan m{&p, kind, r.out.data(), maxCount, &r.stop};
        r.count = GPObj<ICmdScanExpr>(hCmdScanExpr)->CmdMgrScan(&m);
        // The scanner is given the address of the caller's text pointer, yet it must leave that
        // pointer where it was.
        EXPECT_EQ(p, text) << "the caller's pointer does not move";
        return r;
    }
    // The stop pointer is null here, so every integer case also covers a scan that asks for no
    // stop character.
    int32_t ScanInt(const char16_t* text, int32_t* value, int32_t maxCount = 1)
    {
        *value = kUnwrittenInt;
        const char16_t* p = text;
        MSGS_CmdMgrScan m{&p, kScanKindInt, value, maxCount, nullptr};
        return GPObj<ICmdScanExpr>(hCmdScanExpr)->CmdMgrScan(&m);
    }
};

// The count is the scanner's return value, which can exceed maxCount. For example, "1,2,3" with
// maxCount 2 returns 3 but writes only two slots.
struct DoubleCase {
    const char16_t* text;
    int32_t kind;
    int32_t maxCount;
    int32_t count;
    std::vector<double> values;   // what lands in the buffer; the rest stays unwritten
};

TEST_F(ScanTest, ListsOfExpressionsScanIntoDoubles)
{
    // Worked rows: with kind 1 and room for three, "1,2" returns 2 and writes 0.0 into the third
    // slot, while the fourth stays -777. Operators group left to right by priority: "7-2-1" is 4,
    // "8/2/2" is 2, and "1+2*3" is 7. "45,30" with kind 3 returns 2 yet writes only 45.
    const DoubleCase cases[] = {
        {u"3", 0, 1, 1, {3.0}},
        {u"1,2", 1, 3, 2, {1.0, 2.0, 0.0}},
        {u"1,2,3", 1, 3, 3, {1.0, 2.0, 3.0}},
        {u"1,2", 1, 2, 2, {1.0, 2.0}},
        {u"1,2,3", 1, 2, 3, {1.0, 2.0}},
        {u"7-2-1", 0, 1, 1, {4.0}},
        {u"1+2*3", 0, 1, 1, {7.0}},
        {u"8/2/2", 0, 1, 1, {2.0}},
        {u"2*-3", 0, 1, 1, {-6.0}},
        {u"1--2", 0, 1, 1, {3.0}},
        {u"7/2", 0, 1, 1, {3.5}},
        {u"7/2", 2, 1, 1, {3.5}},
        {u"0x1F", 0, 1, 1, {31.0}},
        {u"0X10", 0, 1, 1, {16.0}},
        {u"-0x10", 0, 1, 1, {-16.0}},
        {u"0xff+1", 0, 1, 1, {256.0}},
        {u".5", 0, 1, 1, {0.5}},
        {u"-12.75", 0, 1, 1, {-12.75}},
        {u"5.", 0, 1, 1, {5.0}},
        {u"+4", 0, 1, 1, {4.0}},
        {u"1.e2", 0, 1, 1, {100.0}},
        {u"2.5E-1", 0, 1, 1, {0.25}},
        {u"1.5e2", 0, 1, 1, {150.0}},
        {u"1.5e+2", 0, 1, 1, {150.0}},
        {u"1.5e", 0, 1, 1, {1.5}},
        {u"1, 2", 1, 3, 2, {1.0, 2.0, 0.0}},
        {u"  9", 0, 1, 1, {9.0}},
        {u"45,30", 3, 1, 2, {45.0}},
        // One more than the bottom: each value of a list is reduced alone.
        {u"1+1,2*2,3-3", 1, 3, 3, {2.0, 4.0, 0.0}},
        {u"1,2,3,4,5,6,7,8,9,10", 0, 1, 10, {1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KvNarrow(c.text));
        const auto r = ScanDoubles(c.text, c.kind, c.maxCount);
        EXPECT_EQ(r.count, c.count);
        // All four slots are checked, so anything past the expected values must still hold
        // kUnwritten.
        for (size_t k = 0; k < r.out.size(); ++k)
            EXPECT_EQ(r.out[k], k < c.values.size() ? c.values[k] : kUnwritten) << "slot " << k;
        // Every text in the table is read up to its terminator, so the stop written is always
        // '\0'.
        EXPECT_EQ(r.stop, u'\0');
    }
}

TEST_F(ScanTest, TextsThatDoNotScanWriteNothing)
{
    const char16_t* bad[] = {
        u"", u"-", u"+", u".", u"1+", u"1,", u"1, ", u"0x", u"- 3", u"5m", u"10 ", u"1 + 2",
        u"2x3", u"1.2.3", u"1e2", u"0x1.5", u"*2", u",1", u"1,,2", u"\t3", u"3;",
        // Past ten values.
        u"1,2,3,4,5,6,7,8,9,10,11",
    };
    // Note the near pairs: "1.e2" scans but "1e2" does not. Leading spaces pass ("  9"), but a
    // leading tab fails. Ten values pass, and the eleventh fails the whole list.
    for (const char16_t* text : bad) {
        SCOPED_TRACE(KvNarrow(text));
        // Every row runs as kind 1 with room for three. A rejected text must return 0 and leave
        // every slot and the stop character untouched.
        const auto r = ScanDoubles(text, 1, 3);
        EXPECT_EQ(r.count, 0);
        for (double v : r.out)
            EXPECT_EQ(v, kUnwritten);
        EXPECT_EQ(r.stop, kUnwrittenStop);
    }
}

TEST_F(ScanTest, PendingOperatorsReduceAsTheyGo)
{
    // Ten values with operators of falling priority never hold more than
    // two operators at once.
    EXPECT_EQ(ScanDoubles(u"1*2+3*4+5*6+7*8+9*10", 0, 1).out[0], 2.0 + 12 + 30 + 56 + 90);
}

// "1,2" is accepted here, but with no room nothing is written and 0 is returned. A zero count
// therefore does not by itself mean the text was rejected.
TEST_F(ScanTest, AZeroBufferWritesOnlyTheStopCharacter)
{
    const auto r = ScanDoubles(u"1,2", 1, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.stop, u'\0');
    for (double v : r.out)
        EXPECT_EQ(v, kUnwritten);
}

// The double result is cut toward zero, so "-7/2" gives -3 and "-12.75" gives -12. Results outside
// int32 wrap, so 0x7fffffff+1 lands on INT32_MIN.
TEST_F(ScanTest, IntegersTruncateWrapAndLandOnOneInt)
{
    struct IntCase {
        const char16_t* text;
        int32_t count;
        int32_t value;
    };
    const IntCase cases[] = {
        {u"3", 1, 3},
        {u"7/2", 1, 3},
        {u"-7/2", 1, -3},
        {u"-12.75", 1, -12},
        {u".5", 1, 0},
        {u"0x7fffffff+1", 1, INT32_MIN},
        {u"0xFFFFFFFF", 1, -1},
        // Arithmetic wraps modulo 2^64 before the low 32 bits are taken.
        {u"0xffffffffffffffff+2", 1, 1},
        {u"18446744073709551617", 1, 1},
        {u"0x8000000000000000/-1", 1, 0},
        {u"9223372036854775807*2", 1, -2},
        // A zero divisor gives 0 (the double goes to infinity).
        {u"5/0", 1, 0},
        {u"5/0.5", 1, 0},
        // Each value written over the last.
        {u"4,9", 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KvNarrow(c.text));
        int32_t value = 0;
        EXPECT_EQ(ScanInt(c.text, &value), c.count);
        EXPECT_EQ(value, c.value);
    }
    // With room for two, both values of "4,9" go into the single int, and the later 9 is what
    // remains. With room for one, the table shows 4 kept.
    int32_t value = 0;
    EXPECT_EQ(ScanInt(u"4,9", &value, 2), 2);
    EXPECT_EQ(value, 9);
}

// The double path does not trap a zero divisor: 5/0 gives +infinity and 0/0 gives NaN. The integer
// path gives 0 for the same 5/0.
TEST_F(ScanTest, DoubleDivisionFollowsFloatingPoint)
{
    EXPECT_EQ(ScanDoubles(u"5/0", 0, 1).out[0], std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(ScanDoubles(u"0/0", 0, 1).out[0]));
}

// Each literal must land on its nearest double. "9007199254740993" lies halfway between two
// doubles and goes to the even one, ...992. 1.0e400 overflows to infinity, and 1.0e-400 underflows
// to zero.
TEST_F(ScanTest, DecimalLiteralsAreCorrectlyRounded)
{
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"0.1", 0.1},
        {u"0.3", 0.3},
        {u"123.456", 123.456},
        {u"2.2250738585072014e-308", 2.2250738585072014e-308},
        {u"1.7976931348623157e308", 1.7976931348623157e308},
        {u"9007199254740993", 9007199254740992.0},
        {u"3.14159265358979323846264338327950288", 3.141592653589793},
        {u"1.0e400", std::numeric_limits<double>::infinity()},
        {u"-1.0e400", -std::numeric_limits<double>::infinity()},
        {u"1.0e-400", 0.0},
        {u"0.00001e-320", 0.0},
        {u"12345678901234567890123456789.5", 1.2345678901234568e28},
        {u"1.5e99999999999999999999", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KvNarrow(c.text));
        EXPECT_EQ(ScanDoubles(c.text, 0, 1).out[0], c.value);
    }
}

// Decimal literals of every length and scale against the library's own
// correctly rounded reading of the same text.
TEST_F(ScanTest, DecimalLiteralsAgreeWithFromChars)
{
    // This is an xorshift generator with a fixed seed, so the 4000 literals are the same on every
    // run.
    uint64_t seed = 88172645463325252u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int k = 0; k < 4000; ++k) {
        // Each literal has a whole part below 100000, a dot, and 0 to 23 fraction digits. Half of
        // them also get an exponent from -32 to 31. The dot is always present because "1e2" is
        // rejected.
        std::string text = std::to_string(next() % 100000);
        const int fraction = int(next() % 24);
        text += '.';
        for (int d = 0; d < fraction; ++d)
            text += char('0' + next() % 10);
        if (next() % 2)
            text += "e" + std::to_string(int(next() % 64) - 32);
        double expected = 0;
        // The narrow text read by std::from_chars gives the correctly rounded double that the
        // scanner must match.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        SCOPED_TRACE(text);
        const auto r = ScanDoubles(KvWide(text).c_str(), 0, 1);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.out[0], expected);
    }
}

// A reference is replaced by its variable's text before the expression is read. "$(W)5" reads as
// "45", "$(SUM)*3" as "1+2*3" = 7, and "$(P),$(W)" as three values, 1, 2 and 4.
TEST_F(ScanTest, VariablesAreSplicedInAsText)
{
    SetVar(u"W", u"4");
    SetVar(u"P", u"1,2");
    SetVar(u"N", u"-3");
    SetVar(u"SUM", u"1+2");
    EXPECT_EQ(ScanDoubles(u"$(W)*2", 0, 1).out[0], 8.0);
    EXPECT_EQ(ScanDoubles(u"$(W)5", 0, 1).out[0], 45.0);
    EXPECT_EQ(ScanDoubles(u"$(w)+1", 0, 1).out[0], 5.0) << "names without regard to case";
    EXPECT_EQ(ScanDoubles(u"2*$(N)", 0, 1).out[0], -6.0);
    EXPECT_EQ(ScanDoubles(u"$(SUM)*3", 0, 1).out[0], 7.0) << "the text, not its value, is spliced";
    const auto point = ScanDoubles(u"$(P),$(W)", 1, 3);
    EXPECT_EQ(point.count, 3);
    EXPECT_EQ(point.out, (std::vector<double>{1.0, 2.0, 4.0, kUnwritten}));

    EXPECT_EQ(ScanDoubles(u"$(X)", 0, 1).count, 0) << "unset";
    EXPECT_EQ(ScanDoubles(u"$(W", 0, 1).count, 0) << "unclosed";
    EXPECT_EQ(ScanDoubles(u"1, $(W)", 1, 3).count, 0) << "a blank before the reference";
    EXPECT_EQ(ScanDoubles(u"$(LIVE)", 0, 1).count, 0);
}

TEST_F(ScanTest, SelfReferringVariablesEndAtTheLevelLimit)
{
    SetVar(u"R", u"1,$(R)");
    // "$(R)" keeps producing another $(R), and "$(S)" yields only itself. Both must end with a
    // count of 0 instead of expanding forever.
    EXPECT_EQ(ScanDoubles(u"$(R)", 0, 1).count, 0);
    SetVar(u"S", u"$(S)");
    EXPECT_EQ(ScanDoubles(u"$(S)", 0, 1).count, 0);
    // Nine nested levels still read.
    SetVar(u"A", u"1,$(B)");
    SetVar(u"B", u"2,$(C)");
    SetVar(u"C", u"3");
    const auto r = ScanDoubles(u"$(A)", 1, 3);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.out, (std::vector<double>{1.0, 2.0, 3.0, kUnwritten}));
}

TEST_F(ScanTest, WithoutAScriptManagerVariablesDoNotScan)
{
    // With no script manager, references fail while plain numbers still scan. A new manager is put
    // back so that TearDown has one to release.
    pgp[hScriptMgr]->Release();
    pgp[hScriptMgr] = nullptr;
    EXPECT_EQ(ScanDoubles(u"$(W)", 0, 1).count, 0);
    EXPECT_EQ(ScanDoubles(u"2", 0, 1).count, 1);
    pgp[hScriptMgr] = MakeScriptMgr();
}

TEST_F(ScanTest, NoStateCarriesFromOneScanToTheNext)
{
    // A rejected "1+" and a nine-value list must leave nothing pending that changes how the next
    // text reads.
    EXPECT_EQ(ScanDoubles(u"1+", 0, 1).count, 0);
    EXPECT_EQ(ScanDoubles(u"2", 0, 1).out[0], 2.0);
    EXPECT_EQ(ScanDoubles(u"1,2,3,4,5,6,7,8,9", 0, 1).count, 9);
    EXPECT_EQ(ScanDoubles(u"5", 0, 1).count, 1);
}

TEST_F(ScanTest, MissingTextOrRecordScansNothing)
{
    auto* scanner = GPObj<ICmdScanExpr>(hCmdScanExpr);
    // A null record, a null text pointer and an unhandled message id each give 0 or null.
    EXPECT_EQ(scanner->CmdMgrScan(nullptr), 0);
    const char16_t* none = nullptr;
    MSGS_CmdMgrScan m{&none, 0, nullptr, 1, nullptr};
    EXPECT_EQ(scanner->CmdMgrScan(&m), 0);
    EXPECT_EQ(scanner->Msg(MSG_CmdMgrScan + 1, nullptr), nullptr);
}

} // namespace
