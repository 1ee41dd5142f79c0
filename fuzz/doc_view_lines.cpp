// A drawing document reopening its views from the "VIEW" lines of a
// document-set script of arbitrary text: it never reads past the text, ends
// at the first line that is not a view line, answers 0 exactly when a view
// line is malformed, and asks for one window per view line it accepts.
//
// Input: the text after a LOADDOC line, UTF-8.
#include <drawkit.h>
#include "FuzzCore.h"

#include <string>

#include "document/CKvwFile.h"
#include "document/KvwViewLine.h"
#include "document/KvwDbLib.h"

namespace {

// The plug-in object: it counts the view windows asked for and opens none.
class WindowCounter : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DocOpenViewWindow)
            ++asked;
        return nullptr;
    }
    int asked = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    WindowCounter db;
    KvwLib().db = &db;
    auto* doc = new CKvwFile();
    IStr* text = MakeStr();
    text->StrSetNA(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    text->StrRewind();
    const std::u16string copy(text->StrText());
    const uint32_t answer = MsgU32(doc->Msg(MSG_DocRestoreView, text));
    FuzzCheck(answer <= 1);
    // The same lines read one by one: every accepted line before the first
    // other one asks for a window (kinds above 99 name no object here).
    int expected = 0;
    uint32_t wanted = 1;
    size_t at = 0;
    for (;;) {
        const size_t end = copy.find_first_of(u"\r\n", at);
        const std::u16string_view line(copy.data() + at, (end == std::u16string::npos ? copy.size() : end) - at);
        KvwViewLine v;
        const KvwViewLineRead r = ReadViewLine(line, &v);
        if (r == KvwViewLineRead::kBad)
            wanted = 0;
        if (r != KvwViewLineRead::kRead)
            break;
        if (v.kind <= 99)
            ++expected;
        // A line ends at a carriage return, a line feed or both.
        if (end == std::u16string::npos)
            break;
        at = end + (copy[end] == u'\r' && end + 1 < copy.size() && copy[end + 1] == u'\n' ? 2 : 1);
    }
    FuzzCheck(answer == wanted);
    FuzzCheck(db.asked == expected);
    text->Release();
    doc->Release();
    KvwLib().db = nullptr;
    return 0;
}
