#pragma once
// Which pixels a renderer has written since its image last equalled its
// saved copy, row by row: for each row of memory, the first and the last
// pixel written. Putting back only those rows' runs gives the same image as
// putting back the whole copy, at the cost of what was drawn instead of the
// cost of the image: a command cursor moved over a large view draws a few
// hundred pixels and would otherwise copy millions.
//
// The record is "whole" only while every difference between the image and
// the copy lies inside it. Anything the record cannot follow (a pixel
// address handed out, the image swapped with the copy, pixels changed by
// the image itself) makes it not whole, and the next restore copies
// everything and starts a whole record again.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class WriteRecord {
public:
    bool On() const { return m_on; }
    bool Whole() const { return m_on && m_whole; }

    // Starts an empty record over an image of rows rows of stride pixels;
    // not whole until the image and the copy are made equal.
    void Start(size_t rows, size_t stride)
    {
        m_on = stride != 0 && rows != 0;
        m_whole = false;
        m_stride = stride;
        m_rows = rows;
        // The row of an offset below 2^32 is its product with this constant,
        // shifted down 64: the rounding error stays below 1 / stride.
        m_magic = m_on && stride > 1 ? ~uint64_t(0) / stride + 1 : 0;
        m_first.assign(rows, kNone);
        m_last.assign(rows, 0);
        m_top = rows;
        m_bottom = 0;
    }
    void Stop()
    {
        m_on = false;
        m_first.clear();
        m_last.clear();
        m_first.shrink_to_fit();
        m_last.shrink_to_fit();
    }
    void Lose() { m_whole = false; }

    // The image now equals its copy: nothing differs.
    void Equal()
    {
        Forget();
        m_whole = m_on;
    }

    // n pixels stored from offset on (counted from the first pixel in
    // memory); they may run on over the ends of rows.
    void Add(size_t offset, size_t n)
    {
        if (n == 0)
            return;
        assert(offset + n <= m_rows * m_stride);
        size_t row = RowOf(offset);
        size_t x = offset - row * m_stride;
        size_t end = x + n;   // one past the last pixel, counted from the row's start
        while (end > m_stride) {
            Mark(row, x, m_stride - 1);
            end -= m_stride;
            x = 0;
            ++row;
        }
        Mark(row, x, end - 1);
    }

    // Each recorded run as (offset, pixels), rows in memory order; the
    // record is empty afterwards.
    template <class Copy>
    void Drain(Copy&& copy)
    {
        for (size_t row = m_top; row < m_bottom + 1 && row < m_rows; ++row) {
            if (m_first[row] == kNone)
                continue;
            copy(row * m_stride + m_first[row], size_t(m_last[row] - m_first[row]) + 1);
            m_first[row] = kNone;
            m_last[row] = 0;
        }
        m_top = m_rows;
        m_bottom = 0;
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    size_t RowOf(size_t offset) const
    {
        if (offset > UINT32_MAX || m_magic == 0)
            return offset / m_stride;
        return size_t((unsigned __int128)offset * m_magic >> 64);
    }
    void Mark(size_t row, size_t x0, size_t x1)
    {
        assert(row < m_rows && x0 <= x1 && x1 < m_stride);
        if (m_first[row] == kNone) {
            m_first[row] = uint32_t(x0);
            m_last[row] = uint32_t(x1);
            m_top = std::min(m_top, row);
            m_bottom = std::max(m_bottom, row);
            return;
        }
        m_first[row] = std::min(m_first[row], uint32_t(x0));
        m_last[row] = std::max(m_last[row], uint32_t(x1));
    }
    void Forget()
    {
        for (size_t row = m_top; row < m_bottom + 1 && row < m_rows; ++row) {
            m_first[row] = kNone;
            m_last[row] = 0;
        }
        m_top = m_rows;
        m_bottom = 0;
    }

    bool m_on = false;
    bool m_whole = false;
    size_t m_stride = 0;
    size_t m_rows = 0;
    uint64_t m_magic = 0;
    std::vector<uint32_t> m_first;   // per row, kNone while nothing is recorded there
    std::vector<uint32_t> m_last;
    size_t m_top = 0;      // the recorded rows lie in m_top .. m_bottom
    size_t m_bottom = 0;
};
