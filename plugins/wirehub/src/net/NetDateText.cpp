#include "net/NetDateText.h"

#include <basekit.h>

namespace {

constexpr const char16_t* kDays[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thur", u"Fri", u"Sat"};
constexpr const char16_t* kMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

thread_local char16_t t_text[256];

} // namespace

const char16_t* NetDateText(int64_t time)
{
    TIMEFIELDS f{};
    MSGS_SvcTimeSplit split{&time, &f, 1};
    IMObject* svc = KvServices();
    t_text[0] = 0;
    if (!svc)
        return t_text;
    svc->Msg(MSG_SvcTimeSplit, &split);
    const char16_t* day = kDays[f.weekday % 7];
    const char16_t* month = f.month >= 1 && f.month <= 12 ? kMonths[f.month - 1] : u"";
    // One type letter for each of the seven fields: a letter without an
    // argument would read past them.
    SvcStFormat(t_text, u"sjsijjj", u"%1, %2 %3 %4 %5:%6:%7", day, int32_t(f.day), month, int32_t(f.year),
                int32_t(f.hour), int32_t(f.minute), int32_t(f.second));
    return t_text;
}
