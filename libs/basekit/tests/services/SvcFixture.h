#pragma once
// The services tests: the core fixture, and a short way to send the
// services object a message.

#include <KvCoreFixture.h>

#include <string>

class SvcTest : public KvCoreFixture {
protected:
    void* Send(uint32_t id, const void* parm) { return Services()->Msg(id, const_cast<void*>(parm)); }
    int32_t SendI(uint32_t id, const void* parm) { return MsgI32(Send(id, parm)); }
};

// A word list built from a literal with "|" between words.
inline std::u16string WordList(std::u16string_view words)
{
    std::u16string list;
    if (!words.empty()) {
        for (char16_t c : words)
            list += c == u'|' ? u'\0' : c;
        list += u'\0';
    }
    list += u'\0';
    return list;
}
