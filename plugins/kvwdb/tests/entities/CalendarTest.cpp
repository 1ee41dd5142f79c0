// Calendars and their day data: the month laid out from its first weekday,
// the weekday names by cell width, today's cell in its own month only (in
// local time), drops onto a day and the day's mark, the day's span, the
// arrow buttons, the day's window, damaged fields, the records of both
// generations and a drawing that keeps only the days that hold something;
// the real engine's pixels of one month.
#include "../support/KvwClock.h"
#include "../support/KvwDocFixture.h"
#include "../support/KvwPluginTexts.h"
#include "../support/KvwRecordBytes.h"
#include "../views/ViewFixture.h"

#include <DrawGen.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "document/KvwDbLib.h"
#include "entities/calendar/CKvwCalendar.h"
#include "entities/calendar/CKvwDayData.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kvrecordbytes::Read;
using kvrecordbytes::Written;

// Midnight, universal time, as 100-ns steps since 1601.
constexpr uint64_t kCalMarch5 = 134171424000000000ull;
constexpr uint64_t kCalMarch5Noon = 134171856000000000ull;
constexpr uint64_t kCalMarch10 = 134175744000000000ull;
constexpr uint64_t kCalMarch20 = 134184384000000000ull;
constexpr uint64_t kCalApril10 = 134202528000000000ull;
constexpr uint64_t kCalFeb2024 = 133519968000000000ull;   // 10 February 2024
constexpr uint64_t kCalFeb2100 = 157503744000000000ull;   // 10 February 2100
constexpr uint64_t kCalJan15 = 134129088000000000ull;     // 15 January 2026
constexpr uint64_t kCalDec15 = 134102304000000000ull;     // 15 December 2025
constexpr uint64_t kCalJan31 = 134142912000000000ull;     // 31 January 2026
constexpr uint64_t kCalMarch1At3 = 134168076000000000ull; // 1 March 2026, 03:00
constexpr uint64_t kCalDay = 864000000000ull;
constexpr uint32_t kCalBand = 0xFFE8E0D8;

// What a calendar sends: its labels, rectangles, filled rectangles and
// filled polygons with the fill colour each was sent in.
class CalendarGeoRecorder : public IGeoProc {
public:
    struct Label {
        std::u16string text;
        uint32_t align;
        GPOINT3D at;
    };
    struct Filled {
        MSGS_GPRect2 r;
        uint32_t color;
    };
    struct Polygon {
        std::vector<GPOINT2D> pts;
        uint32_t color;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPSetFillColor: fill = MsgU32(parm); break;
        case MSG_GPSetLineColor: line = MsgU32(parm); break;
        case MSG_GPGetFillColor: return MsgParm(fill);
        case MSG_GPGetLineColor: return MsgParm(line);
        case MSG_GPText2: {
            auto* t = static_cast<MSGS_GPText2*>(parm);
            labels.push_back({t->text, t->geom->align, t->geom->insertPt});
            break;
        }
        case MSG_GPRect2: rects.push_back(*static_cast<MSGS_GPRect2*>(parm)); break;
        case MSG_GPFillRect2: fills.push_back({*static_cast<MSGS_GPRect2*>(parm), fill}); break;
        case MSG_GPFillPolygon2: {
            auto* p = static_cast<MSGS_GPPointList2*>(parm);
            polygons.push_back({std::vector<GPOINT2D>(p->points, p->points + p->count), fill});
            break;
        }
        }
        return nullptr;
    }
    std::vector<std::u16string> TextsAt(double y) const
    {
        std::vector<std::u16string> out;
        for (const Label& l : labels)
            if (std::fabs(l.at.y - y) < 1e-9)
                out.push_back(l.text);
        return out;
    }
    bool HasText(const std::u16string& s) const
    {
        for (const Label& l : labels)
            if (l.text == s)
                return true;
        return false;
    }
    uint32_t fill = 0;
    uint32_t line = 0;
    std::vector<Label> labels;
    std::vector<MSGS_GPRect2> rects;
    std::vector<Filled> fills;
    std::vector<Polygon> polygons;
};

// The drawing document's view windows, as the plug-in would open them.
class CalendarViewOpener : public KvwRecorder {};

class Calendars : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        realSystem = pgp[hSystem];
        clock.real = realSystem;
        clock.now = kCalMarch5Noon;
        pgp[hSystem] = &clock;
    }
    void TearDown() override
    {
        pgp[hSystem] = realSystem;
        pgp[pCsrPt1] = nullptr;
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    IMetadata* Md() { return AsView<IMetadata>(pgp[hMetadata]); }
    // A calendar made by kind, its fields set by key.
    CKvwCalendar* NewCalendar(uint64_t date, GSIZE2 size = {7, 7}, int32_t week = 0, double th = 0.12)
    {
        MSGS_DocMakeEnt make{OBJKIND_CALENDAR, nullptr};
        auto* cal = dynamic_cast<CKvwCalendar*>(static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make)));
        EXPECT_NE(cal, nullptr);
        if (!cal)
            return nullptr;
        const GPOINT2D at{0, size.cy};
        EXPECT_TRUE(Md()->MDMObjSetData(cal, u"origin", &at, MDT_PT2));
        EXPECT_TRUE(Md()->MDMObjSetData(cal, u"size", &size, MDT_SIZE2));
        EXPECT_TRUE(Md()->MDMObjSetData(cal, u"txheight", &th, MDT_DOUBLE));
        EXPECT_TRUE(Md()->MDMObjSetData(cal, u"date", &date, MDT_TIME));
        EXPECT_TRUE(Md()->MDMObjSetData(cal, u"week_starts", &week, MDT_ENUM));
        return cal;
    }
    static void Draw(IMObject* o, CalendarGeoRecorder* gp) { o->Msg(MSG_EntDraw, gp); }
    // The point in the middle of a day's cell as last drawn.
    static GPOINT3D CellMiddle(CKvwCalendar* cal, uint32_t day)
    {
        const GPOINT2D& c = cal->Corner(day);
        return {c.x + cal->CellSize().cx / 2, c.y - cal->CellSize().cy / 2, 0};
    }
    static bool HitAt(IMObject* o, GPOINT3D at)
    {
        MSGS_EntHitTest m{at, nullptr, nullptr, 0};
        return o->Msg(MSG_EntHitTest, &m) == o;
    }
    static std::vector<CKvwDayData*> Days(IMObject* cal)
    {
        std::vector<CKvwDayData*> out;
        ObjRef<IDbEnumObj> walk{static_cast<IDbEnumObj*>(cal->Msg(MSG_DbGetEnum, nullptr))};
        while (IDbObject* c = walk ? walk->DbEnumNext() : nullptr)
            if (auto* d = dynamic_cast<CKvwDayData*>(static_cast<IMObject*>(c)))
                out.push_back(d);
        return out;
    }
    // The first calendar of the list or of the lists under it.
    static CKvwCalendar* FindCalendar(IMObject* list)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (auto* cal = dynamic_cast<CKvwCalendar*>(c))
                return cal;
            if (CKvwCalendar* inner = FindCalendar(c))
                return inner;
        }
        return nullptr;
    }
    static uint32_t Drop(IMObject* cal, IMObject* what) { return MsgU32(cal->Msg(MSG_DbDropRcv, what)); }
    TIMEFIELDS Split(uint64_t t)
    {
        TIMEFIELDS f{};
        const auto s = static_cast<int64_t>(t);
        MSGS_SvcTimeSplit m{&s, &f, 0};
        Services()->Msg(MSG_SvcTimeSplit, &m);
        return f;
    }
    static Bytes Framed(uint32_t version, uint32_t type, const Bytes& body, bool filled)
    {
        kvdrawgen::DrawingGen g(version);
        if (filled)
            g.FilledObject(type, 5, body, kvdrawgen::FillFields{});
        else
            g.Object(type, 5, body);
        return kvrecordbytes::OnlyRecord(g);
    }
    static Bytes Tail(const Bytes& rec, size_t n)
    {
        return n <= rec.size() ? Bytes(rec.end() - static_cast<ptrdiff_t>(n), rec.end()) : rec;
    }

    KvwClockDouble clock;
    IMObject* realSystem = nullptr;
};

} // namespace

TEST_F(Calendars, MadeByKindTheyAnswerTypeMenuNameAndListing)
{
    ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    const struct {
        uint32_t kind, type, menu;
        const char16_t* name;
    } cases[] = {{0x600E2, 226, 118, u"Calendar"}, {0x600E3, 227, 107, u"Day data"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        MSGS_DocMakeEnt make{c.kind, nullptr};
        auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(MsgU32(o->Msg(MSG_DbOType, nullptr)), c.kind);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntType, nullptr)), c.type);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntKindCode, nullptr)), c.menu);
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(o->Msg(MSG_EntTypeName, nullptr))), c.name);
    }
    // A new calendar shows the current date; its listing names it.
    CKvwCalendar* cal = NewCalendar(kCalMarch5);
    ObjRef<IStr> name(MakeStr(u"Rota"));
    IStr* namePtr = name.Get();
    ASSERT_TRUE(Md()->MDMObjSetData(cal, u"name", &namePtr, MDT_STR));
    ObjRef<IStr> listing(MakeStr());
    cal->Msg(MSG_EntListText, listing.Get());
    const std::u16string text = listing->StrText();
    EXPECT_NE(text.find(u"Rota"), std::u16string::npos);
    EXPECT_NE(text.find(u"March 5, 2026"), std::u16string::npos);
    MSGS_DocMakeEnt fresh{OBJKIND_CALENDAR, nullptr};
    auto* now = dynamic_cast<CKvwCalendar*>(static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &fresh)));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Date(), kCalMarch5Noon);
    UnloadKvwPluginTexts();
}

// The grid starts in the column of the first day's weekday, as the week is
// counted; February has its leap day by the Gregorian rule.
TEST_F(Calendars, MonthsLayTheirDaysFromTheFirstWeekday)
{
    const struct {
        const char* name;
        uint64_t date;
        int32_t week;
        uint32_t days, column, rows;
    } cases[] = {
        {"March 2026 from Sunday", kCalMarch10, 0, 31, 0, 5},
        {"March 2026 from Monday", kCalMarch10, 1, 31, 6, 6},
        {"February 2024", kCalFeb2024, 0, 29, 4, 5},
        {"February 2100", kCalFeb2100, 0, 28, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwCalendar* cal = NewCalendar(c.date, {7, 7}, c.week);
        ASSERT_NE(cal, nullptr);
        CalendarGeoRecorder gp;
        Draw(cal, &gp);
        const double b = 0.12 * 2.2, ch = (7 - 2 * b) / c.rows;
        EXPECT_EQ(cal->DaysInMonth(), c.days);
        EXPECT_DOUBLE_EQ(cal->CellSize().cx, 1.0);
        EXPECT_NEAR(cal->CellSize().cy, ch, 1e-12);
        EXPECT_DOUBLE_EQ(cal->Corner(1).x, c.column);
        EXPECT_NEAR(cal->Corner(1).y, 7 - 2 * b, 1e-12);
        const uint32_t last = c.days - 1 + c.column;
        EXPECT_DOUBLE_EQ(cal->Corner(c.days).x, last % 7);
        EXPECT_NEAR(cal->Corner(c.days).y, 7 - 2 * b - (last / 7) * ch, 1e-9);
        // One outline per day and the calendar's own; the day numbers.
        size_t cells = 0;
        for (const MSGS_GPRect2& r : gp.rects)
            cells += std::fabs(r.w - 1.0) < 1e-12 ? 1 : 0;
        EXPECT_EQ(cells, c.days);
        EXPECT_EQ(gp.rects.size(), c.days + 1);
        auto number = [](uint32_t v) {
            const std::string s = std::to_string(v);
            return std::u16string(s.begin(), s.end());
        };
        EXPECT_TRUE(gp.HasText(number(1)));
        EXPECT_TRUE(gp.HasText(number(c.days)));
        EXPECT_FALSE(gp.HasText(number(c.days + 1)));
    }
}

TEST_F(Calendars, WeekdayNamesFollowTheCellWidth)
{
    const struct {
        double width;
        int32_t week;
        std::vector<std::u16string> names;
    } cases[] = {
        {7, 0, {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"}},
        {1.4, 0, {u"S", u"M", u"T", u"W", u"T", u"F", u"S"}},
        {2.8, 0, {u"Sun", u"Mon", u"Tue", u"Wed", u"Thur", u"Fri", u"Sat"}},
        {7, 1, {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " from " << c.week);
        CKvwCalendar* cal = NewCalendar(kCalMarch10, {c.width, 7}, c.week);
        ASSERT_NE(cal, nullptr);
        CalendarGeoRecorder gp;
        Draw(cal, &gp);
        EXPECT_EQ(gp.TextsAt(7 - 1.5 * 0.12 * 2.2), c.names);
    }
}

// Today is the clock's day in local time (the zone held by TZ), shaded only
// while the month shown is the current one.
TEST_F(Calendars, TodayIsShadedOnlyInItsMonth)
{
    const struct {
        const char* name;
        const char* zone;
        uint64_t now, date;
        uint32_t today;
        const char16_t* month;
    } cases[] = {
        {"the same month", "UTC0", kCalMarch5Noon, kCalMarch20, 5, u"March"},
        {"the next month", "UTC0", kCalMarch5Noon, kCalApril10, 0, u"April"},
        {"another year", "UTC0", kCalMarch5Noon, kCalFeb2024, 0, u"February"},
        {"still February west of Greenwich", "EST5", kCalMarch1At3, kCalMarch1At3, 28, u"February"},
    };
    clock.zoneFromSystem = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvwZoneGuard zone(c.zone);
        clock.now = c.now;
        CKvwCalendar* cal = NewCalendar(c.date);
        ASSERT_NE(cal, nullptr);
        CalendarGeoRecorder gp;
        Draw(cal, &gp);
        EXPECT_TRUE(gp.HasText(c.month));
        std::vector<GPOINT2D> shaded;
        for (const auto& f : gp.fills)
            if (f.color == kCalBand && std::fabs(f.r.w - cal->CellSize().cx) < 1e-12)
                shaded.push_back({f.r.x, f.r.y});
        if (c.today == 0) {
            EXPECT_TRUE(shaded.empty());
        } else {
            ASSERT_EQ(shaded.size(), 1u);
            EXPECT_DOUBLE_EQ(shaded[0].x, cal->Corner(c.today).x);
            EXPECT_DOUBLE_EQ(shaded[0].y, cal->Corner(c.today).y);
        }
    }
}

// An object dropped on a day goes to that day's day data, made on the
// first drop: from the day's midnight for one day, numbered; the day's cell
// then carries the mark in the line colour. A drop beside the days, or of
// the calendar into itself, is refused.
TEST_F(Calendars, ADropMakesTheDaysDayDataAndItsMark)
{
    CKvwCalendar* cal = NewCalendar(kCalMarch20);
    ASSERT_NE(cal, nullptr);
    CalendarGeoRecorder first;
    Draw(cal, &first);
    ASSERT_TRUE(HitAt(cal, CellMiddle(cal, 10)));
    EXPECT_EQ(cal->HitDay(), 10u);
    auto* line = new KvwLine(doc, Entities());
    EXPECT_EQ(Drop(cal, line), 1u);
    auto days = Days(cal);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]->Start(), kCalMarch10);
    EXPECT_EQ(days[0]->End(), kCalMarch10 + kCalDay);
    EXPECT_NE(MsgU32(days[0]->Msg(MSG_DbId, nullptr)), 0u);
    EXPECT_EQ(line->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(days[0]));

    CalendarGeoRecorder again;
    Draw(cal, &again);
    std::vector<CalendarGeoRecorder::Polygon> marks;
    for (const auto& p : again.polygons)
        if (p.color == again.line)
            marks.push_back(p);
    ASSERT_EQ(marks.size(), 1u);
    const GPOINT2D& corner = cal->Corner(10);
    EXPECT_DOUBLE_EQ(marks[0].pts[0].x, corner.x + cal->CellSize().cx);
    EXPECT_DOUBLE_EQ(marks[0].pts[0].y, corner.y - cal->CellSize().cy);

    // A second object on the same day joins the same day data.
    EXPECT_EQ(Drop(cal, new KvwLine(doc, Entities())), 1u);
    days = Days(cal);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_TRUE(MsgBool(days[0]->Msg(MSG_DbAskHasContents, nullptr)));
    // The calendar cannot go into one of its own days.
    EXPECT_EQ(Drop(cal, cal), 0u);
    // In the title band no day is hit.
    ASSERT_TRUE(HitAt(cal, {3.5, 6.9, 0}));
    EXPECT_EQ(cal->HitDay(), 0u);
    EXPECT_EQ(Drop(cal, new KvwLine(doc, Entities())), 0u);
    EXPECT_EQ(Days(cal).size(), 1u);
    EXPECT_FALSE(HitAt(cal, {8, 3, 0}));
}

TEST_F(Calendars, ASpanHoldsItsStartAndNotItsEnd)
{
    auto* day = static_cast<CKvwDayData*>(MakeKvwDayData(doc, Entities()));
    const uint64_t afternoon = kCalMarch10 + kCalDay / 2, length = kCalDay;
    MSGS_EntSetTimeSpan span{&afternoon, &length};
    day->Msg(MSG_EntSetTimeSpan, &span);
    EXPECT_EQ(day->Start(), kCalMarch10);
    const auto* ends = static_cast<const uint64_t*>(day->Msg(MSG_EntGetTimeSpan, nullptr));
    ASSERT_NE(ends, nullptr);
    EXPECT_EQ(ends[1], kCalMarch10 + kCalDay);
    const struct {
        uint64_t t;
        bool in;
    } cases[] = {{kCalMarch10, true}, {kCalMarch10 + kCalDay - 1, true}, {kCalMarch10 + kCalDay, false},
        {kCalMarch10 - 1, false}};
    for (const auto& c : cases) {
        uint64_t t = c.t;
        EXPECT_EQ(MsgBool(day->Msg(MSG_EntTimeInSpan, &t)), c.in) << c.t - kCalMarch10;
    }
    // Any other object holds no time.
    auto* line = new KvwLine(doc, Entities());
    uint64_t t = kCalMarch10;
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntTimeInSpan, &t)));
}

// The arrows of the month as last drawn: back and forward by a month or a
// year; a calendar never drawn has none to hit.
TEST_F(Calendars, ArrowsStepMonthsAndYears)
{
    const struct {
        const char* name;
        uint64_t from;
        uint32_t button;
        bool drawn;
        uint32_t year, month, day;
    } cases[] = {
        {"month back over the year", kCalJan15, 0, true, 2025, 12, 15},
        {"month forward over the year", kCalDec15, 1, true, 2026, 1, 15},
        {"month forward to a shorter month", kCalJan31, 1, true, 2026, 2, 28},
        {"year back", kCalMarch10, 2, true, 2025, 3, 10},
        {"year forward", kCalMarch10, 3, true, 2027, 3, 10},
        {"never drawn", kCalMarch10, 0, false, 2026, 3, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwCalendar* cal = NewCalendar(c.from);
        ASSERT_NE(cal, nullptr);
        CalendarGeoRecorder gp;
        GPOINT3D at{0.1, 6.9, 0};
        if (c.drawn) {
            Draw(cal, &gp);
            const FRECT& r = cal->Button(c.button);
            at = {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, 0};
        }
        pgp[pCsrPt1] = reinterpret_cast<IMObject*>(&at);
        MOUSEPKT pkt{};
        EXPECT_EQ(MsgBool(cal->Msg(MSG_EntLeftClick, &pkt)), c.drawn);
        const TIMEFIELDS f = Split(cal->Date());
        EXPECT_EQ(f.year, c.year);
        EXPECT_EQ(f.month, c.month);
        EXPECT_EQ(f.day, c.day);
        // Away from the arrows nothing steps.
        at = {3.5, 3.5, 0};
        EXPECT_FALSE(MsgBool(cal->Msg(MSG_EntLeftClick, &pkt)));
        EXPECT_EQ(Split(cal->Date()).month, c.month);
    }
}

// A double click on a day that holds objects opens a view window on its
// day data; on an empty day, or on a factory, nothing opens.
TEST_F(Calendars, ADoubleClickShowsADaysObjects)
{
    CalendarViewOpener opener;
    MSGS_DocOpenViewWindow opened{};
    opener.hook = [&opened](uint32_t id, void* parm, void**) {
        if (id == MSG_DocOpenViewWindow)
            opened = *static_cast<MSGS_DocOpenViewWindow*>(parm);
        return false;
    };
    IMObject* wasDb = KvwLib().db;
    KvwLib().db = &opener;
    CKvwCalendar* cal = NewCalendar(kCalMarch20);
    ASSERT_NE(cal, nullptr);
    CalendarGeoRecorder gp;
    Draw(cal, &gp);
    ASSERT_TRUE(HitAt(cal, CellMiddle(cal, 10)));
    ASSERT_EQ(Drop(cal, new KvwLine(doc, Entities())), 1u);
    MOUSEPKT pkt{};
    EXPECT_TRUE(MsgBool(cal->Msg(MSG_EntDblClick, &pkt)));
    ASSERT_EQ(opener.Count(MSG_DocOpenViewWindow), 1);
    EXPECT_EQ(opened.kind, 9u);
    EXPECT_EQ(opened.object, static_cast<IMObject*>(Days(cal).at(0)));
    ASSERT_TRUE(HitAt(cal, CellMiddle(cal, 11)));
    EXPECT_FALSE(MsgBool(cal->Msg(MSG_EntDblClick, &pkt)));
    ASSERT_TRUE(HitAt(cal, CellMiddle(cal, 10)));
    const uint8_t on = 1;
    ASSERT_TRUE(Md()->MDMObjSetData(cal, u"factory", &on, MDT_BOOL));
    EXPECT_FALSE(MsgBool(cal->Msg(MSG_EntDblClick, &pkt)));
    EXPECT_EQ(opener.Count(MSG_DocOpenViewWindow), 1);
    KvwLib().db = wasDb;
}

// A date past what the services split shows the current month (and becomes
// the current time); a box or text height that is not a number draws the
// calendar's frame alone.
TEST_F(Calendars, DamagedFieldsDrawSafely)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        uint64_t date;
        GSIZE2 size;
        double th;
        bool month;
    } cases[] = {
        {"a date past the scale", (uint64_t{1} << 63) + 5, {7, 7}, 0.12, true},
        {"the largest date", UINT64_MAX, {7, 7}, 0.12, true},
        {"an endless text height", kCalMarch10, {7, 7}, inf, false},
        {"a width that is no number", kCalMarch10, {nan, 7}, 0.12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwCalendar* cal = NewCalendar(c.date, c.size, 0, c.th);
        ASSERT_NE(cal, nullptr);
        CalendarGeoRecorder gp;
        Draw(cal, &gp);
        if (c.month) {
            EXPECT_EQ(cal->Date(), kCalMarch5Noon);
            EXPECT_TRUE(gp.HasText(u"March"));
            EXPECT_EQ(cal->DaysInMonth(), 31u);
        } else {
            EXPECT_TRUE(gp.labels.empty());
            EXPECT_TRUE(gp.fills.empty());
            EXPECT_EQ(gp.rects.size(), 1u);
            EXPECT_EQ(cal->DaysInMonth(), 0u);
        }
    }
}

// Calendar records in both written generations and across the text change
// at 40: read as the generator writes them and written back alike; the
// current date taken on reading when bit 0 asks for it; a record that ends
// with the name gains its reserved byte. Day data with objects are written
// as read; an empty one is not written.
TEST_F(Calendars, RecordsReadAndWriteBack)
{
    auto body = [](uint32_t version, uint32_t flags, uint64_t date, bool endsAfterName = false) {
        kvdrawgen::CalendarFields f;
        f.x = 1;
        f.y = 8;
        f.w = 7;
        f.h = 6;
        f.textHeight = 0.25;
        f.date = date;
        f.textColor = 0xFF203040;
        f.font = 0;
        f.flags = flags;
        f.endsAfterName = endsAfterName;
        return kvdrawgen::CalendarBody(version, f, "Rota");
    };
    const struct {
        const char* name;
        uint32_t version;
        Bytes stored, written;
        uint64_t date;
        int32_t week;
        uint8_t shadow;
    } cases[] = {
        {"v7", 25, body(25, 0, kCalMarch20), body(25, 0, kCalMarch20), kCalMarch20, 0, 0},
        {"v7 wide text", 40, body(40, 0, kCalMarch20), body(40, 0, kCalMarch20), kCalMarch20, 0, 0},
        {"v8", 49, body(49, 0, kCalMarch20), body(49, 0, kCalMarch20), kCalMarch20, 0, 0},
        {"Monday first with a shadow", 49, body(49, 6, kCalMarch20), body(49, 6, kCalMarch20), kCalMarch20, 1, 1},
        {"today on reading", 49, body(49, 1, kCalFeb2024), body(49, 1, kCalMarch5Noon), kCalMarch5Noon, 0, 0},
        {"ends with its name", 49, body(49, 0, kCalMarch20, true), body(49, 0, kCalMarch20), kCalMarch20, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cal = static_cast<CKvwCalendar*>(MakeKvwCalendar(doc, Entities()));
        ASSERT_TRUE(Read(cal, Framed(c.version, KVWREC_CALENDAR, c.stored, true), c.version));
        EXPECT_EQ(cal->Date(), c.date);
        int32_t week = -1;
        uint8_t shadow = 9;
        EXPECT_TRUE(Md()->MDMObjGetData(cal, u"week_starts", &week, MDT_ENUM));
        EXPECT_TRUE(Md()->MDMObjGetData(cal, u"drop_shadow", &shadow, MDT_BOOL));
        EXPECT_EQ(week, c.week);
        EXPECT_EQ(shadow, c.shadow);
        EXPECT_EQ(Tail(Written(cal, c.version), c.written.size()), c.written);
    }
    // A record short of its name is refused.
    Bytes cut = body(49, 0, kCalMarch20, true);
    cut.pop_back();
    EXPECT_FALSE(Read(MakeKvwCalendar(doc, Entities()), Framed(49, KVWREC_CALENDAR, cut, true), 49));

    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        const Bytes stored = kvdrawgen::DayDataBody(kCalMarch10, kCalMarch10 + kCalDay);
        auto* day = static_cast<CKvwDayData*>(MakeKvwDayData(doc, Entities()));
        ASSERT_TRUE(Read(day, Framed(version, KVWREC_DAYDATA, stored, false), version));
        EXPECT_EQ(day->Start(), kCalMarch10);
        EXPECT_EQ(day->End(), kCalMarch10 + kCalDay);
        EXPECT_TRUE(Written(day, version).empty());
        new KvwLine(doc, day);
        EXPECT_EQ(Tail(Written(day, version), stored.size()), stored);
        Bytes shortOne = stored;
        shortOne.pop_back();
        EXPECT_FALSE(Read(MakeKvwDayData(doc, Entities()), Framed(version, KVWREC_DAYDATA, shortOne, false), version));
    }
}

// A drawing of a calendar with two day data, one holding a line and one
// empty: read through the record dispatch, written back with the day that
// holds the line only.
TEST_F(Calendars, ADrawingKeepsTheDaysThatHoldObjects)
{
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        kvdrawgen::CalendarFields f;
        f.date = kCalMarch20;
        kvdrawgen::DrawingGen g(version);
        g.FilledObject(kvdrawgen::kCalendarType, 100, kvdrawgen::CalendarBody(version, f, "Days"), {});
        g.Open();
        g.Object(kvdrawgen::kDayDataType, 101, kvdrawgen::DayDataBody(kCalMarch10, kCalMarch10 + kCalDay));
        g.Open();
        g.Object(kvdrawgen::kLine2Type, 102, kvdrawgen::Line2Body(version, 0, 0, 1, 1));
        g.Close();
        g.Object(kvdrawgen::kDayDataType, 103, kvdrawgen::DayDataBody(kCalMarch20, kCalMarch20 + kCalDay));
        g.Close();
        auto* d = new CKvwFile();
        KvwHeaderDouble h(d);
        d->DocSetIBlock(IBLOCK_HEADER, &h);
        d->DocSetIBlock(IBLOCK_LAYERS, &layers);
        d->DocSetIBlock(IBLOCK_LSTYLES, &lstyles);
        d->DocSetIBlock(IBLOCK_FSTYLES, &fstyles);
        const Bytes file = g.File();
        ASSERT_TRUE(ReadDrawingImage(d, file.data(), file.size()));
        CKvwCalendar* cal = FindCalendar(d->DocGetEntList());
        ASSERT_NE(cal, nullptr);
        ASSERT_EQ(Days(cal).size(), 2u);
        uint64_t t = kCalMarch10 + 1;
        EXPECT_EQ(cal->DayDataAt(t), static_cast<IMObject*>(Days(cal)[0]));

        IArray* image = BuildDrawingImage(d, version);
        ASSERT_NE(image, nullptr);
        const auto* p = static_cast<const uint8_t*>(image->ArrayData());
        const Bytes written(p, p + image->ArrayCount());
        image->Release();
        std::vector<std::pair<uint32_t, uint32_t>> kept;   // type, depth
        for (const kvdrawgen::Frame& fr : kvdrawgen::ListFrames(written))
            if (fr.type == kvdrawgen::kCalendarType || fr.type == kvdrawgen::kDayDataType ||
                fr.type == kvdrawgen::kLine2Type)
                kept.push_back({fr.type, fr.depth});
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_EQ(kept[0].first, kvdrawgen::kCalendarType);
        EXPECT_EQ(kept[1], std::make_pair(kvdrawgen::kDayDataType, kept[0].second + 1));
        EXPECT_EQ(kept[2], std::make_pair(kvdrawgen::kLine2Type, kept[0].second + 2));
        d->Release();
    }
}

namespace {

class CalendarPixels : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        realSystem = pgp[hSystem];
        clock.real = realSystem;
        clock.now = kCalMarch5Noon;
        pgp[hSystem] = &clock;
    }
    void TearDown() override
    {
        pgp[hSystem] = realSystem;
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        ViewFixture::TearDown();
    }
    KvwClockDouble clock;
    IMObject* realSystem = nullptr;
};

} // namespace

// On the real engine: March 2026 from (10, 90), 70 by 70, text 4 high, on a
// white fill: the title band and today's cell (the 5th, a Thursday) in the
// band colour, the next day's cell white, the month-back arrow black.
TEST_F(CalendarPixels, AMonthShowsItsBandsTodayAndArrows)
{
    Open();
    auto* md = AsView<IMetadata>(pgp[hMetadata]);
    auto* cal = static_cast<CKvwCalendar*>(MakeKvwCalendar(doc, Entities()));
    MSGS_FStyleFillRec white{0, 0xFFFFFFFF, 0};
    cal->Msg(MSG_FStyleSetFillRec, &white);
    const GPOINT2D at{10, 90};
    const GSIZE2 size{70, 70};
    const double th = 4;
    const uint64_t date = kCalMarch20;
    ASSERT_TRUE(md->MDMObjSetData(cal, u"origin", &at, MDT_PT2));
    ASSERT_TRUE(md->MDMObjSetData(cal, u"size", &size, MDT_SIZE2));
    ASSERT_TRUE(md->MDMObjSetData(cal, u"txheight", &th, MDT_DOUBLE));
    ASSERT_TRUE(md->MDMObjSetData(cal, u"date", &date, MDT_TIME));
    Redraw(true);
    // Bands 8.8 high; the grid from 72.4 down in 5 rows of 10.48.
    const uint32_t band = At(45, 85.6) & 0xFFFFFF;
    EXPECT_NE(band, 0xFFFFFFu);
    EXPECT_NE(band, 0u);
    EXPECT_EQ(At(45, 76.8) & 0xFFFFFF, band);
    EXPECT_EQ(At(55, 67.2) & 0xFFFFFF, band);
    EXPECT_EQ(At(65, 67.2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(At(14.4, 85.6) & 0xFFFFFF, 0u);
}
