// A canvas in a real window on the X server: its view draws the test entity
// through the drawing engine bound to the canvas, and the box's outline
// lands where the engine maps its corners. With KV_CANVAS_SHOTS naming a
// folder, a picture of the screen is left there (canvas.png) to look at.

#include "../entity/EntityFixture.h"
#include "../../../panekit/tests/window/WinFixture.h"

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kPaper = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFFC01010u;

// A view of one entity: the engine follows the canvas's device, fits a
// fixed world box and draws the entity on white paper.
class OneEntityView : public IMObject {
public:
    OneEntityView(IControl* canvas, IEntity* entity) : m_entity(entity) { engine = MakeGDraw(canvas); }
    ~OneEntityView() override
    {
        if (engine)
            engine->Release();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_CanvasDeviceChanged: return OnDevice(static_cast<MSGS_CanvasDeviceChanged*>(parm));
        case MSG_ViewRedraw: return OnRedraw();
        case MSG_ViewGetGDraw: return engine;
        }
        return nullptr;
    }
    void* OnDevice(MSGS_CanvasDeviceChanged* m)
    {
        m_draw = m->draw;
        m_rect = *m->rect;
        int32_t r[4] = {m_rect.left, m_rect.top, m_rect.right - 1, m_rect.bottom - 1};
        engine->GPSetDevice(m_draw, r);
        GEXT3 box{{-100, -75, 0}, {100, 75, 0}};
        MSGS_GPStdView v{1, &box, 0};
        engine->Msg(MSG_GPStdView, &v);
        bound = true;
        return nullptr;
    }
    void* OnRedraw()
    {
        if (!bound)
            return nullptr;
        m_draw->DrawSetFillColor(kPaper);
        m_draw->DrawFillRect(m_rect);
        engine->GPSetLineColor(kInk);
        m_entity->EntDraw(engine);
        ++redraws;
        return nullptr;
    }

    IGeoProc* engine = nullptr;
    bool bound = false;
    int redraws = 0;

private:
    IEntity* m_entity;
    IDraw* m_draw = nullptr;
    RECT m_rect{};
};

class CanvasDisplay : public WinFixture {};

TEST_F(CanvasDisplay, CanvasDisplayShowsTheEntityDrawnThroughItsView)
{
    MsgRecorder doc;
    auto* entity = new TestEntity(&doc, nullptr);
    entity->lo = GPOINT2D{-50, -30};
    entity->hi = GPOINT2D{50, 30};
    ICanvas* canvas = MakeCanvas(m_win, 5);
    ASSERT_NE(canvas, nullptr);
    const CTRLLOC fill{CTRLLOC_ALL, 0, 0, 0, 0, 0};
    canvas->Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&fill));
    OneEntityView view(canvas, entity);
    ASSERT_NE(view.engine, nullptr);
    canvas->Msg(MSG_CtlSetDoc, &doc);
    canvas->CanvasSetView(&view);
    Repaint();
    Settle();
    ASSERT_TRUE(view.bound);
    ASSERT_GT(view.redraws, 0);

    if (const char* dir = std::getenv("KV_CANVAS_SHOTS"))
        RunXClient({"import", "-window", "root", std::string(dir) + "/canvas.png"});
    Hold();

    // The canvas sits in the window's client area: find where the box's
    // corners fall in the window's picture through the canvas's rectangle.
    const RECT* at = static_cast<RECT*>(canvas->Msg(MSG_CtlGetRect, nullptr));
    ASSERT_NE(at, nullptr);
    IImage* img = WinImage();
    ASSERT_NE(img, nullptr);
    auto px = [&](double x, double y) {
        int32_t d[2];
        view.engine->GPWorldToDev2(GPOINT2D{x, y}, d);
        return PicturePx(img, d[0], d[1]);
    };
    // All four edges carry the one ink; the middle and the outside stay paper.
    const uint32_t paper = kPaper & 0xFFFFFF;
    const uint32_t ink = px(0, -30) & 0xFFFFFF;
    EXPECT_NE(ink, paper);
    EXPECT_EQ(px(0, 30) & 0xFFFFFF, ink);
    EXPECT_EQ(px(-50, 0) & 0xFFFFFF, ink);
    EXPECT_EQ(px(50, 0) & 0xFFFFFF, ink);
    EXPECT_EQ(px(0, 0) & 0xFFFFFF, paper);
    EXPECT_EQ(px(80, 60) & 0xFFFFFF, paper);

    // The window and the canvas outlive the document and view doubles.
    canvas->Msg(MSG_CtlSetDoc, nullptr);
    canvas->CanvasSetView(nullptr);
    entity->Release();
}

} // namespace
