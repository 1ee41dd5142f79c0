#pragma once
// Reading a resource script: its lines (ended by CR, LF or CR LF) and the
// fields of one statement line.

#include <cstdint>
#include <string>
#include <string_view>

class RscLines {
public:
    explicit RscLines(std::u16string_view text) : m_text(text) {}

    // The next line without its end; false after the last.
    bool Next(std::u16string_view* line);
    // Where the next line starts.
    size_t Pos() const { return m_pos; }

private:
    std::u16string_view m_text;
    size_t m_pos = 0;
};

class RscFields {
public:
    explicit RscFields(const char16_t* line) : m_p(line) {}

    void Skip(size_t n) { m_p += n; }
    // The index of the first word in the list (compared without case), the
    // cursor behind it; -1 when it is none of them.
    int Keyword(const char16_t* const* words, int count);
    // A decimal number, possibly after blanks; false when there is none.
    bool Int(int32_t* out);
    // The same, refused when negative or above max.
    bool Number(uint32_t* out, uint32_t max);
    // The rest of the line after the one separator character that follows
    // the last field.
    std::u16string_view RestAfterSeparator();
    // A text in double quotes, after blanks or commas.
    bool Quoted(std::u16string* out);

private:
    const char16_t* m_p;
};
