/*
 * Builds a PDF in memory from page images. AddPage checks the sizes, and Deflate turns the
 * bottom-up 0xAARRGGBB pixels into Flate-compressed RGB rows, which AddPage keeps with the page's
 * size in points. Finish then writes the catalogue, the page tree and three objects per page. It
 * records where each object starts, so the cross-reference table and trailer can point at them.
 */
#include "print/CPdfWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include <zlib.h>

namespace {

constexpr double kPointsPerInch = 72.0;
// Pixels compressed per deflate call.
constexpr size_t kRowsPerChunk = 64;
constexpr size_t kOutChunk = 64 * 1024;
// A page image is never larger than this many pixels a side.
constexpr uint32_t kMaxSide = 1u << 16;

// Writes v with exactly three decimals and no exponent, so 595.2 becomes "595.200".
void AppendNum(std::string* s, double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    s->append(buf, r.ptr);
}

void AppendNum(std::string* s, uint64_t v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s->append(buf, r.ptr);
}

// Compresses the RGB bytes of the page row by row, the top row first.
bool Deflate(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t rowPixels, std::string* out)
{
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    std::vector<unsigned char> rgb;
    rgb.reserve(size_t(width) * 3 * kRowsPerChunk);
    std::vector<unsigned char> buf(kOutChunk);
    bool ok = true;
    // Rows are gathered kRowsPerChunk at a time into rgb. A page of 100 rows is fed to deflate as
    // 64 rows and then 36.
    for (uint32_t y = 0; y < height && ok;) {
        rgb.clear();
        const uint32_t rows = uint32_t(std::min<size_t>(kRowsPerChunk, height - y));
        for (uint32_t r = 0; r < rows; ++r, ++y) {
            // The document's rows run from the top; the image's from the bottom.
            const uint32_t* row = pixels + size_t(height - 1 - y) * rowPixels;
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t p = row[x];
                // Red, green and blue come from bits 16, 8 and 0; the top byte is dropped.
                rgb.push_back(static_cast<unsigned char>(p >> 16));
                rgb.push_back(static_cast<unsigned char>(p >> 8));
                rgb.push_back(static_cast<unsigned char>(p));
            }
        }
        z.next_in = rgb.data();
        z.avail_in = static_cast<uInt>(rgb.size());
        // Only the batch holding the last row asks for Z_FINISH, which closes the stream.
        const int flush = y == height ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        // Output is drained kOutChunk bytes at a time. The loop repeats while a call fills the
        // buffer, and on the final batch until deflate reports Z_STREAM_END, so no compressed byte
        // stays inside zlib.
        do {
            z.next_out = buf.data();
            z.avail_out = static_cast<uInt>(buf.size());
            rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            out->append(reinterpret_cast<const char*>(buf.data()), buf.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    return ok;
}

} // namespace

bool CPdfWriter::AddPage(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t rowPixels, int32_t xdpi,
                         int32_t ydpi)
{
    // A rejected call adds no page, so earlier pages stay intact. rowPixels is the stored row
    // length and may exceed width when rows are padded.
    if (!pixels || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || rowPixels < width ||
        xdpi <= 0 || ydpi <= 0)
        return false;
    // The page size in points is pixels * 72 / dpi, so 2480 pixels at 300 dpi give 595.2 points.
    Page page{width, height, width * kPointsPerInch / xdpi, height * kPointsPerInch / ydpi, {}};
    if (!Deflate(pixels, width, height, rowPixels, &page.image))
        return false;
    m_pages.push_back(std::move(page));
    return true;
}

bool CPdfWriter::Finish(std::string* out) const
{
    out->clear();
    if (m_pages.empty())
        return false;
    // Objects: 1 the catalogue, 2 the page tree, then per page i the page
    // (3 + 3i), its contents (4 + 3i) and its image (5 + 3i).
    const size_t objects = 3 + 3 * m_pages.size();
    // offsets[n] is the byte position of object n. Index 0 stays unused, as entry 0 of the table
    // is written as a free entry.
    std::vector<size_t> offsets(objects, 0);
    std::string& s = *out;
    s = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Each object's start is recorded before its header is written, so the table points at the "n
    // 0 obj" line.
    auto begin = [&](size_t n) {
        offsets[n] = s.size();
        AppendNum(&s, uint64_t(n));
        s += " 0 obj\n";
    };
    begin(1);
    s += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    begin(2);
    s += "<< /Type /Pages /Count ";
    AppendNum(&s, uint64_t(m_pages.size()));
    s += " /Kids [";
    for (size_t i = 0; i < m_pages.size(); ++i) {
        s += ' ';
        AppendNum(&s, uint64_t(3 + 3 * i));
        s += " 0 R";
    }
    s += " ] >>\nendobj\n";
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const Page& p = m_pages[i];
        const uint64_t pageObj = 3 + 3 * i;
        // With two pages the objects run to 8: page 0 uses 3, 4 and 5, and page 1 uses 6, 7 and 8.
        begin(pageObj);
        s += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        AppendNum(&s, p.widthPt);
        s += ' ';
        AppendNum(&s, p.heightPt);
        s += "] /Resources << /XObject << /Im0 ";
        AppendNum(&s, pageObj + 2);
        s += " 0 R >> >> /Contents ";
        AppendNum(&s, pageObj + 1);
        s += " 0 R >>\nendobj\n";
        // The cm matrix scales the image's unit square to the page size, so the image fills the
        // MediaBox.
        std::string content = "q ";
        AppendNum(&content, p.widthPt);
        content += " 0 0 ";
        AppendNum(&content, p.heightPt);
        content += " 0 0 cm /Im0 Do Q\n";
        begin(pageObj + 1);
        s += "<< /Length ";
        // The Length is taken from the finished content text, so it matches the bytes between
        // stream and endstream.
        AppendNum(&s, uint64_t(content.size()));
        s += " >>\nstream\n";
        s += content;
        s += "endstream\nendobj\n";
        begin(pageObj + 2);
        s += "<< /Type /XObject /Subtype /Image /Width ";
        AppendNum(&s, uint64_t(p.width));
        s += " /Height ";
        AppendNum(&s, uint64_t(p.height));
        s += " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length ";
        AppendNum(&s, uint64_t(p.image.size()));
        s += " >>\nstream\n";
        s += p.image;
        s += "\nendstream\nendobj\n";
    }
    const size_t xref = s.size();
    s += "xref\n0 ";
    AppendNum(&s, uint64_t(objects));
    s += "\n0000000000 65535 f \n";
    // Each entry is exactly 20 bytes: the offset padded with zeros to ten digits, then " 00000 n "
    // and a newline, so offset 15 gives 0000000015. An offset longer than ten digits makes Finish
    // fail.
    for (size_t n = 1; n < objects; ++n) {
        char line[21];
        std::memset(line, '0', 10);
        char digits[24];
        auto r = std::to_chars(digits, digits + sizeof digits, uint64_t(offsets[n]));
        const size_t len = size_t(r.ptr - digits);
        if (len > 10)
            return false;
        std::memcpy(line + 10 - len, digits, len);
        std::memcpy(line + 10, " 00000 n \n", 10);
        s.append(line, 20);
    }
    s += "trailer\n<< /Size ";
    AppendNum(&s, uint64_t(objects));
    s += " /Root 1 0 R >>\nstartxref\n";
    // startxref gives the byte position of the xref keyword recorded above.
    AppendNum(&s, uint64_t(xref));
    s += "\n%%EOF\n";
    return true;
}
