#pragma once
// A drawing document for the drawing benchmarks: a CKvwFile with a header in
// slot 0 that hands out ids from a counter (entering each object into the
// document's id index), raises the counter for ids read from a file, gives
// the current properties (layer 1, opaque black) and a white paper colour.
// Headers that answer more derive from BenchDrawingHeader.

#include <drawkit.h>

#include <algorithm>
#include <vector>

#include "BenchCore.h"
#include "document/CKvwFile.h"
#include "file/DefaultTables.h"

class BenchDrawingHeader : public IMObject {
public:
    explicit BenchDrawingHeader(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DocAssignId: {
            auto* o = static_cast<IMObject*>(parm);
            uint32_t nid = m_next++;
            o->Msg(MSG_DbSetId, MsgParm(nid));
            MSGS_IndexSet m{nid, o};
            m_doc->Msg(MSG_IndexAdd, &m);
            return nullptr;
        }
        case MSG_DocRaiseNextId:
            if (MsgU32(parm) >= m_next)
                m_next = MsgU32(parm) + 1;
            return MsgParm(0);
        case MSG_DocGetCurProps: {
            static constexpr uint32_t kProps[ENTPROP_COUNT] = {1, 0xFF000000, 0, 0, 0};
            std::copy(kProps, kProps + ENTPROP_COUNT, static_cast<uint32_t*>(parm));
            return nullptr;
        }
        case MSG_DocGetBkColor: return MsgParm(0xFFFFFFFFu);
        }
        return nullptr;
    }

private:
    IMObject* m_doc;
    uint32_t m_next = 1;
};

// The document with its header in place; the header, while still in its
// slot (a drawing read may have put its own there), leaves it before the
// document goes, so that nothing reaches it while the document is freed.
template <class Header = BenchDrawingHeader>
struct BenchDrawing {
    BenchDrawing() : doc(new CKvwFile()), header(doc) { doc->DocSetIBlock(IBLOCK_HEADER, &header); }
    ~BenchDrawing()
    {
        if (doc->Msg(MSG_DocGetIBlock, MsgParm(IBLOCK_HEADER)) == &header)
            doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
        doc->Release();
    }
    BenchDrawing(const BenchDrawing&) = delete;
    BenchDrawing& operator=(const BenchDrawing&) = delete;
    CKvwFile* doc;
    Header header;
};

// A drawing with its default tables drawn through the real engine and
// renderer into a width x height image, pixelsPerUnit pixels to the drawing
// unit, the drawing's origin at the image's lower left corner. `box` spans
// the whole view (top left, bottom right), as a fill style is handed it.
// The curve processor stands in its slot for the scene's life: styles that
// dash or hatch reach it there.
template <class Header = BenchDrawingHeader>
struct BenchDrawingScene {
    BenchDrawingScene(int32_t width, int32_t height, double pixelsPerUnit)
    {
        pgp[hGCurve] = MakeGCurve();
        MakeDefaultTables(drawing.doc);
        image = MakeImage(width, height);
        draw = MakeDraw(image);
        engine = MakeGDraw(nullptr);
        int32_t rect[4] = {0, 0, width - 1, height - 1};
        engine->GPSetDevice(draw, rect, 96, 96);
        view.center[0] = width / pixelsPerUnit / 2;
        view.center[1] = height / pixelsPerUnit / 2;
        view.width = width / pixelsPerUnit;
        view.height = height / pixelsPerUnit;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
        box[0] = {0, view.height};
        box[1] = {view.width, 0};
    }
    ~BenchDrawingScene()
    {
        engine->Release();
        draw->Release();
        image->Release();
        pgp[hGCurve]->Release();
        pgp[hGCurve] = nullptr;
    }
    BenchDrawingScene(const BenchDrawingScene&) = delete;
    BenchDrawingScene& operator=(const BenchDrawingScene&) = delete;

    CKvwFile* Doc() { return drawing.doc; }
    std::vector<uint32_t> Pixels()
    {
        IMGBITS* b = image->ImgGetBits();
        return std::vector<uint32_t>(b->pixels, b->end);
    }

    BenchCore core;
    BenchDrawing<Header> drawing;
    IImage* image = nullptr;
    IDraw* draw = nullptr;
    IGeoProc* engine = nullptr;
    GVIEW view{};
    GPOINT2D box[2] = {};
};
