#include "docobjs/CCmdCalendar.h"

#include "base/KvwCmdsText.h"

namespace {

constexpr uint32_t kCalendarPrompts[] = {
    17,   // the first corner
    18,   // the opposite corner
};

// The box is written by the command itself.
constexpr DocBoxRow kCalendarRow{
    //   kind       points   request      undo mark                   texts         prompts
    {OBJKIND_CALENDAR, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kCalendarPrompts},
    DocBoxRule::Normalised,
    /*originAtFirst*/ false,
    /*editsText*/ false,
    /*promptOnAtAbort*/ true,
    /*scriptDone*/ false,
};

}  // namespace

CCmdCalendar::CCmdCalendar() : CDocBoxCmd(kCalendarRow) {}

IMObject* StartCmdCalendar()
{
    return StartDrawCmd<CCmdCalendar>();
}
