#pragma once
// The box part of the box objects (book, page, paragraph text, index,
// calendar, external link): the rectangle from its top-left origin, the
// margin, the text's colour, font, flags, justification and height, and the
// factory, outline and in-place editing flags. A duplicate takes the whole
// record as it is.
//
// The records store it in two shapes. The framed text boxes (book, page,
// paragraph text, index) start their body with a head: the body's version
// word, the text colour, the box, the text height, the margin and the text
// flags, where a book puts doubles of its own after the box and after the
// height; after the kind's flag bytes come the justification, one byte of
// the kind's and the font id. The calendar and the link start with a
// shorter head: the version word, the box and the text height.

#include <cstdint>
#include <initializer_list>

#include <drawkit.h>

class CBlockReader;
class CBlockWriter;

struct KvwBoxRecord {
    GPOINT2D origin{0.0, 0.0};
    GSIZE2 size{2.0, 1.0};
    GSIZE2 margin{0.1, 0.05};
    uint32_t textColor = 0;
    uint32_t fontId = 0;
    uint32_t txFlags = 0;
    uint32_t justify = 3;
    double txHeight = 0.12;
    uint8_t factory = 0;
    uint8_t outline = 1;
    uint8_t editing = 0;
    IMObject* font = nullptr;   // the font table's drawing font, not counted

    // The box less the margin on every side: left, top, right, bottom.
    void InnerBox(double out[4]) const;

    // The framed head; `version` is the body's version word. The reads
    // answer whether the record held the fields: a reader reads into a copy
    // of its record and keeps the copy only once its whole body was there.
    void WriteFramedHead(CBlockWriter& out, uint16_t version, std::initializer_list<double> afterSize = {},
        std::initializer_list<double> afterHeight = {}) const;
    bool ReadFramedHead(CBlockReader& in, uint16_t* version, std::initializer_list<double*> afterSize = {},
        std::initializer_list<double*> afterHeight = {});
    // The justification, the kind's byte between and the font id.
    void WriteStyle(CBlockWriter& out, uint8_t between) const;
    bool ReadStyle(CBlockReader& in, uint32_t* between);
    // The short head of the calendar and the link.
    void WriteShortHead(CBlockWriter& out, uint16_t version) const;
    bool ReadShortHead(CBlockReader& in, uint16_t* version);
};

// Flag bytes in order, each read as set (1) or not (0); false when the
// record ends first.
bool KvwReadFlags(CBlockReader& in, std::initializer_list<uint8_t*> flags);
