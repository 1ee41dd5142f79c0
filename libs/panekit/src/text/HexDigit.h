#pragma once
// The value of one hexadecimal digit, in narrow or wide text, for the
// readers of escapes and hexadecimal numbers (%XX in a URI, the digits after
// an X in the session file).

// 0-15 for 0-9, a-f and A-F; -1 for any other character.
template <class Char>
constexpr int HexDigitValue(Char c)
{
    if (c >= Char('0') && c <= Char('9'))
        return int(c - Char('0'));
    if (c >= Char('a') && c <= Char('f'))
        return int(c - Char('a')) + 10;
    if (c >= Char('A') && c <= Char('F'))
        return int(c - Char('A')) + 10;
    return -1;
}
