/*
 * Holds the source lines as a vector sorted by start, contiguous and covering the whole text, each
 * with its display-line lengths once wrapped. Reset and Edited set the line boundaries and leave
 * new lines with no pieces; Wrap then measures only the lines without pieces. Locate and Next walk
 * display lines, counting a line not yet wrapped as one display line holding all of it. Edited
 * relies on m_lines and m_length still describing the text before the edit.
 */
#include "controls/CodeLines.h"

#include <algorithm>

#include <basekit.h>

#include "panekit/fonts/IFTFont.h"

void CodeLines::Split(const char16_t* text, int32_t from, int32_t to, bool atEnd, std::vector<Line>* out)
{
    // Each line ends just after its line feed, so the lengths of one split add up to to - from.
    int32_t s = from;
    for (int32_t i = from; i < to; ++i) {
        if (text[i] == u'\n') {
            out->push_back(Line{s, i + 1 - s, {}});
            s = i + 1;
        }
    }
    // The text's last line has no line feed and may be empty; a line inside
    // the text always ends with one.
    if (atEnd || s < to)
        out->push_back(Line{s, to - s, {}});
}

void CodeLines::Reset(const char16_t* text, int32_t length)
{
    m_lines.clear();
    m_length = length;
    Split(text, 0, length, true, &m_lines);
}

int32_t CodeLines::LineOf(int32_t i) const
{
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), i,
                               [](int32_t v, const Line& l) { return v < l.start; });
    return std::max<int32_t>(int32_t(it - m_lines.begin()) - 1, 0);
}

void CodeLines::Edited(const char16_t* text, int32_t length, int32_t pos, int32_t removed, int32_t added)
{
    // Every old line the replaced range touches is split again, from the first line's start to the
    // last line's end shifted by the edit's size.
    const int32_t first = LineOf(pos);
    const int32_t last = LineOf(std::min(pos + removed, m_length));
    const int32_t from = m_lines[size_t(first)].start;
    const bool toEnd = size_t(last) + 1 == m_lines.size();
    // Example: lines (0,3) "ab\n" and (3,2) "cd", a line feed typed at 1: first and last are 0,
    // oldTo 3, delta 1, so [0,4) of "a\nb\ncd" splits into (0,2) and (2,2), and "cd" moves to
    // start 4.
    const int32_t oldTo = toEnd ? m_length : m_lines[size_t(last)].start + m_lines[size_t(last)].length;
    const int32_t delta = added - removed;
    std::vector<Line> fresh;
    // Only when the old range reached the text's end may the split add a trailing empty line.
    Split(text, from, oldTo + delta, toEnd, &fresh);
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + last + 1);
    m_lines.insert(m_lines.begin() + first, fresh.begin(), fresh.end());
    for (size_t k = size_t(first) + fresh.size(); k < m_lines.size(); ++k)
        m_lines[k].start += delta;
    // m_length is updated last, since LineOf above still needs the old length.
    m_length = length;
}

void CodeLines::WrapLine(IMObject* font, const char16_t* text, Line* line) const
{
    line->pieces.clear();
    // An empty line still takes one display line, of length 0.
    if (line->length == 0) {
        line->pieces.push_back(0);
        return;
    }
    const int32_t end = line->start + line->length;
    for (int32_t p = line->start; p < end;) {
        const int32_t n = end - p;
        int32_t fit = 0;
        MSGS_FontFitChars m{text + p, uint32_t(n), m_width, &fit};
        font->Msg(MSG_FontFitChars, &m);
        // A width narrower than one character still takes one a line, so
        // the wrapping always moves on.
        fit = std::clamp(fit, 1, n);
        if (fit < n) {
            // A break inside the line moves back to just after the last space at or before the
            // first character that did not fit; with none, the font's count stands. Example: "ab
            // cd" with 4 fitting: s 4 is "d", s 3 is "c", s 2 a space, so the piece is "ab " of 3.
            for (int32_t s = fit; s >= 1; --s) {
                if (text[p + s] == u' ') {
                    fit = std::min(s + 1, n);
                    break;
                }
            }
        }
        line->pieces.push_back(fit);
        p += fit;
    }
}

void CodeLines::Wrap(IMObject* font, const char16_t* text, int32_t width, int32_t size)
{
    // A new width or size drops every line's pieces; m_width must be set before WrapLine, which
    // reads it.
    if (width != m_width || size != m_size) {
        for (Line& l : m_lines)
            l.pieces.clear();
        m_width = width;
        m_size = size;
    }
    for (Line& l : m_lines) {
        if (l.pieces.empty())
            WrapLine(font, text, &l);
    }
}

int32_t CodeLines::DisplayLines() const
{
    int64_t n = 0;
    for (const Line& l : m_lines)
        n += int64_t(std::max<size_t>(l.pieces.size(), 1));
    return int32_t(std::min<int64_t>(n, INT32_MAX));
}

CodeLines::Place CodeLines::Locate(int32_t d) const
{
    // Walks the lines adding up display lines until d falls inside one; its start is the line's
    // start plus the earlier pieces' lengths.
    Place p;
    int32_t seen = 0;
    for (size_t k = 0; k < m_lines.size(); ++k) {
        const Line& l = m_lines[k];
        const auto pieces = int32_t(std::max<size_t>(l.pieces.size(), 1));
        if (d < seen + pieces) {
            p.line = int32_t(k);
            p.piece = d - seen;
            p.start = l.start;
            for (int32_t i = 0; i < p.piece; ++i)
                p.start += l.pieces[size_t(i)];
            p.length = l.pieces.empty() ? l.length : l.pieces[size_t(p.piece)];
            return p;
        }
        seen += pieces;
    }
    // Past the end: line is the line count, start the text length, piece and length 0.
    p.line = int32_t(m_lines.size());
    p.start = m_length;
    return p;
}

bool CodeLines::Next(Place* p) const
{
    if (size_t(p->line) >= m_lines.size())
        return false;
    const Line& l = m_lines[size_t(p->line)];
    // A line without pieces has none to step through and goes straight to the next line.
    if (size_t(p->piece) + 1 < l.pieces.size()) {
        p->start += p->length;
        p->piece += 1;
        p->length = l.pieces[size_t(p->piece)];
        return true;
    }
    // Leaving the last line turns p into the same past-end Place that Locate gives.
    if (size_t(p->line) + 1 >= m_lines.size()) {
        p->line = int32_t(m_lines.size());
        p->start = m_length;
        p->length = 0;
        return false;
    }
    p->line += 1;
    p->piece = 0;
    const Line& n = m_lines[size_t(p->line)];
    p->start = n.start;
    p->length = n.pieces.empty() ? n.length : n.pieces[0];
    return true;
}
