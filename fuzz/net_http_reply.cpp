// The HTTP reply reader on arbitrary bytes: the end of the header, the
// status, header fields and lengths, and a chunked body decoded whole and
// in pieces, which must agree and stay within the bound.
//
// Input: first byte: where the pieces are cut (a step of 1 to 256 bytes);
// the rest: the reply's bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCore.h"
#include "http/ChunkedDecoder.h"
#include "http/HttpText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The decoded body is kept in the system object's memory.
    FuzzCoreObjects();
    if (size < 1)
        return 0;
    const size_t step = size_t(data[0]) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t end = httptext::HeaderEnd(bytes, 0);
    const std::string_view header = end == std::string_view::npos ? bytes : bytes.substr(0, end);
    httptext::Status(header);
    for (const char* name : {"Location", "Content-Length", "Transfer-Encoding", "WWW-Authenticate", ""}) {
        auto v = httptext::Field(header, name);
        if (v)
            FuzzCheck(v->size() <= header.size());
    }
    auto length = httptext::ContentLength(header);
    if (length)
        FuzzCheck(*length <= httptext::kMaxBody + 1);
    httptext::IsChunked(header);

    const std::string_view body = end == std::string_view::npos ? std::string_view() : bytes.substr(end);
    constexpr size_t kLimit = 1 << 16;
    ChunkedDecoder whole;
    HttpBody a;
    const ChunkedDecoder::State sa = whole.Feed(body, &a, kLimit);
    ChunkedDecoder pieces;
    HttpBody b;
    ChunkedDecoder::State sb = ChunkedDecoder::State::More;
    for (size_t at = 0; at < body.size() && sb == ChunkedDecoder::State::More; at += step)
        sb = pieces.Feed(body.substr(at, step), &b, kLimit);
    FuzzCheck(a.size() <= kLimit && b.size() <= kLimit);
    FuzzCheck(sa == sb);
    if (sa == ChunkedDecoder::State::Done)
        FuzzCheck(a.View() == b.View());
    return 0;
}
