// The services object's calendar: splitting and joining times, calendar
// arithmetic, the zone offset and the texts of dates and times.
#include "SvcFixture.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Times count 100-nanosecond ticks, so a second is ten million ticks and a millisecond is ten
// thousand.
constexpr int64_t kSecond = 10000000;
constexpr int64_t kDay = 86400 * kSecond;
constexpr int64_t kMillisecond = 10000;
// Seconds from 1 January 1601 to 1 January 1970.
constexpr int64_t kUnixEpochSeconds = 11644473600;

// Sets a fixed time zone for one test and puts the old one back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* tz)
    {
        // The old TZ is saved, if one is set, before it is replaced; tzset makes the C library
        // take the new zone at once.
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        // The old TZ is put back, or TZ is removed if none was set, and tzset runs again so later
        // tests see the usual zone.
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

class SvcDateTest : public SvcTest {
protected:
    TIMEFIELDS Split(int64_t time, bool local = false)
    {
        TIMEFIELDS f{};
        // The local flag travels as 1 or 0 in the message's byte field.
        MSGS_SvcTimeSplit m{&time, &f, static_cast<uint8_t>(local ? 1 : 0)};
        Send(MSG_SvcTimeSplit, &m);
        return f;
    }
    int64_t Join(const TIMEFIELDS& f)
    {
        // The output starts at -1, so a join that leaves it alone shows up as a wrong value.
        int64_t out = -1;
        MSGS_SvcTimeJoin m{&f, &out};
        Send(MSG_SvcTimeJoin, &m);
        return out;
    }
    int64_t Add(uint32_t msg, int64_t time, int32_t n)
    {
        MSGS_SvcAddTime m{&time, n};
        Send(msg, &m);
        return time;
    }
    std::u16string Text(uint32_t msg, int64_t time)
    {
        // The string starts as "old" so an untouched string can be seen, and the returned pointer
        // must read the same as the string that was passed in.
        IStr* s = MakeStr(u"old");
        MSGS_SvcTimeText m{s, &time};
        std::u16string text = static_cast<const char16_t*>(Send(msg, &m));
        EXPECT_EQ(text, s->StrText());
        s->Release();
        return text;
    }
    std::u16string Name(uint32_t msg, int32_t value, uint32_t form)
    {
        // The text comes from the reply pointer; the cases that expect "old" rely on the message
        // leaving the string untouched and still returning its text.
        IStr* s = MakeStr(u"old");
        MSGS_SvcNameText m{s, value, form};
        std::u16string text = static_cast<const char16_t*>(Send(msg, &m));
        s->Release();
        return text;
    }
    static TIMEFIELDS Fields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
    {
        // Fields not set here, such as weekday and dayOfYear, stay zero, so a join must work from
        // the date and time alone.
        TIMEFIELDS f{};
        f.year = static_cast<uint16_t>(year);
        f.month = static_cast<uint8_t>(month);
        f.day = static_cast<uint8_t>(day);
        f.hour = static_cast<uint8_t>(hour);
        f.minute = static_cast<uint8_t>(minute);
        f.second = static_cast<uint8_t>(second);
        f.millisecond = static_cast<uint16_t>(ms);
        return f;
    }
};

} // namespace

TEST_F(SvcDateTest, TheStartOfTheScaleIsMonday1January1601)
{
    // Tick zero is midnight at the start of the scale. Weekday counts Sunday as 0, so 1 is a
    // Monday, and dayNumber counts days from zero.
    TIMEFIELDS f = Split(0);
    EXPECT_EQ(f.year, 1601);
    EXPECT_EQ(f.month, 1);
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.hour, 0);
    EXPECT_EQ(f.weekday, 1);
    EXPECT_EQ(f.firstWeekday, 1);
    EXPECT_EQ(f.dayOfYear, 1);
    EXPECT_EQ(f.dayNumber, 0u);
    EXPECT_EQ(f.daysInMonth, 31);
    EXPECT_EQ(f.leap, 0);
}

TEST_F(SvcDateTest, LeapDayJoinsAndSplitsBackToTheSameFields)
{
    TIMEFIELDS in = Fields(2024, 2, 29, 13, 45, 30, 250);
    TIMEFIELDS f = Split(Join(in));
    EXPECT_EQ(f.year, 2024);
    EXPECT_EQ(f.month, 2);
    EXPECT_EQ(f.day, 29);
    EXPECT_EQ(f.hour, 13);
    EXPECT_EQ(f.minute, 45);
    EXPECT_EQ(f.second, 30);
    EXPECT_EQ(f.millisecond, 250);
    EXPECT_EQ(f.leap, 1);
    EXPECT_EQ(f.daysInMonth, 29);
    EXPECT_EQ(f.dayOfYear, 60);
    EXPECT_EQ(f.weekday, 4);        // a Thursday
    EXPECT_EQ(f.firstWeekday, 4);   // 1 February 2024 was a Thursday too
    // Every day of a leap year, January included, joins to its own day.
    EXPECT_EQ(Join(Fields(2024, 1, 1)), (kUnixEpochSeconds + 1704067200) * kSecond);
    // 1704067200 and 951868800 are the Unix second counts for 1 January 2024 and 1 March 2000, so
    // adding kUnixEpochSeconds turns them into seconds from 1601.
    EXPECT_EQ(Join(Fields(2000, 3, 1)), (kUnixEpochSeconds + 951868800) * kSecond);
}

TEST_F(SvcDateTest, JoinAndSplitAgreeWithTheCLibraryFrom1601To9999)
{
    // An odd step walks through every time of day, weekday and month.
    constexpr int64_t kFirst = -kUnixEpochSeconds;
    constexpr int64_t kLast = 253402300799;   // 31 December 9999 23:59:59
    // Each step adds 3607 seconds beyond a week. After 24 steps the drift is 86568 seconds, one
    // day and 168 seconds, so the weekday moves by one while the hour and second keep shifting.
    constexpr int64_t kStep = 7 * 86400 + 3607;
    constexpr int kMs = 234;
    int failures = 0;
    // At most five failures are reported so that a broken conversion does not flood the output;
    // the loop needs a 64-bit time_t and a gmtime_r that handles years back to 1601.
    for (int64_t unix = kFirst; unix <= kLast && failures < 5; unix += kStep) {
        time_t t = static_cast<time_t>(unix);
        struct tm g {};
        ASSERT_NE(gmtime_r(&t, &g), nullptr);
        // The 234 milliseconds are added as 2,340,000 ticks; the C library's seconds cannot hold
        // them, so the millisecond field is checked on its own.
        int64_t time = (unix + kUnixEpochSeconds) * kSecond + kMs * 10000;
        TIMEFIELDS f = Split(time);
        bool splits = f.year == g.tm_year + 1900 && f.month == g.tm_mon + 1 && f.day == g.tm_mday && f.hour == g.tm_hour &&
                      f.minute == g.tm_min && f.second == g.tm_sec && f.millisecond == kMs && f.weekday == g.tm_wday &&
                      f.dayOfYear == g.tm_yday + 1;
        // Fields made by the C library join to the time timegm gives them.
        TIMEFIELDS in = Fields(g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min, g.tm_sec, kMs);
        int64_t expected = (static_cast<int64_t>(timegm(&g)) + kUnixEpochSeconds) * kSecond + kMs * 10000;
        // Both joins must agree with each other and with the tick count that was split, so the
        // round trip is exact.
        bool joins = Join(in) == expected && expected == time;
        if (!splits || !joins) {
            ++failures;
            ADD_FAILURE() << "unix time " << unix << ": split " << f.year << "-" << int(f.month) << "-" << int(f.day) << " "
                          << int(f.hour) << ":" << int(f.minute) << ":" << int(f.second) << (joins ? "" : ", joins elsewhere");
        }
    }
}

TEST_F(SvcDateTest, MonthsAndYearsMoveByTheCalendar)
{
    // Months move by the calendar, and a day past the end of the target month is clamped. For
    // example, 29 February 2024 plus 12 months is 28 February 2025, and 31 January minus 2 months
    // is 30 November 2023; the hour is kept.
    int64_t leapDay = Join(Fields(2024, 2, 29, 8));
    TIMEFIELDS f = Split(Add(MSG_SvcAddMonths, leapDay, 12));
    EXPECT_EQ(f.year, 2025);
    EXPECT_EQ(f.month, 2);
    EXPECT_EQ(f.day, 28);
    EXPECT_EQ(f.hour, 8);
    f = Split(Add(MSG_SvcAddMonths, Join(Fields(2024, 1, 31)), -2));
    EXPECT_EQ(f.year, 2023);
    EXPECT_EQ(f.month, 11);
    EXPECT_EQ(f.day, 30);
    f = Split(Add(MSG_SvcAddMonths, Join(Fields(2024, 11, 15)), 3));
    EXPECT_EQ(f.year, 2025);
    EXPECT_EQ(f.month, 2);
    f = Split(Add(MSG_SvcAddYears, Join(Fields(2020, 6, 1)), -19));
    EXPECT_EQ(f.year, 2001);
    EXPECT_EQ(f.month, 6);

    // This is one second before 2024. Seconds, minutes, hours and days are fixed steps, so 60 days
    // on lands on 29 February 2024 at the same time of day.
    int64_t t = Join(Fields(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(Add(MSG_SvcAddSeconds, t, 1), Join(Fields(2024, 1, 1)));
    EXPECT_EQ(Add(MSG_SvcAddMinutes, t, -59), Join(Fields(2023, 12, 31, 23, 0, 59)));
    EXPECT_EQ(Add(MSG_SvcAddHours, t, 25), Join(Fields(2024, 1, 2, 0, 59, 59)));
    EXPECT_EQ(Add(MSG_SvcAddDaysN, t, 60), Join(Fields(2024, 2, 29, 23, 59, 59)));
    // The ends of the scale hold instead of wrapping.
    EXPECT_EQ(Add(MSG_SvcAddDaysN, INT64_MAX - kDay, INT32_MAX), INT64_MAX);
    EXPECT_EQ(Add(MSG_SvcAddDaysN, INT64_MIN + kDay, INT32_MIN), INT64_MIN);

    int64_t day = t;
    // MSG_SvcTruncDay cuts the time in place back to midnight of the same day.
    Send(MSG_SvcTruncDay, &day);
    EXPECT_EQ(day, Join(Fields(2023, 12, 31)));
}

TEST_F(SvcDateTest, DatesBeyondTheScaleHoldAtItsEnds)
{
    // The last time the scale holds is 14 September 30828 02:48:05.477.
    const int64_t last = Join(Fields(30828, 9, 14, 2, 48, 5, 477));
    // INT64_MAX rounded down to a whole millisecond, 9223372036854770000, is the last time that
    // splits into fields, so joins past it saturate.
    EXPECT_EQ(last, INT64_MAX / kMillisecond * kMillisecond);
    // Results past the end of the scale become INT64_MAX, and those before 1601 become INT64_MIN.
    // The year 65535 is the largest a 16-bit field holds, and the last case checks that a result
    // just inside the range is not clamped.
    struct Case {
        const char* what;
        int64_t got;
        int64_t expected;
    } const cases[] = {
        {"a day later", Join(Fields(30828, 9, 15)), INT64_MAX},
        {"the next year", Join(Fields(30829, 1, 1)), INT64_MAX},
        {"the largest year", Join(Fields(65535, 12, 31, 23, 59, 59, 999)), INT64_MAX},
        {"30,000 years on", Add(MSG_SvcAddYears, Join(Fields(2024, 1, 1)), 30000), INT64_MAX},
        {"years beyond the field", Add(MSG_SvcAddYears, Join(Fields(2024, 1, 1)), 70000), INT64_MAX},
        {"40,000 years back", Add(MSG_SvcAddYears, Join(Fields(2024, 1, 1)), -40000), INT64_MIN},
        {"360,000 months on", Add(MSG_SvcAddMonths, Join(Fields(2024, 1, 1)), 360000), INT64_MAX},
        {"480,000 months back", Add(MSG_SvcAddMonths, Join(Fields(2024, 1, 1)), -480000), INT64_MIN},
        {"a year on within range", Add(MSG_SvcAddYears, Join(Fields(30000, 3, 1)), 800), Join(Fields(30800, 3, 1))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(SvcDateTest, TimeUnitsAreStepsOfTheScale)
{
    // Units 0 to 4 are a second, a minute, an hour, a day and a week in ticks, and unit 6 also
    // gives one second.
    const int64_t expected[] = {kSecond, 60 * kSecond, 3600 * kSecond, kDay, 7 * kDay, 116444988000000000, kSecond};
    for (uint32_t unit = 0; unit < 7; ++unit) {
        int64_t out = 0;
        MSGS_SvcTimeUnit m{&out, unit};
        Send(MSG_SvcTimeUnit, &m);
        EXPECT_EQ(out, expected[unit]) << unit;
    }
}

TEST_F(SvcDateTest, LocalTimeFollowsTheZoneOffset)
{
    ZoneGuard zone("KVT-3");   // three hours east of UTC, no daylight time
    int64_t utc = Join(Fields(2024, 3, 10, 22, 5));
    int64_t t = utc;
    // MSG_SvcSubTzBias turns UTC into local time, adding three hours for this zone, and
    // MSG_SvcAddTzBias turns it back.
    Send(MSG_SvcSubTzBias, &t);
    EXPECT_EQ(t - utc, 3 * 3600 * kSecond);
    Send(MSG_SvcAddTzBias, &t);
    EXPECT_EQ(t, utc);

    // A split with local set applies the same offset, so 22:05 UTC on 10 March becomes 1:05 on 11
    // March.
    TIMEFIELDS f = Split(utc, true);
    EXPECT_EQ(f.day, 11);
    EXPECT_EQ(f.hour, 1);

    EXPECT_EQ(Text(MSG_SvcDateText, utc), u"March 11, 2024");
    EXPECT_EQ(Text(MSG_SvcTimeText, utc), u"1:05 AM");
    // The date and the time are joined by two spaces.
    EXPECT_EQ(Text(MSG_SvcDateTimeText, utc), u"March 11, 2024  1:05 AM");
    // Times use a 12-hour clock with no leading zero: local midnight, 21:00 UTC, reads 12:00 AM;
    // local 12:30 reads 12:30 PM; and 13:09 reads 1:09 PM.
    EXPECT_EQ(Text(MSG_SvcTimeText, Join(Fields(2024, 3, 10, 21, 0))), u"12:00 AM");
    EXPECT_EQ(Text(MSG_SvcTimeText, Join(Fields(2024, 3, 10, 9, 30))), u"12:30 PM");
    EXPECT_EQ(Text(MSG_SvcTimeText, Join(Fields(2024, 3, 10, 10, 9))), u"1:09 PM");

    char16_t buf[kSvcMaxNumText];
    // MSG_SvcPutDate and MSG_SvcPutTime each write at *at and move it past their text, so the two
    // texts run together with no separator, and a zero is left at the new position.
    char16_t* at = buf;
    MSGS_SvcPutTime put{&at, utc};
    Send(MSG_SvcPutDate, &put);
    Send(MSG_SvcPutTime, &put);
    EXPECT_EQ(std::u16string(buf), u"March 11, 20241:05 AM");
    EXPECT_EQ(*at, 0);
}

TEST_F(SvcDateTest, TodayIsMarkedOnlyInTheCurrentMonth)
{
    uint64_t now = 0;
    System()->SysGetTime(&now);
    TIMEFIELDS f = Split(static_cast<int64_t>(now));
    // The today field equals the day only for a time in the current month, and is 0 for other
    // months.
    EXPECT_EQ(f.today, f.day);
    EXPECT_EQ(Split(Join(Fields(2001, 5, 5))).today, 0);
    EXPECT_EQ(Split(Join(Fields(9000, 5, 5))).today, 0);
}

TEST_F(SvcDateTest, MonthDayAndYearNamesInThreeForms)
{
    // Form 0 is one letter, form 1 the short name ("Thur" for Thursday) and form 2 the full name,
    // with days counted from Sunday as 0. Year forms 0 and 1 give two digits, and form 3 gives the
    // whole year.
    EXPECT_EQ(Name(MSG_SvcMonthName, 1, 0), u"J");
    EXPECT_EQ(Name(MSG_SvcMonthName, 9, 1), u"Sep");
    EXPECT_EQ(Name(MSG_SvcMonthName, 12, 2), u"December");
    EXPECT_EQ(Name(MSG_SvcDayName, 4, 0), u"T");
    EXPECT_EQ(Name(MSG_SvcDayName, 4, 1), u"Thur");
    EXPECT_EQ(Name(MSG_SvcDayName, 0, 2), u"Sunday");
    EXPECT_EQ(Name(MSG_SvcYearText, 2007, 0), u"07");
    EXPECT_EQ(Name(MSG_SvcYearText, 1999, 1), u"99");
    EXPECT_EQ(Name(MSG_SvcYearText, 2024, 3), u"2024");
    // Out of range leaves the string as it was.
    EXPECT_EQ(Name(MSG_SvcMonthName, 13, 1), u"old");
    EXPECT_EQ(Name(MSG_SvcMonthName, 0, 1), u"old");
    EXPECT_EQ(Name(MSG_SvcMonthName, 3, 3), u"old");
    EXPECT_EQ(Name(MSG_SvcDayName, 7, 0), u"old");
    EXPECT_EQ(Name(MSG_SvcDayName, -1, 0), u"old");
}
