/*
 * Draws a month sheet as a box entity and turns clicks, drops and double clicks on it into date
 * steps and per-day child objects. Msg routes each message to a handler. DrawMonth computes the
 * layout and stores the cell size, each day's top-left corner, the day count and the four button
 * rectangles; OnHitTest, OnLeftClick, OnDropRcv and OnDblClick then read these, so they act on the
 * month as last drawn. OnHitTest records the day under the point in m_hitDay, and a later drop or
 * double click uses that day. Each day's content lives in a day-data child whose time span covers
 * the day, and DayDataAt finds it by asking each child whether a time falls in its span.
 */
#include "entities/calendar/CKvwCalendar.h"

#include <algorithm>
#include <cmath>

#include "base/IdRoom.h"
#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "entities/calendar/CKvwDayData.h"
#include "entities/calendar/KvwDates.h"
#include "tables/CKvwTableItem.h"

namespace {

constexpr KvwBoxKind kKind{KVWREC_CALENDAR, 118, 182, 183};
// The record version word, five doubles, the date, three words and the
// factory byte before the name; a reserved byte after it.
constexpr uint32_t kBodyFixed = 63;
// Paired with the zero byte OnWriteRec puts after the name, so OnRecSize counts it even though
// OnReadRec never reads it.
constexpr uint32_t kReserved = 1;
constexpr uint16_t kRecordVersion = 1;

// Bits of the stored flags word: OnWriteRec rebuilds them from m_autoToday, m_dropShadow and
// m_weekStarts, and OnReadRec splits them back into those bytes.
constexpr uint32_t kFlagAutoToday = 1;
constexpr uint32_t kFlagDropShadow = 2;
constexpr uint32_t kFlagMonday = 4;

// The bands, today's cell and the arrows.
constexpr uint32_t kBandColor = 0xFFE8E0D8;
constexpr uint32_t kArrowColor = 0xFF000000;
// Mask of a colour's alpha byte; OnLeftClick treats the fill as opaque only when every bit of it
// is set.
constexpr uint32_t kOpaque = 0xFF000000;

// Label placements (the font's alignment codes).
constexpr uint32_t kMiddleLeft = 3;
constexpr uint32_t kMiddleCenter = 4;
constexpr uint32_t kMiddleRight = 5;
constexpr uint32_t kTopLeft = 6;

// The day's view window.
constexpr uintptr_t kDayViewKind = 9;

// Names and values of the week_starts choice; the value list ends with -1, and the values 0 and 1
// are those m_weekStarts holds.
constexpr char16_t kWeekTexts[] = u"Sunday\0Monday\0";
constexpr int32_t kWeekValues[] = {0, 1, -1};

// Indexes into m_buttons; DrawMonth puts the month pair at the left edge and the year pair at the
// right.
enum Button : uint32_t { kMonthBack, kMonthForward, kYearBack, kYearForward };

} // namespace

// The week start follows the session only when it is 1 (Monday); any other value gives Sunday. The
// text item starts at the box's text height with 1.5 line spacing, and SetProps then DataChanged
// are sent in that order, the second clearing the measured text box.
CKvwCalendar::CKvwCalendar(IMObject* doc, IMObject* owner) : CKvwBoxEntity(doc, owner, kKind), m_name(MakeStr())
{
    m_date = KvwNow();
    if (const SESSIONDATA* s = KvSession())
        m_weekStarts = s->weekStarts == 1 ? 1 : 0;
    m_item.geom.height = m_box.txHeight;
    m_item.geom.widthFactor = 1.0;
    m_item.geom.align = kMiddleCenter;
    m_item.lineSpacing = 1.5;
    Msg(MSG_EntSetProps, nullptr);
    Msg(MSG_EntDataChanged, nullptr);
}

// The name string is owned and released here, so a copy gets the text through StrSetStr and never
// shares the pointer.
CKvwCalendar::~CKvwCalendar()
{
    if (m_name)
        m_name->Release();
}

IMObject* MakeKvwCalendar(IMObject* doc, IMObject* owner)
{
    return new CKvwCalendar(doc, owner);
}

KvwBoxDrag& CKvwCalendar::Drag()
{
    return KvwBoxDragOf<CKvwCalendar>();
}

// A data change first marks the shared text box unmeasured and then lets the box base handle it.
// Scaling runs the base first and then sends DataChanged through this class, so the same
// invalidation follows. Unlisted messages fall to the box base.
void* CKvwCalendar::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbDropRcv: return OnDropRcv(MPPTR);
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntLeftClick: return OnLeftClick(MPPTR);
    case MSG_EntDataChanged:
        m_item.geom.box.valid = 0;
        return CKvwBoxEntity::Msg(MSGID, MPPTR);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntEditNewText: return OnEditNewText();
    case MSG_EntScale:
        CKvwBoxEntity::Msg(MSGID, MPPTR);
        Msg(MSG_EntDataChanged, nullptr);
        return IM_RTN_NULL;
    // A month sheet offers no key points of its own.
    case MSG_EntGetKeyPoint: return CKvwEntity::Msg(MSGID, MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_MDMEnumObjDataAlt: return OnShortFields(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwBoxEntity::Msg(MSGID, MPPTR);
}

// A time past the signed range would make every split fail, so it is replaced by the current time,
// and the replacement is kept; draws, hits and clicks all read the date through here.
uint64_t CKvwCalendar::ShownDate()
{
    if (!KvwCanSplit(m_date))
        m_date = KvwNow();
    return m_date;
}

// Walks the children in enumeration order and returns the first whose span holds the time. The
// span is half-open, so a day's end time belongs to the next day. Returns null when there is no
// enumerator or no child matches.
IMObject* CKvwCalendar::DayDataAt(uint64_t time)
{
    ObjRef<IDbEnumObj> walk{DbGetEnum()};
    if (!walk)
        return nullptr;
    while (IDbObject* child = walk->DbEnumNext())
        if (MsgBool(child->Msg(MSG_EntTimeInSpan, &time)))
            return child;
    return nullptr;
}

// The split is in local time, and only the day field is replaced. The hit day is checked against
// the shown month's length: day 31, hit in a longer month and still set after stepping to a 30-day
// month, gives false.
bool CKvwCalendar::HitDayTime(uint64_t* out)
{
    TIMEFIELDS f{};
    if (m_hitDay == 0 || !KvwSplit(ShownDate(), true, &f) || m_hitDay > f.daysInMonth)
        return false;
    f.day = static_cast<uint8_t>(m_hitDay);
    f.hour = 0;
    f.minute = 0;
    f.second = 0;
    f.millisecond = 0;
    *out = KvwJoin(f);
    return true;
}

// The dropped object joins the day data of the day under the last hit
// test, made on the first drop onto that day. An object cannot be dropped
// into itself: the calendar or one that holds it is refused.
void* CKvwCalendar::OnDropRcv(MSGP)
{
    MPARMPTR(IMObject*, dropped);
    uint64_t day = 0;
    if (!dropped || !HitDayTime(&day))
        return MRTNVAL(DROP_REFUSED);
    // Walks up from the calendar through MSG_DbParent; if the dropped object is the calendar or
    // any of its ancestors, appending it would make a cycle.
    for (auto* up = static_cast<IMObject*>(this); up; up = static_cast<IMObject*>(up->Msg(MSG_DbParent, nullptr)))
        if (up == dropped)
            return MRTNVAL(DROP_REFUSED);
    IMObject* doc = Document();
    IMObject* data = DayDataAt(day);
    if (!data) {
        // A new day data needs one free id. Its constructor appends it to the calendar; it then
        // gets the hit day's time for one day length, and only then its id.
        if (!doc || !KvwRoomForIds(doc, 1))
            return MRTNVAL(DROP_REFUSED);
        data = MakeKvwDayData(doc, this);
        const uint64_t length = KvwDayLength();
        MSGS_EntSetTimeSpan span{&day, &length};
        data->Msg(MSG_EntSetTimeSpan, &span);
        doc->Msg(MSG_DocAssignId, data);
    }
    data->Msg(MSG_DbAppend, dropped);
    // Whether the append took is judged by the parent the dropped object reports afterwards.
    if (dropped->Msg(MSG_DbParent, nullptr) != data)
        return MRTNVAL(DROP_REFUSED);
    // Only a CKvwEntity has its document pointer set here; other objects keep theirs.
    if (auto* ent = dynamic_cast<CKvwEntity*>(dropped))
        ent->SetDocument(doc);
    // The day data's extents are marked stale and the calendar redrawn, so that day's corner mark
    // appears.
    data->Msg(MSG_EntDataChanged, nullptr);
    RedrawSelf();
    return MRTNVAL(DROP_ACCEPTED);
}

// A factory calendar ignores double clicks. With no day hit, the plain entity handling applies. A
// hit day without day data does nothing; a day with data asks the document for a view of kind
// kDayViewKind on it and answers true.
void* CKvwCalendar::OnDblClick(MSGP)
{
    if (m_box.factory)
        return IM_RTN_NULL;
    if (m_hitDay == 0)
        return CKvwEntity::Msg(MSG_EntDblClick, MPPTR);
    uint64_t day = 0;
    IMObject* data = HitDayTime(&day) ? DayDataAt(day) : nullptr;
    if (!data)
        return IM_RTN_NULL;
    MSGS_DocShowView show{nullptr, kDayViewKind, data};
    MsgTo(Document(), MSG_DocShowView, &show);
    return IM_RTN_TRUE;
}

// Returns the calendar for any point inside its box, whether or not a cell is under it. m_hitDay
// is reset only for such points, so a point outside keeps the previous day. A cell spans right
// from its corner by the cell width and down by the cell height, with y growing upward. On a
// shared edge the lower day number wins, because the loop stops at the first match.
void* CKvwCalendar::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    if (!m || !KvwInBox(m_box.origin, m_box.size, m->pt))
        return IM_RTN_NULL;
    m_hitDay = 0;
    for (uint32_t k = 1; k <= m_daysInMonth; ++k) {
        const GPOINT2D& c = m_corners[k - 1];
        if (c.x <= m->pt.x && m->pt.x <= c.x + m_cell.cx && c.y - m_cell.cy <= m->pt.y && m->pt.y <= c.y) {
            m_hitDay = k;
            break;
        }
    }
    return static_cast<IMObject*>(this);
}

// The arrow buttons of the month as last drawn step the date by a month or
// a year; a step the services could not split again is not taken.
void* CKvwCalendar::OnLeftClick(MSGP)
{
    const auto* cursor = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt1]);
    IMObject* svc = pgp[hServices];
    // A month never drawn (m_daysInMonth is 0) has no button rectangles yet, so the click goes to
    // the entity base, as does a click outside all four buttons.
    if (!cursor || !svc || m_daysInMonth == 0)
        return CKvwEntity::Msg(MSG_EntLeftClick, MPPTR);
    const GPOINT2D at{cursor->x, cursor->y};
    uint32_t which = 0;
    while (which < 4 && !PtInRect2(&at, &m_buttons[which]))
        ++which;
    if (which == 4)
        return CKvwEntity::Msg(MSG_EntLeftClick, MPPTR);
    // The services step the signed copy of the date by one month or year. Example: a click in the
    // third rectangle (kYearBack) sends MSG_SvcAddYears with -1.
    auto date = static_cast<int64_t>(ShownDate());
    const bool forward = which == kMonthForward || which == kYearForward;
    MSGS_SvcAddTime step{&date, forward ? 1 : -1};
    svc->Msg(which == kMonthBack || which == kMonthForward ? MSG_SvcAddMonths : MSG_SvcAddYears, &step);
    if (date >= 0)
        m_date = static_cast<uint64_t>(date);
    // A see-through fill shows what lies below: the whole drawing again.
    if ((m_fill.color & kOpaque) != kOpaque)
        RedrawDoc();
    else
        RedrawSelf();
    return IM_RTN_TRUE;
}

// Every label reuses m_item's geometry: the box's text height, the given alignment code and the
// insertion point, then one MSG_GPText2 with the box's font.
void CKvwCalendar::Label(IMObject* gp, uint32_t justify, double x, double y, const char16_t* text)
{
    GTEXTGEOM& g = m_item.geom;
    g.height = m_box.txHeight;
    g.align = justify;
    g.insertPt = {x, y, 0.0};
    // One record serves every label: no box measured for one fits another.
    g.box.valid = 0;
    MSGS_GPText2 t{m_box.font, &g, text, 0};
    gp->Msg(MSG_GPText2, &t);
}

// Fills a triangle inset by a quarter of the rectangle, closed by repeating the tip. Example: a
// rectangle from x 0 to 8 and from y 8 down to 0 gives qx 2 and qy 2, so a back arrow has its tip
// at (4, 6) and its base from (6, 2) to (2, 2).
void CKvwCalendar::Arrow(IMObject* gp, const FRECT& r, bool back)
{
    const double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    const double qx = (right - left) * 0.25, qy = (top - bottom) * 0.25;
    const double tipY = back ? top - qy : bottom + qy;
    const double baseY = back ? bottom + qy : top - qy;
    GPOINT2D pts[4] = {{left + 2 * qx, tipY}, {right - qx, baseY}, {left + qx, baseY}, {left + 2 * qx, tipY}};
    gp->Msg(MSG_GPSetFillColor, MsgParm(kArrowColor));
    MSGS_GPPointList2 poly{4, pts};
    gp->Msg(MSG_GPFillPolygon2, &poly);
}

// An erased calendar, or a pick or extents pass, only fills the box. In all other cases the frame
// and handles are drawn last, so they stay on top of the month.
void* CKvwCalendar::OnDraw(MSGP)
{
    IMObject* gp = BeginDraw(MPPTR);
    if (!gp || Outside(gp))
        return IM_RTN_NULL;
    if (MsgBool(Msg(MSG_DbIsErased, nullptr)) || IsPickOrExtents(gp)) {
        FillBox(gp);
        return IM_RTN_NULL;
    }
    // A box or text height that is not a number draws the frame alone.
    const bool finite = std::isfinite(m_box.origin.x) && std::isfinite(m_box.origin.y) && std::isfinite(m_box.size.cx) &&
        std::isfinite(m_box.size.cy) && std::isfinite(m_box.txHeight);
    if (finite) {
        // The styled rectangle goes down before the fill, which then paints over it.
        if (m_dropShadow)
            Rect(gp, MSG_GPStyledRect2);
        FillBox(gp);
        gp->Msg(MSG_GPSetTextColor, MsgParm(m_box.textColor));
        // One scratch string serves every month, year and weekday name; if it cannot be made, the
        // month is skipped.
        ObjRef<IStr> scratch(MakeStr());
        if (scratch)
            DrawMonth(gp, scratch.Get());
    }
    Rect(gp, MSG_GPRect2);
    DrawHandles(gp);
    return IM_RTN_NULL;
}

void CKvwCalendar::DrawMonth(IMObject* gp, IStr* scratch)
{
    IMObject* svc = pgp[hServices];
    TIMEFIELDS f{};
    // With no services, or a date that cannot be split in local time, nothing is drawn and the
    // stored layout stays as it was.
    if (!svc || !KvwSplit(ShownDate(), true, &f))
        return;
    // The day count is capped at kMaxDays, the size of m_corners, before it is stored for hit
    // tests.
    const uint32_t n = f.daysInMonth <= kMaxDays ? f.daysInMonth : kMaxDays;
    m_daysInMonth = n;
    TIMEFIELDS first = f;
    first.day = 1;
    first.hour = 0;
    first.minute = 0;
    first.second = 0;
    first.millisecond = 0;
    // t starts at local midnight of day 1 and advances by one day length per cell, giving each
    // cell's time for DayDataAt.
    uint64_t t = KvwJoin(first);
    const uint64_t dayLength = KvwDayLength();

    const double x = m_box.origin.x, y = m_box.origin.y, w = m_box.size.cx, h = m_box.size.cy, th = m_box.txHeight;
    // u is a margin of 0.6 text heights, and b is a band height of one text height plus two
    // margins; with th 10, u is 6 and b is 22.
    const double u = 0.6 * th, b = th + 2 * u;
    // c is the first day's column. With a Monday start the columns shift left by one and Sunday
    // moves to the end: firstWeekday 0 gives 6, and 3 gives 2.
    uint32_t c = f.firstWeekday % 7;
    if (m_weekStarts == 1)
        c = c == 0 ? 6 : c - 1;
    // Rows are the weeks the month touches, rounded up: 31 days from column 5 give (31 + 5 + 6) /
    // 7 = 6 rows. The grid gets the height left below the two bands.
    const uint32_t rows = (n + c + 6) / 7;
    const double cw = w / 7, ch = rows ? (h - 2 * b) / rows : 0.0;
    m_cell = {cw, ch};
    // The weekday name form grows with cell width. With th 10, a width over 25 gives 1, a width
    // over 60 gives 2, and 25 or less gives 0.
    const uint32_t form = (2.5 * th < cw ? 1 : 0) + (6 * th < cw ? 1 : 0);

    // The title band: the name, the arrows, the month and the year.
    gp->Msg(MSG_GPSetFillColor, MsgParm(kBandColor));
    Rect(gp, MSG_GPFillRect2, x, y, w, b);
    if (m_name && m_name->StrLength() > 0)
        Label(gp, kMiddleCenter, x + w * 0.5, y - b * 0.5, m_name->StrText());
    const auto F = [](double v) { return static_cast<float>(v); };
    // Stored as floats, with the top at y and the bottom at y - b, each button b wide; hit tests
    // in OnLeftClick use these until the next draw.
    m_buttons[kMonthBack] = {F(x), F(y), F(x + b), F(y - b)};
    m_buttons[kMonthForward] = {F(x + b), F(y), F(x + 2 * b), F(y - b)};
    m_buttons[kYearBack] = {F(x + w - 2 * b), F(y), F(x + w - b), F(y - b)};
    m_buttons[kYearForward] = {F(x + w - b), F(y), F(x + w), F(y - b)};
    Arrow(gp, m_buttons[kMonthBack], true);
    Arrow(gp, m_buttons[kMonthForward], false);
    MSGS_SvcNameText month{scratch, f.month, 2};
    svc->Msg(MSG_SvcMonthName, &month);
    // The month name starts one margin past the month arrows; the year text ends one margin before
    // the year arrows.
    Label(gp, kMiddleLeft, x + u + 2 * b, y - b * 0.5, scratch->StrText());
    Arrow(gp, m_buttons[kYearBack], true);
    Arrow(gp, m_buttons[kYearForward], false);
    MSGS_SvcNameText year{scratch, f.year, 2};
    svc->Msg(MSG_SvcYearText, &year);
    Label(gp, kMiddleRight, x + w - u - 2 * b, y - b * 0.5, scratch->StrText());

    // The weekday band, in the week's order.
    gp->Msg(MSG_GPSetFillColor, MsgParm(kBandColor));
    Rect(gp, MSG_GPFillRect2, x, y - b, w, b);
    for (int32_t i = 0; i < 7; ++i) {
        // With a Monday start, column i shows day i + 1 and the last column shows day 0, matching
        // the column shift above.
        const int32_t k = m_weekStarts == 1 ? (i == 6 ? 0 : i + 1) : i;
        MSGS_SvcNameText day{scratch, k, form};
        svc->Msg(MSG_SvcDayName, &day);
        Label(gp, kMiddleCenter, x + i * cw + cw * 0.5, y - 1.5 * b, scratch->StrText());
    }

    // The day cells, from the first day's column; the cells after the last
    // day stay empty.
    const bool cornerNumbers = ch > 2.5 * th || cw > 2.5 * th;
    // Numbers go in the top-left corner once either cell side exceeds 2.5 text heights, and are
    // centred otherwise. Drawing starts at the first day's column, in the top row just below the
    // two bands.
    double cx = x + c * cw, cy = y - 2 * b;
    uint32_t column = c;
    for (uint32_t k = 1; k <= n; ++k) {
        m_corners[k - 1] = {cx, cy};
        // The cell whose number equals the split's today field is shaded before its outline is
        // drawn, so the outline stays visible.
        if (k == f.today) {
            gp->Msg(MSG_GPSetFillColor, MsgParm(kBandColor));
            Rect(gp, MSG_GPFillRect2, cx, cy, cw, ch);
        }
        Rect(gp, MSG_GPRect2, cx, cy, cw, ch);
        // The services write the digits through the end pointer; the zeroed buffer keeps the text
        // terminated as long as the digits fit in 15 characters.
        char16_t number[16] = {};
        char16_t* end = number;
        MSGS_SvcIntToW digits{&end, static_cast<int32_t>(k)};
        svc->Msg(MSG_SvcIntToW, &digits);
        if (cornerNumbers)
            Label(gp, kTopLeft, cx + 0.6 * u, cy - 0.2 * u, number);
        else
            Label(gp, kMiddleCenter, cx + cw * 0.5, cy - ch * 0.5, number);
        // A day with day data gets a small filled triangle in its bottom-right corner, a quarter
        // of the cell height on each side, drawn in the line colour. The fill colour is restored
        // afterwards so later cells keep theirs.
        if (DayDataAt(t)) {
            const double xr = cx + cw, yb = cy - ch;
            GPOINT2D mark[4] = {{xr, yb}, {xr - ch * 0.25, yb}, {xr, yb + ch * 0.25}, {xr, yb}};
            const uint32_t fill = MsgU32(gp->Msg(MSG_GPGetFillColor, nullptr));
            gp->Msg(MSG_GPSetFillColor, gp->Msg(MSG_GPGetLineColor, nullptr));
            MSGS_GPPointList2 poly{4, mark};
            gp->Msg(MSG_GPFillPolygon2, &poly);
            gp->Msg(MSG_GPSetFillColor, MsgParm(fill));
        }
        t += dayLength;
        cx += cw;
        // After the seventh column, the next cell starts at the left edge one row lower.
        if (++column == 7) {
            column = 0;
            cx = x;
            cy -= ch;
        }
    }
}

// The date text stays empty when the date cannot be split or no string could be made. The list
// line takes the origin, the size, the name (empty when missing) and that date text, in this
// order.
void* CKvwCalendar::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    ObjRef<IStr> date(MakeStr());
    const auto when = static_cast<int64_t>(m_date);
    if (date && KvwCanSplit(m_date)) {
        MSGS_SvcTimeText text{date.Get(), &when};
        MsgTo(pgp[hServices], MSG_SvcDateText, &text);
    }
    KvwListText(this, out, KvwText(kKind.listText), u"ppss", &m_box.origin, reinterpret_cast<GPOINT2D*>(&m_box.size),
        m_name ? m_name->StrText() : u"", date ? date->StrText() : u"");
    return IM_RTN_NULL;
}

// The day data come along with the copy; the month as last drawn too.
void* CKvwCalendar::OnDuplicate(MSGP)
{
    // The name is copied as text into the copy's own string, so the two calendars never release
    // the same pointer.
    CKvwCalendar* copy = BeginCopy(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_date = m_date;
    if (copy->m_name && m_name)
        copy->m_name->StrSetStr(m_name);
    copy->m_item = m_item;
    copy->m_autoToday = m_autoToday;
    copy->m_dropShadow = m_dropShadow;
    copy->m_weekStarts = m_weekStarts;
    copy->m_flags = m_flags;
    copy->m_fill = m_fill;
    copy->m_hitDay = m_hitDay;
    copy->m_daysInMonth = m_daysInMonth;
    copy->m_cell = m_cell;
    std::copy(std::begin(m_corners), std::end(m_corners), copy->m_corners);
    std::copy(std::begin(m_buttons), std::end(m_buttons), copy->m_buttons);
    return EndCopy(copy, MPPTR, nullptr);
}

// The sheet moves and scales; the objects of its days stay as they are.
void* CKvwCalendar::OnTransform(MSGP)
{
    // Origin and size go through the matrix, and the text height through TFormD, so labels scale
    // with the sheet; DataChanged then drops the measured text box.
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TFormP2(m, &m_box.origin);
    TFormSZ2(m, &m_box.size);
    double h = m_box.txHeight;
    TFormD(m, 1.0, 0.0, 0.0, &h);
    m_box.txHeight = h;
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

// The name is cleared before the text editor opens on it, so editing starts empty; MSG_DocRedraw
// is given to the editor as its redraw message.
void* CKvwCalendar::OnEditNewText()
{
    if (!m_name)
        return IM_RTN_NULL;
    m_name->StrClear();
    MakeDlgTextEdit(m_name, this, MSG_DocRedraw);
    return IM_RTN_NULL;
}

// Reports the fields under the name Calendar. week_starts uses the names and values above, and
// factory is the box's own byte.
void* CKvwCalendar::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Calendar",
        {{u"origin", &m_box.origin, MDT_PT2}, {u"size", &m_box.size, MDT_SIZE2}, {u"name", &m_name, MDT_STR},
            {u"txheight", &m_box.txHeight, MDT_DOUBLE}, {u"txcolor", &m_box.textColor, MDT_COLOR},
            {u"font", &m_box.fontId, MDT_REF66}, {u"date", &m_date, MDT_TIME}, {u"autoToday", &m_autoToday, MDT_BOOL},
            {u"week_starts", &m_weekStarts, MDT_ENUM, kWeekTexts, kWeekValues},
            {u"drop_shadow", &m_dropShadow, MDT_BOOL}, {u"factory", &m_box.factory, MDT_BOOL}});
}

// The short list names five of the same fields and points at the same members.
void* CKvwCalendar::OnShortFields(MSGP)
{
    return ShortFields(MPPTR, {{u"name", {&m_name, MDT_STR}}, {u"txheight", {&m_box.txHeight, MDT_DOUBLE}},
                                  {u"txcolor", {&m_box.textColor, MDT_COLOR}}, {u"date", {&m_date, MDT_TIME}},
                                  {u"autoToday", {&m_autoToday, MDT_BOOL}}});
}

// The reserved byte after the name is not read: a record that ends with
// the name reads alike.
void* CKvwCalendar::OnReadRec(MSGP)
{
    // Reads into a copy of the box and into locals, and commits only once the factory byte and the
    // name have read, so a failed read leaves the calendar as it was. With autoToday set, the
    // stored date gives way to the current time.
    ObjRef<IStr> name(MakeStr());
    void* r = KvwReadRecord(this, MPPTR, [this, &name](CBlockReader& in, uint32_t version) {
        KvwBoxRecord box = m_box;
        uint16_t body = 0;   // not looked at
        box.ReadShortHead(in, &body);
        const uint64_t lo = in.Get32();
        // The date is stored low word first.
        const uint64_t date = lo | uint64_t{in.Get32()} << 32;
        box.textColor = in.Get32();
        box.fontId = in.Get32();
        const uint32_t flags = in.Get32();
        if (!KvwReadFlags(in, {&box.factory}) || !name || !KvwReadRecStr(name.Get(), in, version))
            return false;
        m_box = box;
        m_date = date;
        m_flags = flags;
        m_autoToday = (flags & kFlagAutoToday) ? 1 : 0;
        if (m_autoToday)
            m_date = KvwNow();
        m_dropShadow = (flags & kFlagDropShadow) ? 1 : 0;
        m_weekStarts = (flags & kFlagMonday) ? 1 : 0;
        if (m_name)
            m_name->StrSetStr(name.Get());
        return true;
    });
    // The font pointer is cleared and DataChanged sent whether or not the read succeeded.
    m_box.font = nullptr;
    Msg(MSG_EntDataChanged, nullptr);
    return r;
}

void* CKvwCalendar::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    // Without a parameter, version 0 is used for the name's encoding.
    const uint32_t version = w ? w->version : 0;
    // m_flags is rebuilt from the three option bytes right before each write, so the record always
    // matches them.
    m_flags = (m_autoToday ? kFlagAutoToday : 0) | (m_dropShadow ? kFlagDropShadow : 0) |
        (m_weekStarts == 1 ? kFlagMonday : 0);
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        // Same order as OnReadRec: the box head with record version 1, the date low word then high
        // word, the text colour, the font id, the flags, the factory byte, the name, then one zero
        // byte.
        m_box.WriteShortHead(out, kRecordVersion);
        out.Put32(static_cast<uint32_t>(m_date));
        out.Put32(static_cast<uint32_t>(m_date >> 32));
        out.Put32(m_box.textColor);
        out.Put32(m_box.fontId);
        out.Put32(m_flags);
        out.Put8(m_box.factory);
        KvwWriteRecStr(m_name, out, version);
        out.Put8(0);
    });
}

void* CKvwCalendar::OnRecSize(MSGP)
{
    // The fixed 63 bytes (2 + 5 × 8 + 8 + 3 × 4 + 1), plus the name's stored size for the
    // requested version, plus the reserved byte, as the writer puts them.
    return MRTNVAL(kBodyFixed + KvwRecStrSize(m_name, MsgU32(MPPTR)) + kReserved);
}
