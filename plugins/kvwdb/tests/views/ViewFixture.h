#pragma once
// A drawing document with a view on a real canvas that draws into a memory
// image through the real drawing engine. The window around the canvas, the
// grid shown over the drawing and the running command are doubles; the
// drawing objects are lines that draw themselves in their own colour.

#include "../support/KvwDocFixture.h"

#include <algorithm>
#include <vector>

#include "views/CKvwView.h"

constexpr int32_t kViewImgW = 200;
constexpr int32_t kViewImgH = 200;
constexpr uint32_t kViewPaper = 0xFF102030u;

// A line in its own colour; it counts how often it is drawn and may keep a
// cached box.
class ViewLine : public CKvwEntity {
public:
    ViewLine(IMObject* doc, IMObject* owner, GLINE2D line, uint32_t color)
        : CKvwEntity(doc, nullptr), m_line(line), m_color(color)
    {
        if (owner)
            owner->Msg(MSG_DbAppend, this);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntDraw: return Draw(static_cast<IGeoProc*>(parm));
        case MSG_EntGetExtents: return cached.valid ? &cached : nullptr;
        }
        return CKvwEntity::Msg(id, parm);
    }
    void* Draw(IGeoProc* gp)
    {
        ++draws;
        gp->GPSetLineColor(m_color);
        gp->Msg(MSG_GPLine2, &m_line);
        return nullptr;
    }
    GEXT3REC cached{};
    int draws = 0;

private:
    GLINE2D m_line;
    uint32_t m_color;
};

// A sheet: the tree's enumerator walks its contents only while it is visible.
class ViewSheet : public CKvwEntity {
public:
    ViewSheet(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr, NoProps{})
    {
        if (owner)
            owner->Msg(MSG_DbAppend, this);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbAskIsSheet: return MsgParm(1);
        case MSG_DbAskSheetVis: return MsgParm(visible);
        case MSG_EntDraw: return DrawContents(static_cast<IGeoProc*>(parm));
        }
        return CKvwEntity::Msg(id, parm);
    }
    void* DrawContents(IGeoProc* gp)
    {
        ++draws;
        ObjRef<IMObject> e(static_cast<IMObject*>(Msg(MSG_DbGetEnum, nullptr)));
        while (auto* o = static_cast<IMObject*>(e->Msg(MSG_DbEnumNext, nullptr)))
            o->Msg(MSG_EntDraw, gp);
        return nullptr;
    }
    uint32_t visible = 1;
    int draws = 0;
};

// The current grid: one line across the image's middle row in its colour.
class ViewGridDouble : public KvwRecorder {
public:
    explicit ViewGridDouble(GLINE2D line, uint32_t color) : m_line(line), m_color(color)
    {
        hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_GridDraw) {
                auto* m = static_cast<MSGS_GridDraw*>(parm);
                m->gp->GPSetLineColor(m_color);
                m->gp->Msg(MSG_GPLine2, &m_line);
            }
            return false;
        };
    }
    ~ViewGridDouble() override
    {
        if (gone)
            *gone = true;
    }
    bool* gone = nullptr;

private:
    GLINE2D m_line;
    uint32_t m_color;
};

// A processor that keeps every message: the rendering provider's engine
// and the target of image output.
class ViewProcRecorder : public IGeoProc {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back(id);
        if (id == MSG_GPLine2)
            lines.push_back(*static_cast<GLINE2D*>(parm));
        if (id == MSG_GPClear)
            clearColor = MsgU32(parm);
        return nullptr;
    }
    int Count(uint32_t id) const { return int(std::count(got.begin(), got.end(), id)); }
    std::vector<uint32_t> got;
    std::vector<GLINE2D> lines;
    uint32_t clearColor = 0;
};

// The rendering provider of slot 35: hands out recording engines, or none.
class ViewProviderDouble : public KvwRecorder {
public:
    ViewProviderDouble()
    {
        hook = [this](uint32_t id, void*, void** r) {
            if (id != MSG_GEngMakeGeoProc)
                return false;
            ++makes;
            if (!gives)
                return true;
            made = new ViewProcRecorder();
            *r = static_cast<IGeoProc*>(made);
            return true;
        };
    }
    bool gives = true;
    int makes = 0;
    ViewProcRecorder* made = nullptr;
};

// The canvas's parent: gives the window and the renderer.
class ViewParentCtl : public CControl {
public:
    ViewParentCtl(IMObject* window, IMObject* draw) : CControl(nullptr, 1)
    {
        m_window = window;
        m_draw = draw;
    }
};

class ViewFixture : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // The renderer resolves colours through the real palette manager.
        pgp[hPaletteMgr] = MakePaletteMgr();
        image.Reset(MakeImage(kViewImgW, kViewImgH));
        paper.Reset(MakeDraw(image.Get()));
        header->bkColor = kViewPaper;
        parent = new ViewParentCtl(&window, paper.Get());
        canvas = MakeCanvas(parent, 7);
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        if (parent)
            parent->Release();   // the canvas goes with it and closes its view
        parent = nullptr;
        paper.Reset();
        image.Reset();
        for (size_t s : {hCurCmd, hCurCanvas, hCsrView, hToolsMgr, hGEngine})
            pgp[s] = nullptr;
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = &palette;
        KvwDocFixture::TearDown();
    }

    // A view of the object (or of the whole drawing) bound to the image and
    // showing the world square 0..100 on it.
    CKvwView* Open(IMObject* object = nullptr)
    {
        view = MakeKvwView(canvas, object, doc);
        RECT area{0, 0, kViewImgW - 1, kViewImgH - 1};
        canvas->Msg(MSG_CtlResize, &area);
        GVIEW rec = *static_cast<GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr));
        rec.center[0] = 50;
        rec.center[1] = 50;
        rec.width = 100;
        rec.height = 100;
        view->Msg(MSG_ViewSetRecord, &rec);
        return view;
    }
    IGeoProc* Engine() { return static_cast<IGeoProc*>(view->Msg(MSG_ViewGetGDraw, nullptr)); }
    void Redraw(bool full = false) { view->Msg(MSG_ViewRedraw, MsgParm(full ? 1 : 0)); }

    uint32_t Px(int32_t x, int32_t y)
    {
        IMGBITS* b = image->ImgGetBits();
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }
    // The pixel under a world point.
    uint32_t At(double x, double y)
    {
        int32_t out[2];
        Engine()->GPWorldToDev2(GPOINT2D{x, y}, out);
        return Px(out[0], out[1]);
    }
    std::vector<uint32_t> Pixels()
    {
        IMGBITS* b = image->ImgGetBits();
        return std::vector<uint32_t>(b->pixels, b->end);
    }
    void Paint(uint32_t px)
    {
        IMGBITS* b = image->ImgGetBits();
        std::fill(b->pixels, b->end, px);
    }
    // A visible sheet of the drawing, known to the id index under id.
    ViewSheet* Sheet(uint32_t id)
    {
        auto* sheet = new ViewSheet(doc, Entities());
        sheet->Msg(MSG_DbSetId, MsgParm(id));
        Enter(id, sheet);
        return sheet;
    }
    ViewLine* Line(IMObject* owner, double x1, double y1, double x2, double y2, uint32_t color)
    {
        return new ViewLine(doc, owner, GLINE2D{{x1, y1}, {x2, y2}}, color);
    }

    ObjRef<IImage> image;
    ObjRef<IDraw> paper;
    KvwRecorder window;
    ViewParentCtl* parent = nullptr;
    ICanvas* canvas = nullptr;
    CKvwView* view = nullptr;
};

// A view of a drawing read from a file: the metadata manager and the curve
// service its objects draw through are the real ones.
class ViewFileFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        curve = MakeGCurve();
    }
    void TearDown() override
    {
        if (curve)
            curve->Release();
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        ViewFixture::TearDown();
    }
    IGCurve* curve = nullptr;
};
