#include "script/CCmdScanExpr.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/scripts/IScriptMgr.h"

namespace {

constexpr uint32_t kPriorityAdd = 1;
constexpr uint32_t kPriorityMul = 2;
// Exponent digits beyond this cannot change an over- or underflow; the
// count stops there so that a long run of digits cannot wrap it.
constexpr int64_t kExponentCap = 2000000000;

uint32_t OperatorPriority(char16_t c)
{
    switch (c) {
    case u'+':
    case u'-': return kPriorityAdd;
    case u'*':
    case u'/': return kPriorityMul;
    }
    return 0;
}

int DigitValue(char16_t c, int radix)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (radix == 16) {
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
    }
    return -1;
}

// Where a decimal literal's leading digit stands: 1 for "1.5", 3 for
// "123", -2 for "0.005" (before its exponent). Only asked when the value is
// out of the double's range, to tell an overflow from an underflow.
int64_t LeadingMagnitude(const std::string& mantissa)
{
    int64_t whole = 0;
    int64_t zeros = 0;
    bool seen = false;
    bool fraction = false;
    for (char c : mantissa) {
        if (c == '.') {
            fraction = true;
        } else if (!fraction) {
            if (c != '0' || seen) {
                seen = true;
                ++whole;
            }
        } else if (!seen) {
            if (c != '0')
                seen = true;
            else
                ++zeros;
        }
    }
    return whole > 0 ? whole : -zeros;
}

// The correctly rounded double of a decimal literal (digits with at most one
// point), scaled by 10^exponent; out of range it is infinity or zero.
double DecimalValue(std::string& literal, int64_t exponent)
{
    const size_t mantissaLength = literal.size();
    if (exponent != 0) {
        char buf[24];
        buf[0] = 'e';
        auto r = std::to_chars(buf + 1, buf + sizeof buf, exponent);
        literal.append(buf, r.ptr);
    }
    double value = 0.0;
    auto r = std::from_chars(literal.data(), literal.data() + literal.size(), value,
                             std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        literal.resize(mantissaLength);
        const bool overflow = LeadingMagnitude(literal) + exponent > 0;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

// Powers of ten a double holds exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPow10 = 22;
constexpr uint64_t kMaxExactMantissa = uint64_t(1) << 53;
// Digits past this many may not fit the 64-bit mantissa.
constexpr int kMaxMantissaDigits = 19;

// A decimal number of at most 2^53 in its digits, scaled by a power of ten
// a double holds exactly, is one exact operation on two exact values, so it
// is correctly rounded; false when the number is not of that kind.
bool ExactDecimal(uint64_t mantissa, int64_t scale, double* out)
{
    if (mantissa > kMaxExactMantissa || scale < -kMaxExactPow10 || scale > kMaxExactPow10)
        return false;
    const double m = static_cast<double>(mantissa);
    *out = scale >= 0 ? m * kExactPow10[scale] : m / kExactPow10[-scale];
    return true;
}

} // namespace

ICmdScanExpr* MakeCmdScanExpr()
{
    if (pgp[hCmdScanExpr])
        return nullptr;   // the slot keeps the one it has
    auto* scanner = new (std::nothrow) CCmdScanExpr();
    if (!scanner)
        return nullptr;
    pgp[hCmdScanExpr] = scanner;
    return scanner;
}

CCmdScanExpr::~CCmdScanExpr()
{
    if (pgp[hCmdScanExpr] == this)
        pgp[hCmdScanExpr] = nullptr;
}

void* CCmdScanExpr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdMgrScan: return OnScan(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CCmdScanExpr::OnScan(MSGP)
{
    MPARMPTR(MSGS_CmdMgrScan*, scan);
    if (!scan || !scan->ppText || !*scan->ppText)
        return MsgResult(0);
    Reset(*scan->ppText);
    if (!ReadList())
        return MsgResult(0);
    if (scan->maxCount <= 0) {
        if (scan->stopChar)
            *scan->stopChar = m_term;
        return MsgResult(0);
    }
    WriteValues(*scan);
    if (scan->stopChar)
        *scan->stopChar = m_term;
    return MsgResult(m_valueTop + 1);
}

void CCmdScanExpr::Reset(const char16_t* text)
{
    m_level = 0;
    m_pos[0] = text;
    m_term = 0;
    m_valueTop = -1;
    m_opTop = -1;
}

// The next character, dropping used-up variable levels; the end of the
// caller's text reads as 0 as often as it is asked for.
char16_t CCmdScanExpr::Next()
{
    for (;;) {
        const char16_t c = *m_pos[m_level];
        if (c) {
            ++m_pos[m_level];
            return c;
        }
        if (m_level == 0)
            return 0;
        --m_level;
    }
}

bool CCmdScanExpr::ReadList()
{
    if (!ReadOperand())
        return false;
    for (;;) {
        const char16_t t = m_term;
        if (t == 0)
            return ReduceAll();
        if (t == u',') {
            if (!ReduceAll() || !ReadOperand())
                return false;
            continue;
        }
        // Anything but an operator after an operand (2x3, 1.2.3, 1e2, 10
        // followed by a blank) leaves the text unreadable.
        const uint32_t priority = OperatorPriority(t);
        if (priority == 0)
            return false;
        while (m_opTop >= 0 && m_ops[m_opTop].priority >= priority) {
            if (!Reduce())
                return false;
        }
        if (m_opTop + 1 >= kMaxOps)
            return false;
        m_ops[++m_opTop] = Op{t, priority};
        if (!ReadOperand())
            return false;
    }
}

bool CCmdScanExpr::ReadOperand()
{
    if (Peek() == u'$' && !Splice())
        return false;
    return ReadNumber();
}

// A "$(name)" reference is read in place of its value's text: the value
// becomes a new input level that is read through before the text goes on.
bool CCmdScanExpr::Splice()
{
    m_ref.clear();
    for (;;) {
        const char16_t c = Next();
        if (c == 0)
            break;
        m_ref.push_back(c);
        if (c == u')')
            break;
    }
    auto* scripts = AsView<IScriptMgr>(pgp[hScriptMgr]);
    if (!scripts || m_level + 1 >= kMaxLevels)
        return false;
    const char16_t* value = scripts->ScriptExpandVars(m_ref.c_str());
    if (!value)
        return false;
    ++m_level;
    m_levelText[m_level].assign(value);
    m_pos[m_level] = m_levelText[m_level].c_str();
    return true;
}

bool CCmdScanExpr::ReadNumber()
{
    m_literalLength = 0;
    uint64_t mantissa = 0;    // the decimal digits as one number, while they fit
    int mantissaDigits = 0;
    int fractionDigits = 0;
    uint64_t integer = 0;
    double hexDouble = 0.0;
    bool fraction = false;
    bool negative = false;
    bool digits = false;
    int radix = 10;

    while (Peek() == u' ')
        Next();
    if (Peek() == u'-') {
        negative = true;
        Next();
    } else if (Peek() == u'+') {
        Next();
    }
    const char16_t* at = m_pos[m_level];
    if (at[0] == u'0' && (at[1] == u'x' || at[1] == u'X')) {
        Next();
        Next();
        radix = 16;
    } else if (Peek() == u'.') {
        Next();
        fraction = true;
        AppendLiteral('.');
    }

    char16_t c;
    for (;;) {
        c = Next();
        const int digit = DigitValue(c, radix);
        if (digit >= 0) {
            digits = true;
            if (!fraction) {
                integer = integer * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
                if (radix == 16)
                    hexDouble = hexDouble * 16.0 + digit;
            }
            if (radix == 10) {
                AppendLiteral(static_cast<char>(c));
                if (mantissaDigits > 0 || digit != 0)
                    ++mantissaDigits;
                if (mantissaDigits <= kMaxMantissaDigits) {
                    mantissa = mantissa * 10 + static_cast<uint64_t>(digit);
                    fractionDigits += fraction ? 1 : 0;
                }
            }
            continue;
        }
        if (radix == 10 && !fraction && c == u'.') {
            fraction = true;
            AppendLiteral('.');
            continue;
        }
        break;
    }

    int64_t exponent = 0;
    if (fraction && (c == u'e' || c == u'E')) {
        bool negativeExp = false;
        if (Peek() == u'-') {
            negativeExp = true;
            Next();
        } else if (Peek() == u'+') {
            Next();
        }
        for (;;) {
            c = Next();
            if (c < u'0' || c > u'9')
                break;
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (c - u'0');
        }
        if (negativeExp)
            exponent = -exponent;
    }
    m_term = c;
    if (!digits)
        return false;

    double value = hexDouble;
    if (radix == 10) {
        const bool whole = mantissaDigits <= kMaxMantissaDigits;
        if (!whole || !ExactDecimal(mantissa, exponent - fractionDigits, &value))
            value = DecimalValue(Literal(), exponent);
    }
    if (negative) {
        value = -value;
        integer = 0 - integer;
    }
    return PushValue(value, integer);
}

void CCmdScanExpr::SpillLiteral(char c)
{
    if (m_literalLength == kLiteralInline)
        m_literal.assign(m_literalHead, kLiteralInline);
    m_literal.push_back(c);
}

std::string& CCmdScanExpr::Literal()
{
    if (m_literalLength <= kLiteralInline)
        m_literal.assign(m_literalHead, m_literalLength);
    return m_literal;
}

bool CCmdScanExpr::PushValue(double d, uint64_t i)
{
    if (m_valueTop + 1 >= kMaxValues)
        return false;
    m_values[++m_valueTop] = Value{d, i};
    return true;
}

bool CCmdScanExpr::Reduce()
{
    assert(m_opTop >= 0 && m_valueTop >= 1 && "an operator without its two values");
    if (m_opTop < 0 || m_valueTop < 1)
        return false;
    const char16_t op = m_ops[m_opTop--].op;
    const Value b = m_values[m_valueTop--];
    Value& a = m_values[m_valueTop];
    switch (op) {
    case u'+':
        a.d += b.d;
        a.i += b.i;
        break;
    case u'-':
        a.d -= b.d;
        a.i -= b.i;
        break;
    case u'*':
        a.d *= b.d;
        a.i *= b.i;
        break;
    case u'/': {
        a.d /= b.d;
        const auto sa = static_cast<int64_t>(a.i);
        const auto sb = static_cast<int64_t>(b.i);
        // A zero divisor gives 0; the one quotient past the signed range
        // (the least value over -1) wraps like every other result.
        if (sb == 0)
            a.i = 0;
        else if (sb == -1)
            a.i = 0 - a.i;
        else
            a.i = static_cast<uint64_t>(sa / sb);
        break;
    }
    }
    return true;
}

bool CCmdScanExpr::ReduceAll()
{
    while (m_opTop >= 0) {
        if (!Reduce())
            return false;
    }
    return true;
}

// The first typed value comes first; integers all land on the one int of
// the caller, the last written staying.
void CCmdScanExpr::WriteValues(const MSGS_CmdMgrScan& scan) const
{
    if (!scan.out)
        return;
    const int count = m_valueTop + 1;
    const int written = count < scan.maxCount ? count : scan.maxCount;
    if (scan.kind == kScanKindInt) {
        auto* out = static_cast<int32_t*>(scan.out);
        for (int k = 0; k < written; ++k)
            *out = static_cast<int32_t>(static_cast<uint32_t>(m_values[k].i));
        return;
    }
    auto* out = static_cast<double*>(scan.out);
    for (int k = 0; k < written; ++k)
        out[k] = m_values[k].d;
    // A 2-D point typed for a 3-D request lies in the plane z = 0.
    if (count == 2 && scan.maxCount == 3)
        out[2] = 0.0;
}
