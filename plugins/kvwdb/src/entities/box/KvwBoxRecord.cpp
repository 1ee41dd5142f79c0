/*
 * Writes and reads the box record in fixed field orders. Each write is mirrored by a read in the
 * same order, so the two change together. Every read reports in.Ok() only after all its fields, so
 * a short record is found at the end, once the fields have already been overwritten.
 */
#include "entities/box/KvwBoxRecord.h"

#include <drawkit/docsvc/CBlockReader.h>
#include <drawkit/docsvc/CBlockWriter.h>

// Example: origin (2,3), size (3,2) and margin (0.1,0.05) give 2.1, 2.95, 4.9, 1.05.
void KvwBoxRecord::InnerBox(double out[4]) const
{
    out[0] = origin.x + margin.cx;
    out[1] = origin.y - margin.cy;
    out[2] = origin.x + size.cx - margin.cx;
    out[3] = origin.y - size.cy + margin.cy;
}

void KvwBoxRecord::WriteFramedHead(CBlockWriter& out, uint16_t version, std::initializer_list<double> afterSize,
    std::initializer_list<double> afterHeight) const
{
    out.Put16(version);
    out.Put32(textColor);
    // The box comes first, then the kind's doubles, the height, more doubles, the margin and the
    // flags.
    for (double v : {origin.x, origin.y, size.cx, size.cy})
        out.PutF64(v);
    for (double v : afterSize)
        out.PutF64(v);
    out.PutF64(txHeight);
    for (double v : afterHeight)
        out.PutF64(v);
    out.PutF64(margin.cx);
    out.PutF64(margin.cy);
    out.Put32(txFlags);
}

bool KvwBoxRecord::ReadFramedHead(CBlockReader& in, uint16_t* version, std::initializer_list<double*> afterSize,
    std::initializer_list<double*> afterHeight)
{
    *version = in.Get16();
    textColor = in.Get32();
    for (double* v : {&origin.x, &origin.y, &size.cx, &size.cy})
        *v = in.GetF64();
    for (double* v : afterSize)
        *v = in.GetF64();
    txHeight = in.GetF64();
    for (double* v : afterHeight)
        *v = in.GetF64();
    margin.cx = in.GetF64();
    margin.cy = in.GetF64();
    txFlags = in.Get32();
    return in.Ok();
}

void KvwBoxRecord::WriteStyle(CBlockWriter& out, uint8_t between) const
{
    // The justification is stored as one byte, so any value above 255 loses its high bits.
    out.Put8(static_cast<uint8_t>(justify));
    out.Put8(between);
    out.Put32(fontId);
}

bool KvwBoxRecord::ReadStyle(CBlockReader& in, uint32_t* between)
{
    // One byte, widened into the 32-bit field.
    justify = in.Get8();
    *between = in.Get8();
    fontId = in.Get32();
    return in.Ok();
}

void KvwBoxRecord::WriteShortHead(CBlockWriter& out, uint16_t version) const
{
    out.Put16(version);
    for (double v : {origin.x, origin.y, size.cx, size.cy, txHeight})
        out.PutF64(v);
}

bool KvwBoxRecord::ReadShortHead(CBlockReader& in, uint16_t* version)
{
    *version = in.Get16();
    for (double* v : {&origin.x, &origin.y, &size.cx, &size.cy, &txHeight})
        *v = in.GetF64();
    return in.Ok();
}

bool KvwReadFlags(CBlockReader& in, std::initializer_list<uint8_t*> flags)
{
    // Any non-zero byte reads as 1.
    for (uint8_t* f : flags)
        *f = in.Get8() != 0 ? 1 : 0;
    return in.Ok();
}
