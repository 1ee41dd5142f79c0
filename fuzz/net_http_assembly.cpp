// The HTTP reply as the exchange assembles it from its connection, over
// arbitrary bytes cut into arbitrary pieces and with small bounds, so that
// the bounds themselves are reached: the header is the bytes up to the
// first blank line and never beyond its bound, the body is read by its
// length, in chunks or to the close and never beyond its bound, a source
// that has ended is not asked again and again, and the body becomes the
// reply's text, bytes or image.
//
// Input: the header's bound (16 + 4 × byte), the body's bound (16 × byte),
// the piece size (1 + the next two bytes, up to a connection's 4096), a
// byte of choices (bit 0: read to the close; bit 1: the source ends in a
// time-out rather than a close; bits 2-3: the path asked for), then the
// bytes the server sends.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCore.h"
#include "basekit/protocol/NetMsgs.h"
#include "http/ChunkedDecoder.h"
#include "http/HttpExchange.h"
#include "http/HttpReply.h"
#include "http/HttpReplyReader.h"
#include "http/HttpText.h"

namespace {

constexpr size_t kHead = 5;
constexpr size_t kMaxPiece = 4096;
// A source that has ended may be asked once more by a reader that cannot
// tell; more than this is a loop.
constexpr int kAskedAfterEnd = 2;

const char* const kPaths[] = {"", "/page.html", "/icon.png", "/plan.bin"};

struct Source {
    std::string_view bytes;
    size_t piece = 1;
    size_t at = 0;
    int32_t endCode = NETERR_CLOSED;
    int afterEnd = 0;

    int32_t Receive(std::string* into)
    {
        if (at >= bytes.size()) {
            FuzzCheck(++afterEnd <= kAskedAfterEnd);
            return endCode;
        }
        const std::string_view p = bytes.substr(at, piece);
        into->append(p);
        at += p.size();
        return 0;
    }
};

void CheckBody(HttpReplyReader& reader, const Source& src, std::string_view rest, const HttpReplyBounds& bounds,
               bool toClose)
{
    const int32_t r = reader.ReadBody(toClose);
    const std::string body(reader.Body().View());
    FuzzCheck(r == 0 || r == NETERR_CLOSED || r == NETERR_TOOLARGE || r == src.endCode);
    const std::string_view header = reader.Header();
    if (httptext::IsChunked(header)) {
        FuzzCheck(body.size() <= bounds.body);
        ChunkedDecoder whole;
        HttpBody decoded;
        const ChunkedDecoder::State s = whole.Feed(rest, &decoded, bounds.body);
        FuzzCheck((r == 0) == (s == ChunkedDecoder::State::Done));
        if (r == 0)
            FuzzCheck(body == decoded.View());
        return;
    }
    const auto length = httptext::ContentLength(header);
    if (length) {
        if (*length > bounds.body) {
            FuzzCheck(r == NETERR_TOOLARGE);
        } else if (rest.size() >= *length) {
            FuzzCheck(r == 0 && body == rest.substr(0, size_t(*length)));
        } else {
            FuzzCheck(r == src.endCode);
        }
        return;
    }
    if (!toClose) {
        FuzzCheck(r == 0);
        return;
    }
    if (r == 0) {
        FuzzCheck(src.endCode == NETERR_CLOSED && body == rest && body.size() <= bounds.body);
    } else if (r == NETERR_TOOLARGE) {
        FuzzCheck(rest.size() > bounds.body);
    }
}

void CheckContent(HttpBody& body, const char* path, bool textOnly)
{
    IData* result = MakeData();
    FuzzCheck(result != nullptr);
    HttpTarget t;
    t.pathOnly = path;
    const int32_t code = httpreply::SetContent(result, t, body, 0, textOnly);
    FuzzCheck(code == 0 || code == NETERR_IMAGEDECODE);
    result->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    if (size < kHead)
        return 0;
    HttpReplyBounds bounds;
    bounds.header = 16 + size_t(data[0]) * 4;
    bounds.body = size_t(data[1]) * 16;
    const size_t piece = 1 + ((size_t(data[2]) << 8 | data[3]) % kMaxPiece);
    const uint8_t choices = data[4];
    const bool toClose = (choices & 1) != 0;
    Source src;
    src.bytes = std::string_view(reinterpret_cast<const char*>(data + kHead), size - kHead);
    src.piece = piece;
    src.endCode = (choices & 2) ? NETERR_TIMEDOUT : NETERR_CLOSED;

    HttpReplyReader reader([&src](std::string* into) { return src.Receive(into); }, bounds);
    const int32_t r = reader.ReadHeader();
    const size_t end = httptext::HeaderEnd(src.bytes, 0);
    if (r != 0) {
        FuzzCheck(r == NETERR_TOOLARGE || r == src.endCode);
        FuzzCheck(reader.Header().empty() && reader.Body().empty());
        if (r == NETERR_TOOLARGE)
            FuzzCheck(end == std::string_view::npos || end > bounds.header);
        else
            FuzzCheck(end == std::string_view::npos);
        return 0;
    }
    FuzzCheck(end != std::string_view::npos && end <= bounds.header);
    FuzzCheck(reader.Header() == src.bytes.substr(0, end));
    FuzzCheck(reader.Status() == httptext::Status(reader.Header()));
    CheckBody(reader, src, src.bytes.substr(end), bounds, toClose);
    CheckContent(reader.Body(), kPaths[(choices >> 2) & 3], reader.Status() != 200);
    return 0;
}
