#pragma once
// A drawing of the drawing plug-in read from a file image into a document of
// its own, and the pieces a view over it needs: shared by the benchmarks
// that open and redraw drawings through the plug-in's view.

#include <drawkit.h>
#include <panekit.h>

#include <cstdint>
#include <vector>

#include "BenchCore.h"
#include "document/CKvwFile.h"
#include "file/DrawingReader.h"

// The services a drawing of the plug-in is read and drawn with outside the
// program: resources, palettes, subscriptions and metadata always; the
// curve engine, the two font managers and the image manager as asked.
//
// Every drawing read or drawn with them is released before they go: a
// drawing's font table holds the fonts its captions and texts were drawn
// with, and those belong to the font manager released here. So the services
// are made first and the drawings after them, as locals or members; the
// command benchmarks' drawing (BenchKvwCmdDoc) may stand inside them and
// leaves their font manager to them.
class BenchKvwServices {
public:
    enum Parts : unsigned { kCurves = 1, kFonts = 2, kImages = 4 };
    explicit BenchKvwServices(unsigned parts)
    {
        DbInitMasterList();
        pgp[hXPMgr] = MakeXPMgr();
        pgp[hPackMgr] = MakePackMgr();
        MakeRscMgr();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hMetadata] = MakeMetadata();
        if (parts & kImages)
            pgp[hImageMgr] = MakeImageMgr();
        if (parts & kCurves)
            m_curve = MakeGCurve();
        if (parts & kFonts) {
            m_faces = MakeFontMgr2();
            pgp[hFontMgr2] = m_faces;
            m_fonts = MakeFontMgr();
        }
    }
    // The fonts go before the faces they were made from, and both before
    // the packs and resources they read.
    ~BenchKvwServices()
    {
        if (m_fonts) {
            m_fonts->Release();
            pgp[hFontMgr2] = nullptr;
            m_faces->Release();
        }
        if (m_curve)
            m_curve->Release();
        for (size_t slot : {size_t{hImageMgr}, size_t{hPaletteMgr}, size_t{hSubscribe}, size_t{hMetadata},
                            size_t{hRscMgr}, size_t{hPackMgr}, size_t{hXPMgr}}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
    }
    BenchKvwServices(const BenchKvwServices&) = delete;
    BenchKvwServices& operator=(const BenchKvwServices&) = delete;

private:
    BenchCore m_core;
    IGCurve* m_curve = nullptr;
    IFontMgr2* m_faces = nullptr;
    IMObject* m_fonts = nullptr;
};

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
