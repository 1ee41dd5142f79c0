// StrFormat: the positional formatter. A type string gives one letter per
// argument (with an optional width and precision), and "%N" in the format
// text places argument N.
#include "strings/StrFormat.h"

#include <cstring>

#include "strings/CStr.h"
#include "strings/StrChars.h"

namespace {

// No rules read more arguments than StrFormat does.
constexpr uint32_t kMaxArgs = 64;

// Holds one parsed type letter. ReadArg fills only the union member its letter reads, and PutArg
// reads that same member back.
struct FormatArg {
    char16_t letter = 0;
    int32_t width = 0;
    int32_t precision = 0;
    union {
        double d;
        int64_t i64;
        uint64_t u64;
        const void* p;
    };
};



// Up to two decimal digits at *t.
int32_t TwoDigits(const char16_t*& t)
{
    // Reads at most two digits and leaves t after them, so a width or precision tops out at 99:
    // "123" reads 12 with t left at the '3'.
    int32_t v = 0;
    for (int i = 0; i < 2 && IsDigit(*t); ++i)
        v = v * 10 + (*t++ - u'0');
    return v;
}

// Each letter reads its argument as the type the caller passes for it.
void ReadArg(FormatArg& a, va_list& args)
{
    // Every letter takes exactly one argument, so the type string must list the arguments in order
    // and by type. Letters not listed, 'I' and 'J' among them, read an int32_t. 'F' reads a double
    // because a float argument is passed as one.
    switch (a.letter) {
    case u'A': case u'B': case u'D': case u'F': case u'V': a.d = va_arg(args, double); break;
    case u'K': a.i64 = va_arg(args, int64_t); break;
    case u'L': case u'W': a.u64 = va_arg(args, uint64_t); break;
    case u'N': case u'Q': case u'X': a.u64 = va_arg(args, uint32_t); break;
    case u'C': case u'P': case u'R': case u'S': case u'T': case u'U': case u'Y': case u'Z':
        a.p = va_arg(args, const void*);
        break;
    default: a.i64 = va_arg(args, int32_t); break;
    }
}

void PutNumber(CStr* out, double v, int32_t width, int32_t precision)
{
    // No width and no precision gives the general form; either one gives fixed notation.
    if (width == 0 && precision == 0)
        out->AppendG(v);
    else
        out->AppendFixed(v, width, precision);
}

void PutArg(CStr* out, const FormatArg& a)
{
    switch (a.letter) {
    case u'A':
    case u'B': {
        // A and B take radians and print degrees followed by 0xB0, so 1.5707963 gives 90. Fixed
        // form is used only when a width is given.
        double degrees = a.d * 180 / 3.141592654;
        if (a.width == 0)
            out->AppendG(degrees);
        else
            out->AppendFixed(degrees, a.width, a.precision);
        out->AppendChar(0xB0);
        break;
    }
    case u'C':
        if (a.p)
            out->AppendNA(static_cast<const char*>(a.p), static_cast<uint32_t>(std::strlen(static_cast<const char*>(a.p))));
        break;
    case u'D':
    case u'V': PutNumber(out, a.d, a.width, a.precision); break;
    case u'F': PutNumber(out, static_cast<float>(a.d), a.width, a.precision); break;
    case u'I': out->AppendInt64(static_cast<int32_t>(a.i64)); break;
    case u'J': out->Append2Digits(static_cast<uint32_t>(a.i64)); break;
    case u'K': out->AppendInt64(a.i64); break;
    case u'L': out->AppendUInt64(a.u64); break;
    case u'N': out->AppendUInt64(a.u64); break;
    case u'P': out->Msg(MSG_StrAppendPt2, const_cast<void*>(a.p)); break;
    case u'Q': out->AppendIPv4(static_cast<uint32_t>(a.u64)); break;
    case u'R':
        if (a.p)
            out->AppendN(AsCStr(static_cast<IMObject*>(const_cast<void*>(a.p)))->Text(),
                         AsCStr(static_cast<IMObject*>(const_cast<void*>(a.p)))->Length());
        break;
    case u'S': out->StrAppend(static_cast<const char16_t*>(a.p)); break;
    case u'T': out->Msg(MSG_StrAppendTime, const_cast<void*>(a.p)); break;
    case u'Y': out->Msg(MSG_StrAppendDate, const_cast<void*>(a.p)); break;
    case u'U': out->Msg(MSG_StrAppendDateTime, const_cast<void*>(a.p)); break;
    case u'W': out->AppendHex(a.u64, static_cast<uint32_t>(a.width)); break;
    case u'X': out->AppendHex(a.u64, static_cast<uint32_t>(a.width)); break;
    case u'Z': out->Msg(MSG_StrAppendPt3, const_cast<void*>(a.p)); break;
    // A letter not listed prints nothing, but it has still used its argument.
    default: break;
    }
}

} // namespace

void FormatArgs(CStr* out, const char16_t* types, const char16_t* format, va_list argList, const FormatRules& rules)
{
    FormatArg args[kMaxArgs];
    // The limit is clamped to kMaxArgs so args cannot be overrun. Letters past it are ignored and
    // read no argument.
    uint32_t maxArgs = rules.maxArgs < kMaxArgs ? rules.maxArgs : kMaxArgs;
    uint32_t count = 0;
    bool append = false;

    va_list list;
    // Reading goes through a copy, leaving the caller's list unread.
    va_copy(list, argList);
    for (const char16_t* t = types ? types : u""; *t && count < maxArgs;) {
        // Without plusAppends, '+' is an ordinary letter and reads an int32_t.
        if (*t == u'+' && rules.plusAppends) {
            append = true;
            ++t;
            continue;
        }
        FormatArg& a = args[count++];
        a.letter = FoldUpper(*t++);
        a.width = TwoDigits(t);
        if (*t == u'.') {
            ++t;
            a.precision = TwoDigits(t);
        }
        ReadArg(a, list);
    }
    va_end(list);

    if (!append)
        out->Clear();
    for (const char16_t* f = format ? format : u""; *f;) {
        char16_t c = *f++;
        // "%%" writes one '%'. A '%' before anything but a digit or '%' is copied as it is.
        if (c == u'%' && *f == u'%') {
            out->AppendChar(u'%');
            ++f;
        } else if (c == u'%' && IsDigit(*f)) {
            uint64_t n = 0;
            // All digits are read, so "%12" names argument 12. Once n reaches 65 it stops growing,
            // which keeps long digit runs from overflowing.
            while (IsDigit(*f))
                n = n < kMaxArgs + 1 ? n * 10 + (*f - u'0') : n, ++f;
            // An argument the type string does not name places nothing.
            if (n >= 1 && n <= count)
                PutArg(out, args[n - 1]);
        } else if (c == u'\\') {
            // A trailing backslash writes nothing and does not step past the terminator.
            char16_t e = *f;
            if (e)
                ++f;
            switch (e) {
            case u'%': out->AppendChar(u'%'); break;
            case u'\\': out->AppendChar(u'\\'); break;
            case u'n': case u'N': out->AppendChar(u'\n'); break;
            case u'r': case u'R': out->AppendChar(u'\r'); break;
            case u't': case u'T': out->AppendChar(u'\t'); break;
            default: break;   // any other escape drops both units
            }
        } else {
            out->AppendChar(c);
        }
    }
}

void StrFormat(IStr* outStr, const char16_t* types, const char16_t* format, ...)
{
    if (!outStr)
        return;
    va_list list;
    va_start(list, format);
    // StrFormat allows the full kMaxArgs and lets '+' append.
    FormatArgs(AsCStr(outStr), types, format, list, FormatRules{kMaxArgs, true});
    va_end(list);
}
