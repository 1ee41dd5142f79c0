#pragma once
// The fixture of the geometry-processor tests: the core objects, the shared
// curve object, a session record whose anti-aliasing switch a test sets, and
// a drawing engine bound to a recording renderer.

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <panekit/window/IWinMgr.h>

#include "RecordingDraw.h"

class SessionDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_SessGetData ? &data : nullptr; }
    SESSIONDATA data{};
};

class GeoFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hGCurve] = MakeGCurve();
        pgp[hSessionMgr] = &session;
        engine = MakeGDraw(nullptr);
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override
    {
        if (engine)
            engine->Release();
        pgp[hSessionMgr] = nullptr;
        if (pgp[hGCurve])
            pgp[hGCurve]->Release();
        pgp[hGCurve] = nullptr;
        KvCoreFixture::TearDown();
    }

    // Binds the engine to the recording renderer with a device of w x h pixels
    // at (0, 0) and fits the engine's own view to it.
    void Bind(int32_t w = 400, int32_t h = 300)
    {
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = w - 1;
        rect[3] = h - 1;
        engine->GPSetDevice(&draw, rect, 96, 96);
        engine->GPSetView(nullptr);
    }
    // A top view of the given centre and size in the caller's record; a flat
    // one is set as the anchored standard view of the same box, which adds no
    // margin, and a plain one clears the flat view first.
    void TopView(double cx, double cy, double w, double h, bool flat)
    {
        GEXT3 box{{cx - w / 2, cy - h / 2, 0}, {cx + w / 2, cy + h / 2, 0}};
        MSGS_GPStdView m{flat ? 12 : 1, &box, 0};
        engine->Msg(MSG_GPStdView, &m);
        if (flat)
            return;
        view = GVIEW{};
        view.center[0] = cx;
        view.center[1] = cy;
        view.width = w;
        view.height = h;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
    }
    std::pair<int32_t, int32_t> Dev(double x, double y)
    {
        int32_t out[2];
        engine->GPWorldToDev2(GPOINT2D{x, y}, out);
        return {out[0], out[1]};
    }

    SessionDouble session;
    RecordingDraw draw;
    IGeoProc* engine = nullptr;
    int32_t rect[4] = {};
    GVIEW view{};
};
