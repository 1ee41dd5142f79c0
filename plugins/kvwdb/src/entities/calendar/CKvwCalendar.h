#pragma once
// The calendar, record type 226: a month sheet on the drawing. A title band
// holds the calendar's name, the month and the year between two pairs of
// arrow buttons that step the month and the year; below it a band of
// weekday names and a grid of day cells, today's shaded, each day that holds
// something marked by a small triangle. Objects dropped on a day go to the
// day data of that day (a child, made on the first drop); a double click on
// the day opens a window on them. The cells and buttons are those of the
// month as last drawn, which hit tests, drops and clicks rely on.

#include <cstdint>

#include "entities/box/CKvwBoxEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwCalendar final : public CKvwBoxEntity {
public:
    static constexpr uint32_t kMaxDays = 31;

    CKvwCalendar(IMObject* doc, IMObject* owner);
    ~CKvwCalendar() override;

    void* Msg(MSGDISPATCH) override;

    uint64_t Date() const { return m_date; }
    uint32_t DaysInMonth() const { return m_daysInMonth; }
    uint32_t HitDay() const { return m_hitDay; }
    const GSIZE2& CellSize() const { return m_cell; }
    // The top-left corner of the cell of day (1 to DaysInMonth()).
    const GPOINT2D& Corner(uint32_t day) const { return m_corners[day - 1]; }
    // The month back, month forward, year back and year forward buttons.
    const FRECT& Button(uint32_t i) const { return m_buttons[i]; }
    // The day data that covers the time, or null.
    IMObject* DayDataAt(uint64_t time);

private:
    KvwBoxDrag& Drag() override;

    void* OnDropRcv(MSGP);
    void* OnDblClick(MSGP);
    void* OnHitTest(MSGP);
    void* OnLeftClick(MSGP);
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnEditNewText();
    void* OnEnumData(MSGP);
    void* OnShortFields(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    // The date, made the current time first when the services cannot split it.
    uint64_t ShownDate();
    // The time of the hit day's midnight in the shown month; false when no
    // day is hit or the day lies past the month.
    bool HitDayTime(uint64_t* out);
    // One label through the text item: justification, insertion point, text.
    void Label(IMObject* gp, uint32_t justify, double x, double y, const char16_t* text);
    // The arrow of a button: back buttons point up, forward ones down.
    void Arrow(IMObject* gp, const FRECT& r, bool back);
    void DrawMonth(IMObject* gp, IStr* scratch);

    IStr* m_name = nullptr;   // owned
    uint64_t m_date = 0;
    uint32_t m_flags = 0;     // as last stored: rebuilt when written
    FRECT m_buttons[4] = {};
    uint8_t m_autoToday = 1;
    uint8_t m_dropShadow = 0;
    int32_t m_weekStarts = 0;   // 0 Sunday, 1 Monday
    GTEXT2D m_item{};
    uint32_t m_daysInMonth = 0;
    uint32_t m_hitDay = 0;
    GSIZE2 m_cell{};
    GPOINT2D m_corners[kMaxDays] = {};
};

IMObject* MakeKvwCalendar(IMObject* doc, IMObject* owner);
