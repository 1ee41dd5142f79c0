// The XML reader over arbitrary text: it stays inside the text, sends every
// name and value NUL-terminated, reports its end exactly once and returns
// what it reported.
//
// Input: the text as UTF-16LE units.
#include <drawkit.h>
#include "FuzzCore.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts the events and touches every text it is handed, so that the
// sanitizers see a name or value that is not terminated inside its buffer.
class CountingReceiver : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        ++events;
        if (id == MSG_XmlDone) {
            ++done;
            auto* d = static_cast<MSGS_XmlDone*>(parm);
            doneError = d->error;
            doneAt = d->at;
        } else if (id == MSG_XmlAttr) {
            auto* a = static_cast<MSGS_XmlAttr*>(parm);
            Touch(a->name);
            Touch(a->value);
        } else if ((id & MSGC_MASK) == MSGC_XML) {
            Touch(static_cast<const char16_t*>(parm));
        }
        return nullptr;
    }
    size_t events = 0;
    int done = 0;
    uint32_t doneError = 0;
    const char16_t* doneAt = nullptr;
    size_t units = 0;

private:
    void Touch(const char16_t* s)
    {
        FuzzCheck(s != nullptr);
        units += std::char_traits<char16_t>::length(s);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    size_t len = size / 2;
    std::vector<char16_t> units(len + 1, 0);
    std::memcpy(units.data(), data, len * 2);
    IStr* text = MakeStr(units.data());
    FuzzCheck(text != nullptr);
    CountingReceiver rec;
    XMLERROR error = XMLERR_NONE;
    XMLERROR result = ParseXML(&rec, text, &error);
    FuzzCheck(result == error);
    if (result == XMLERR_NO_TEXT) {
        FuzzCheck(rec.events == 0);
    } else {
        FuzzCheck(rec.done == 1 && rec.doneError == result);
        const char16_t* begin = text->StrText();
        FuzzCheck(rec.doneAt >= begin && rec.doneAt <= begin + text->StrLength());
    }
    text->Release();
    return 0;
}
