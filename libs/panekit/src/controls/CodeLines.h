#pragma once
// The display lines of the code editors: the text split at its line feeds
// into source lines, each source line wrapped into display lines at one text
// width. Wrapping is kept per source line and redone only for the lines an
// edit touched (or for all of them when the width or the font size changes),
// so a keystroke costs the measuring of its own line, not of the whole text.

#include <cstdint>
#include <vector>

class IMObject;

class CodeLines {
public:
    // Where a display line begins.
    struct Place {
        int32_t line = 0;     // source line
        int32_t piece = 0;    // display line within it
        int32_t start = 0;    // its first character
        int32_t length = 0;   // its characters, the line feed included
    };

    // The whole text anew: every line to be wrapped.
    void Reset(const char16_t* text, int32_t length);
    // After an edit replaced `removed` characters at pos by `added` ones;
    // text is the new text.
    void Edited(const char16_t* text, int32_t length, int32_t pos, int32_t removed, int32_t added);
    // Wraps the lines that need it with the font's fit measure at the width;
    // a new width or size rewraps everything.
    void Wrap(IMObject* font, const char16_t* text, int32_t width, int32_t size);

    int32_t DisplayLines() const;
    // The start of display line d; d past the last line is the end of the text.
    Place Locate(int32_t d) const;
    // The display line after p; false past the last one.
    bool Next(Place* p) const;

private:
    struct Line {
        int32_t start = 0;
        int32_t length = 0;            // the line feed included
        std::vector<int32_t> pieces;   // display-line lengths; empty until wrapped
    };

    // Appends the source lines of [from, to) of the text to out.
    static void Split(const char16_t* text, int32_t from, int32_t to, bool atEnd, std::vector<Line>* out);
    // The source line holding character i (the last line for the end).
    int32_t LineOf(int32_t i) const;
    void WrapLine(IMObject* font, const char16_t* text, Line* line) const;

    std::vector<Line> m_lines{Line{}};
    int32_t m_length = 0;
    int32_t m_width = -1;
    int32_t m_size = -1;
};
