// The services object's calendar: splitting and joining times on the
// 100-ns scale that starts on 1 January 1601 (proleptic Gregorian), adding
// calendar units, the zone offset, and the texts of dates and times.
#include <algorithm>
#include <cstdint>
#include <string>

#include "basekit/core/IntMath.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "services/CServices.h"
#include "services/SvcNumText.h"

using namespace svcnum;

namespace {

// The scale counts 100-ns ticks, so a millisecond is 10,000 of them. The coarser units are built
// from the second and the day shared with the dispatcher's AddTicks cases.
constexpr int64_t kTicksPerMs = 10000;
constexpr int64_t kTicksPerMinute = 60 * kSvcTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerWeek = 7 * kSvcTicksPerDay;
// 1 January 1970 07:00 on this scale.
constexpr int64_t kMark1970 = 116444988000000000;

// Days of a common year before each month, indexed by month from 0. Index 12 holds 365 so that
// DaysInMonth can read month0 + 1 for December. Callers add the leap day from March on.
constexpr uint16_t kDaysBefore[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Indexed by month from 0, and the day tables by weekday from 0 for Sunday, the numbering Split
// writes. The abbreviation of Thursday has four letters, so kDayAbbrev is not the first three
// letters of each day.
constexpr const char16_t* kMonths[12] = {u"January", u"February", u"March", u"April", u"May", u"June",
                                         u"July", u"August", u"September", u"October", u"November", u"December"};
constexpr const char16_t* kDays[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* kDayAbbrev[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thur", u"Fri", u"Sat"};

// Floor division (FloorDiv), so that times before 1601 split into fields in
// range.
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Time arithmetic saturates at the ends of the scale instead of wrapping.
int64_t SatAdd(int64_t a, int64_t b)
{
    // On overflow the sign of b chooses the end: a sum can only pass the top when b is positive,
    // and only pass the bottom when b is negative.
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

int64_t SatMul(int64_t a, int64_t b)
{
    int64_t r;
    // An overflowing product takes the sign the true product would have, negative when exactly one
    // factor is negative.
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return r;
}

// Gregorian rule: 1900 is not a leap year, while 2000 and 2024 are.
bool IsLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int64_t year, int month0)
{
    // For February of a leap year this is 59 - 31 + 1 = 29.
    return kDaysBefore[month0 + 1] - kDaysBefore[month0] + (month0 == 1 && IsLeap(year) ? 1 : 0);
}

// Days from 1 January 1601 to 1 January of the year that many years later:
// the leap days counted are those of the years before it only.
int64_t DaysBeforeYear(int64_t elapsed)
{
    // With FloorDiv rounding down, a negative count also works: elapsed -1 gives -365 - 1 + 1 - 1
    // = -366, because 1600 is a leap year.
    return 365 * elapsed + FloorDiv(elapsed, 4) - FloorDiv(elapsed, 100) + FloorDiv(elapsed, 400);
}

void Split(int64_t time, TIMEFIELDS& f)
{
    // Each step keeps the remainder for one field and floors the rest into the next unit, so
    // negative times still give fields in range. For example, -1 tick gives 23:59:59.999 on 31
    // December 1600.
    int64_t ms = FloorDiv(time, kTicksPerMs);
    f.millisecond = static_cast<uint16_t>(FloorMod(ms, 1000));
    int64_t s = FloorDiv(ms, 1000);
    f.second = static_cast<uint8_t>(FloorMod(s, 60));
    int64_t minutes = FloorDiv(s, 60);
    f.minute = static_cast<uint8_t>(FloorMod(minutes, 60));
    int64_t hours = FloorDiv(minutes, 60);
    f.hour = static_cast<uint8_t>(FloorMod(hours, 24));
    int64_t d = FloorDiv(hours, 24);

    // FloorDiv(d, 365) lies near the year but ignores leap days, so the two loops correct it. d =
    // 365 gives y = 1, which both loops keep, and doy 0 is then 1 January 1602.
    int64_t y = FloorDiv(d, 365);
    while (d < DaysBeforeYear(y))
        --y;
    while (d >= DaysBeforeYear(y + 1))
        ++y;
    int64_t year = 1601 + y;
    int doy = static_cast<int>(d - DaysBeforeYear(y));
    int month0 = 0;
    // In a leap year the boundary of each month from March on moves one day later. Doy 59
    // therefore stops at February (59 < 60) and gives day 59 - 31 + 1 = 29.
    while (month0 < 11 && doy >= kDaysBefore[month0 + 1] + (month0 >= 1 && IsLeap(year) ? 1 : 0))
        ++month0;
    int day = doy - kDaysBefore[month0] - (month0 >= 2 && IsLeap(year) ? 1 : 0) + 1;

    f.year = static_cast<uint16_t>(year);
    f.month = static_cast<uint8_t>(month0 + 1);
    f.day = static_cast<uint8_t>(day);
    // Day number 0 gives weekday 1, Monday in kDays. The first of the month lies day - 1 days
    // earlier, hence d - day + 2 for its weekday.
    f.weekday = static_cast<uint8_t>(FloorMod(d + 1, 7));
    f.firstWeekday = static_cast<uint8_t>(FloorMod(d - day + 2, 7));
    f.daysInMonth = static_cast<uint8_t>(DaysInMonth(year, month0));
    // Left at 0 here; OnTimeSplit fills it from the current time.
    f.today = 0;
    f.leap = IsLeap(year) ? 1 : 0;
    f.dayOfYear = static_cast<uint16_t>(doy + 1);
    f.dayNumber = static_cast<uint32_t>(d);
}

// A month outside 1-12 carries into the year; a day beyond the month runs
// on into the next. The year is wide so that calendar arithmetic can carry
// past the fields' range; a date beyond either end of the scale holds at
// that end instead of wrapping round to the other side.
int64_t JoinDate(int64_t year, int64_t month0, const TIMEFIELDS& f)
{
    // Month 13 of 2023 becomes month 1, February counted from 0, of 2024 before the days are
    // counted.
    year += FloorDiv(month0, 12);
    month0 = FloorMod(month0, 12);
    // The days since 1 January 1601 are summed in order: whole years, then the earlier months,
    // then the leap day from March on, then the day of the month counted from 1.
    int64_t days = DaysBeforeYear(year - 1601) + kDaysBefore[month0] + (month0 >= 2 && IsLeap(year) ? 1 : 0) + f.day - 1;
    int64_t hours = SatAdd(SatMul(days, 24), f.hour);
    int64_t minutes = SatAdd(SatMul(hours, 60), f.minute);
    int64_t seconds = SatAdd(SatMul(minutes, 60), f.second);
    return SatMul(SatAdd(SatMul(seconds, 1000), f.millisecond), kTicksPerMs);
}

// The month field counts from 1, so it is shifted to count from 0.
int64_t Join(const TIMEFIELDS& f) { return JoinDate(f.year, static_cast<int64_t>(f.month) - 1, f); }

// Without a system object the bias is 0, so local and UTC texts agree. Callers subtract the bias
// to go from UTC to local time.
int64_t TzBias()
{
    int64_t bias = 0;
    if (ISystem* sys = KvSystem())
        sys->SysTzBias(&bias);
    return bias;
}

// Without a system object this is 0, the start of the scale.
int64_t Now()
{
    uint64_t now = 0;
    if (ISystem* sys = KvSystem())
        sys->SysGetTime(&now);
    return static_cast<int64_t>(now);
}

void Put(std::u16string& out, const char16_t* begin, const char16_t* end) { out.append(begin, end); }

// Shows the local date of a UTC time as the full month name, the day, a comma and the year, e.g.
// "March 5, 2024".
std::u16string DateText(int64_t utc)
{
    TIMEFIELDS f;
    Split(SatAdd(utc, -TzBias()), f);
    char16_t buf[32];
    std::u16string text = kMonths[f.month - 1];
    text += u' ';
    Put(text, buf, PutUInt(buf, f.day));
    text += u", ";
    Put(text, buf, PutUInt(buf, f.year));
    return text;
}

std::u16string TimeText(int64_t utc)
{
    TIMEFIELDS f;
    Split(SatAdd(utc, -TzBias()), f);
    char16_t buf[32];
    std::u16string text;
    // A 12-hour clock: hour 0 shows as 12 AM and hour 13 as 1 PM. The minute keeps two digits, as
    // in 1:05 PM.
    Put(text, buf, PutUInt(buf, f.hour % 12 == 0 ? 12 : f.hour % 12));
    text += u':';
    Put(text, buf, Put2Digits(buf, f.minute));
    text += f.hour < 12 ? u" AM" : u" PM";
    return text;
}

// The date and the time are separated by two spaces.
std::u16string DateTimeText(int64_t utc) { return DateText(utc) + u"  " + TimeText(utc); }

// Sets a result string and answers its text.
void* SetText(IStr* out, const std::u16string& text)
{
    // The text goes into the caller's string, which is compacted when it keeps more than
    // kSvcMaxSlack spare units. The string's text is then the message's answer.
    out->StrSet(text.c_str());
    CompactResult(out);
    return const_cast<char16_t*>(out->StrText());
}

// When a handler cannot work, the caller's string keeps its text, and that text is still the
// answer. With no string the answer is IM_RTN_NULL.
void* Unchanged(IStr* out) { return out ? const_cast<char16_t*>(out->StrText()) : IM_RTN_NULL; }

// Writes a text at a number cursor and leaves the cursor on its terminator.
void* PutAt(char16_t** cursor, const std::u16string& text)
{
    // The caller's buffer must hold the text and its terminator. Leaving the cursor on the
    // terminator lets the next Put message append right after it.
    if (!cursor || !*cursor)
        return IM_RTN_NOTHING;
    char16_t* p = std::copy(text.begin(), text.end(), *cursor);
    *p = 0;
    *cursor = p;
    return IM_RTN_NOTHING;
}

} // namespace

// ---- Texts ----------------------------------------------------------------

void* CServices::OnDateText(MSGP)
{
    // Both a result string and a time pointer are needed. The time is taken as UTC, and DateText
    // shows it in local time.
    MPARMPTR(MSGS_SvcTimeText*, m);
    return m->out && m->time ? SetText(m->out, DateText(*m->time)) : Unchanged(m->out);
}

void* CServices::OnTimeText(MSGP)
{
    MPARMPTR(MSGS_SvcTimeText*, m);
    return m->out && m->time ? SetText(m->out, TimeText(*m->time)) : Unchanged(m->out);
}

void* CServices::OnDateTimeText(MSGP)
{
    MPARMPTR(MSGS_SvcTimeText*, m);
    return m->out && m->time ? SetText(m->out, DateTimeText(*m->time)) : Unchanged(m->out);
}

void* CServices::OnPutDate(MSGP)
{
    // Here the time comes by value, so only the cursor can be missing.
    MPARMPTR(MSGS_SvcPutTime*, m);
    return PutAt(m->cursor, DateText(m->time));
}

void* CServices::OnPutTime(MSGP)
{
    MPARMPTR(MSGS_SvcPutTime*, m);
    return PutAt(m->cursor, TimeText(m->time));
}

void* CServices::OnPutDateTime(MSGP)
{
    MPARMPTR(MSGS_SvcPutTime*, m);
    return PutAt(m->cursor, DateTimeText(m->time));
}

void* CServices::OnMonthName(MSGP)
{
    MPARMPTR(MSGS_SvcNameText*, m);
    // Form 0 gives the first letter, 1 the first three and 2 the whole name, so month 9 gives "S",
    // "Sep" or "September". Any other month or form leaves the string as it was.
    if (!m->out || m->value < 1 || m->value > 12 || m->form > 2)
        return Unchanged(m->out);
    std::u16string name = kMonths[m->value - 1];
    name.resize(m->form == 0 ? 1 : m->form == 1 ? 3 : name.size());
    return SetText(m->out, name);
}

void* CServices::OnDayName(MSGP)
{
    MPARMPTR(MSGS_SvcNameText*, m);
    // Weekday 0 is Sunday. Form 1 takes kDayAbbrev, so Thursday gives "Thur", while forms 0 and 2
    // cut or keep the full name.
    if (!m->out || m->value < 0 || m->value > 6 || m->form > 2)
        return Unchanged(m->out);
    std::u16string name = m->form == 1 ? kDayAbbrev[m->value] : kDays[m->value];
    if (m->form == 0)
        name.resize(1);
    return SetText(m->out, name);
}

void* CServices::OnYearText(MSGP)
{
    MPARMPTR(MSGS_SvcNameText*, m);
    if (!m->out)
        return IM_RTN_NULL;
    char16_t buf[32];
    // Forms below 2 keep the year modulo 100, which FloorMod never makes negative: 2005 gives 5
    // and -1 gives 99, written by Put2Digits. Form 2 and above write the whole signed year.
    char16_t* end = m->form >= 2 ? PutInt(buf, m->value) : Put2Digits(buf, static_cast<uint32_t>(FloorMod(m->value, 100)));
    return SetText(m->out, std::u16string(buf, end));
}

// ---- Splitting and joining ------------------------------------------------

void* CServices::OnTimeSplit(MSGP)
{
    MPARMPTR(MSGS_SvcTimeSplit*, m);
    if (!m->time || !m->out)
        return IM_RTN_NOTHING;
    // When local is set, the fields show local time, and the current time is shifted by the same
    // bias so that both sides of the today test agree.
    int64_t bias = m->local ? TzBias() : 0;
    TIMEFIELDS& f = *m->out;
    Split(SatAdd(*m->time, -bias), f);
    // Today: the day of the month of the current date, when that date lies
    // in the split month.
    TIMEFIELDS first = f;
    first.day = 1;
    first.hour = first.minute = first.second = 0;
    first.millisecond = 0;
    int64_t now = SatAdd(Now(), -bias);
    // start is the first midnight of the split month. With a March split, a now of 10 March 15:00
    // gives 9 whole days and today 10. A now before the start, or past the month's end, leaves
    // today at 0 from Split.
    int64_t start = Join(first);
    if (now >= start) {
        int64_t day = (now - start) / kSvcTicksPerDay + 1;
        if (day <= f.daysInMonth)
            f.today = static_cast<uint8_t>(day);
    }
    return IM_RTN_NOTHING;
}

void* CServices::OnTimeJoin(MSGP)
{
    MPARMPTR(MSGS_SvcTimeJoin*, m);
    // No bias is applied: the fields are read as times on the scale itself, which is the inverse
    // of a split without local.
    if (m->in && m->out)
        *m->out = Join(*m->in);
    return IM_RTN_NOTHING;
}

void* CServices::OnTimeUnit(MSGP)
{
    MPARMPTR(MSGS_SvcTimeUnit*, m);
    static constexpr int64_t kUnits[] = {kSvcTicksPerSecond, kTicksPerMinute, kTicksPerHour, kSvcTicksPerDay, kTicksPerWeek, kMark1970};
    // Units 0 to 4 are lengths from a second to a week. Unit 5 is the kMark1970 point rather than
    // a length, and any unit from 6 up answers a second.
    if (m->out)
        *m->out = m->unit < 6 ? kUnits[m->unit] : kSvcTicksPerSecond;
    return IM_RTN_NOTHING;
}

// ---- Calendar arithmetic --------------------------------------------------

void* CServices::OnAddYears(MSGP)
{
    MPARMPTR(MSGS_SvcAddTime*, m);
    if (!m->time)
        return IM_RTN_NOTHING;
    TIMEFIELDS f;
    // The split uses no bias, so the year changes in the scale's own time while the month and day
    // stay. 29 February 2024 plus one year gives doy 59 of 2025, which is 1 March, because
    // JoinDate lets the day run on.
    Split(*m->time, f);
    *m->time = JoinDate(static_cast<int64_t>(f.year) + m->n, static_cast<int64_t>(f.month) - 1, f);
    return IM_RTN_NOTHING;
}

void* CServices::OnAddMonths(MSGP)
{
    MPARMPTR(MSGS_SvcAddTime*, m);
    if (!m->time)
        return IM_RTN_NOTHING;
    TIMEFIELDS f;
    Split(*m->time, f);
    // Unlike OnAddYears, the day is clamped to the target month: 31 January 2024 plus one month
    // gives 29 February. January minus one month gives December of the year before, through
    // FloorDiv.
    int64_t months = static_cast<int64_t>(f.month) - 1 + m->n;
    int64_t year = f.year + FloorDiv(months, 12);
    int month0 = static_cast<int>(FloorMod(months, 12));
    int dim = DaysInMonth(year, month0);
    if (f.day > dim)
        f.day = static_cast<uint8_t>(dim);
    *m->time = JoinDate(year, month0, f);
    return IM_RTN_NOTHING;
}

void* CServices::AddTicks(MSGP, int64_t unit)
{
    MPARMPTR(MSGS_SvcAddTime*, m);
    // The product saturates too, so a huge count holds the time at an end of the scale instead of
    // wrapping.
    if (m->time)
        *m->time = SatAdd(*m->time, SatMul(m->n, unit));
    return IM_RTN_NOTHING;
}

void* CServices::OnTruncDay(MSGP)
{
    MPARMPTR(int64_t*, time);
    // Drops the time of day in the scale's own time; no zone bias is applied here.
    if (time)
        *time = *time / kSvcTicksPerDay * kSvcTicksPerDay;
    return IM_RTN_NOTHING;
}

void* CServices::OnAddTzBias(MSGP)
{
    MPARMPTR(int64_t*, time);
    // Adding the bias undoes the UTC-to-local shift that DateText applies; OnSubTzBias below
    // applies that shift.
    if (time)
        *time = SatAdd(*time, TzBias());
    return IM_RTN_NOTHING;
}

void* CServices::OnSubTzBias(MSGP)
{
    MPARMPTR(int64_t*, time);
    if (time)
        *time = SatAdd(*time, -TzBias());
    return IM_RTN_NOTHING;
}
