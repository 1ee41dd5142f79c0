#pragma once
// Decodes a chunked body as its bytes arrive: chunk sizes in hex with
// optional extensions, the data, and the trailer after the last chunk.

#include <cstddef>
#include <string>
#include <string_view>

#include "http/HttpBody.h"

class ChunkedDecoder {
public:
    enum class State { More, Done, Bad };
    // Feeds more bytes; the decoded data is appended to out. Bad on a
    // malformed size line or when out would pass limit (or its memory is
    // not there).
    State Feed(std::string_view bytes, HttpBody* out, size_t limit);

private:
    enum class Step { Size, Data, DataEnd, Trailer, Done, Bad };
    Step m_step = Step::Size;
    std::string m_line;
    size_t m_left = 0;
};
