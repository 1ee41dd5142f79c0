#pragma once
// A drawing of the drawing plug-in read from a file image into a document of
// its own, and the pieces a view over it needs: shared by the benchmarks
// that open and redraw drawings through the plug-in's view.

#include <drawkit.h>
#include <panekit.h>

#include <cstdint>
#include <vector>

#include "document/CKvwFile.h"
#include "file/DrawingReader.h"

// The drawing header: the paper colour every redraw starts from.
class BenchHeader : public IMObject {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_DocGetBkColor ? MsgParm(0xFFFFFFFFu) : nullptr; }
};

// The control a scene's canvas hangs under, drawing into the given paper.
class BenchParent : public CControl {
public:
    explicit BenchParent(IMObject* draw) : CControl(nullptr, 1) { m_draw = draw; }
};

// The drawing read into a new document, or null when it does not read.
inline CKvwFile* BenchOpenDrawing(const std::vector<uint8_t>& file, BenchHeader* header)
{
    auto* doc = new CKvwFile();
    doc->DocSetIBlock(IBLOCK_HEADER, header);
    if (!ReadDrawingImage(doc, file.data(), file.size())) {
        doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
        doc->Release();
        return nullptr;
    }
    return doc;
}

inline void BenchCloseDrawing(CKvwFile* doc)
{
    doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
}
