// The services object's cursor parsers over arbitrary text: every parser
// stays inside the text and its output buffers, a failed parse leaves the
// cursor where it was, and a successful one moves it forward within the text.
// The path readers of any length agree with their fixed-buffer forms wherever
// the path fits those, and the fixed forms refuse what does not fit.
//
// Input: one byte choosing the parser, then the text as UTF-16LE units.
#include <basekit.h>
#include "FuzzCore.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kParsers = 12;

std::u16string TextOf(IStr* s)
{
    return s ? std::u16string(s->StrText(), s->StrLength()) : std::u16string();
}

// The path at the cursor read at any length; where it fits, the fixed
// reader gives the same path and stops at the same place, else it refuses
// and leaves its cursor alone.
bool ParsePathBothWays(IMObject* svc, const char16_t** at, char16_t* end)
{
    const char16_t* start = *at;
    MSGS_SvcParsePath m{at, end};
    ObjRef<IStr> path(static_cast<IStr*>(svc->Msg(MSG_SvcParsePath, &m)));
    const std::u16string got = TextOf(path.Get());
    FuzzCheck(got.find(u'\0') == std::u16string::npos);

    const char16_t* fixedAt = start;
    char16_t fixedEnd = 0;
    std::vector<char16_t> fixed(kSvcMaxPath, 0);
    MSGS_SvcParseText q{&fixedAt, fixed.data(), &fixedEnd};
    const bool fixedOk = MsgBool(svc->Msg(MSG_SvcParseQuoted, &q));
    if (!path || got.size() >= kSvcMaxPath) {
        FuzzCheck(!fixedOk && fixedAt == start);
    } else {
        FuzzCheck(fixedOk && fixedAt == *at && fixedEnd == *end && got == fixed.data());
    }
    return path.Get() != nullptr;
}

// The text expanded at any length; the fixed form gives the same path when
// it fits and an empty one when it does not. The cursor never moves.
bool ExpandBothWays(IMObject* svc, const char16_t* text)
{
    ObjRef<IStr> path(static_cast<IStr*>(svc->Msg(MSG_SvcExpandPathStr, const_cast<char16_t*>(text))));
    FuzzCheck(path.Get() != nullptr);
    const std::u16string got = TextOf(path.Get());
    FuzzCheck(got.find(u'\0') == std::u16string::npos);
    std::vector<char16_t> fixed(kSvcMaxPath, u'?');
    MSGS_SvcExpandPath e{fixed.data(), text};
    svc->Msg(MSG_SvcExpandPath, &e);
    FuzzCheck(got.size() < kSvcMaxPath ? got == fixed.data() : fixed[0] == 0);
    return true;
}

// Sends one parser and checks where it left the cursor.
void Parse(IMObject* svc, uint8_t which, const char16_t* text, size_t len)
{
    const char16_t* at = text;
    char16_t end = 0;
    std::vector<char16_t> word(kSvcMaxWord);
    bool ok = false;
    switch (which % kParsers) {
    case 0: {
        int32_t v;
        MSGS_SvcParseInt m{&at, &v, &end};
        ok = svc->Msg(MSG_SvcParseInt, &m);
        break;
    }
    case 1: {
        int64_t v;
        MSGS_SvcParseInt64 m{&at, &v, &end};
        ok = svc->Msg(MSG_SvcParseInt64, &m);
        break;
    }
    case 2: {
        double v;
        MSGS_SvcParseDbl m{&at, &v, &end};
        ok = svc->Msg(MSG_SvcParseDbl, &m);
        break;
    }
    case 3: {
        GPOINT3D p;
        MSGS_SvcParsePt3 m{&at, &p, &end};
        ok = svc->Msg(MSG_SvcParsePt3, &m);
        break;
    }
    case 4: {
        MSGS_SvcParseText m{&at, word.data(), &end};
        ok = svc->Msg(MSG_SvcParseWord, &m);
        break;
    }
    case 5: {
        MSGS_SvcParseText m{&at, word.data(), &end};
        ok = svc->Msg(MSG_SvcParseStr, &m);
        break;
    }
    case 6: {
        std::vector<char16_t> path(kSvcMaxPath);
        MSGS_SvcParseText m{&at, path.data(), &end};
        ok = svc->Msg(MSG_SvcParseQuoted, &m);
        break;
    }
    case 7: {
        CTRLLOC loc;
        MSGS_SvcParseCtlLoc m{&at, &loc, &end};
        ok = svc->Msg(MSG_SvcParseCtlLoc, &m);
        break;
    }
    case 8: {
        uint32_t v;
        MSGS_SvcParseDotted m{&at, &v, &end};
        ok = svc->Msg(MSG_SvcParseDotted, &m);
        break;
    }
    case 10:
        ok = ParsePathBothWays(svc, &at, &end);
        break;
    case 11:
        ok = ExpandBothWays(svc, text);
        FuzzCheck(at == text);
        break;
    default:
        svc->Msg(MSG_SvcSkipSpace, &at);
        ok = true;
        break;
    }
    FuzzCheck(at >= text && at <= text + len);
    FuzzCheck(ok || at == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzCoreObjects();
    size_t len = (size - 1) / 2;
    std::vector<char16_t> text(len + 1, 0);
    std::memcpy(text.data(), data + 1, len * 2);
    // The text ends at its first zero unit, as every parser reads it.
    size_t n = 0;
    while (n < len && text[n])
        ++n;
    Parse(pgp[hServices], data[0], text.data(), n);
    return 0;
}
