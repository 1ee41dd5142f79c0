// RTPAN in a real window: the mouse goes from the host through the window
// manager, the canvas and the command manager to the command, and a drag
// step must leave the moved picture in the window's own image, which every
// repaint of the window puts on the screen again.

#include "../entity/EntityFixture.h"
#include "CmdWinFixture.h"

#include <utility>

namespace {

constexpr uint32_t kPanPaper = 0xFFFFFFFFu;
constexpr uint32_t kPanInk = 0xFF1010C0u;

// A drawing's view of one box: the engine follows the canvas's device; the
// view draws into its own engine or into any engine it is handed, takes
// new records, and fits a fixed world area at first.
class PanTestView : public IMObject {
public:
    PanTestView(IControl* canvas, IEntity* entity) : m_entity(entity) { engine = MakeGDraw(canvas); }
    ~PanTestView() override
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
        case MSG_ViewDrawTo: return OnDrawTo(static_cast<IGeoProc*>(parm));
        case MSG_ViewSetRecord: return OnSetRecord(static_cast<const GVIEW*>(parm));
        }
        return nullptr;
    }
    void* OnDevice(MSGS_CanvasDeviceChanged* m)
    {
        m_draw = m->draw;
        m_rect = *m->rect;
        int32_t r[4] = {m_rect.left, m_rect.top, m_rect.right - 1, m_rect.bottom - 1};
        engine->GPSetDevice(m_draw, r);
        if (std::exchange(m_fitted, true))
            return nullptr;
        GEXT3 box{{-100, -75, 0}, {100, 75, 0}};
        MSGS_GPStdView v{1, &box, 0};
        engine->Msg(MSG_GPStdView, &v);
        return nullptr;
    }
    // The engine keeps the address of the record it is given, as it does
    // with a drawing's view: the record lives here.
    void* OnSetRecord(const GVIEW* given)
    {
        m_rec = *given;
        engine->GPSetView(&m_rec);
        return nullptr;
    }
    void* OnRedraw()
    {
        if (!m_draw)
            return nullptr;
        m_draw->DrawSetFillColor(kPanPaper);
        m_draw->DrawFillRect(m_rect);
        return OnDrawTo(engine);
    }
    void* OnDrawTo(IGeoProc* to)
    {
        to->GPSetLineColor(kPanInk);
        m_entity->EntDraw(to);
        return nullptr;
    }

    IGeoProc* engine = nullptr;

private:
    IEntity* m_entity;
    IDraw* m_draw = nullptr;
    RECT m_rect{};
    GVIEW m_rec{};
    bool m_fitted = false;
};

class RTPanDisplay : public CmdWinFixture {
protected:
    void SetUp() override
    {
        CmdWinFixture::SetUp();
        entity = new TestEntity(&doc, nullptr);
        entity->lo = GPOINT2D{-50, -30};
        entity->hi = GPOINT2D{50, 30};
        canvas = MakeCanvas(m_win, 5);
        ASSERT_NE(canvas, nullptr);
        const CTRLLOC fill{CTRLLOC_ALL, 0, 0, 0, 0, 0};
        canvas->Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&fill));
        view = std::make_unique<PanTestView>(canvas, entity);
        canvas->CanvasSetView(view.get());
        pgp[hDocMgr]->Msg(MSG_DMgrSetCurCanvas, canvas);
        Repaint();
        Settle();
    }
    void TearDown() override
    {
        if (auto* mgr = GPObj<ICmdMgr>(hCmdMgr))
            mgr->CmdMgrAbortAll();
        pgp[hCurCanvas] = nullptr;
        if (canvas)
            canvas->CanvasSetView(nullptr);
        view.reset();
        if (entity)
            entity->Release();
        CmdWinFixture::TearDown();
    }

    // Where a world point lies in the window's picture.
    std::pair<int32_t, int32_t> At(double x, double y)
    {
        int32_t d[2];
        view->engine->GPWorldToDev2(GPOINT2D{x, y}, d);
        return {d[0], d[1]};
    }
    uint32_t Px(int32_t x, int32_t y) { return PicturePx(WinImage(), x, y) & 0xFFFFFF; }
    // Whether the ink lies at x of row y or a pixel beside it: a picture
    // drawn at another size may round the edge to the next pixel.
    bool InkNear(uint32_t ink, int32_t x, int32_t y)
    {
        return Px(x - 1, y) == ink || Px(x, y) == ink || Px(x + 1, y) == ink;
    }

    MsgRecorder doc;
    TestEntity* entity = nullptr;
    ICanvas* canvas = nullptr;
    std::unique_ptr<PanTestView> view;
};

TEST_F(RTPanDisplay, RTPanDisplayDragStepLeavesTheMovedPictureInTheWindowAndTheReleasePans)
{
    const auto [leftX, midY] = At(-50, 0);
    // The box's left edge before the pan, in the colour the ink became.
    const uint32_t ink = Px(leftX, midY);
    ASSERT_NE(ink, kPanPaper & 0xFFFFFF);
    ASSERT_EQ(Px(leftX + 20, midY + 8), kPanPaper & 0xFFFFFF);
    const GVIEW before = *view->engine->GPGetView();
    const double u = view->engine->GPUnitsPerPixel();

    Type(u"RTPAN");
    ASSERT_NE(pgp[hCurCmd], pgp[hBaseCmd]);
    const int32_t pressX = leftX + 30, pressY = midY + 10;
    Mouse(hk::HM_MOUSEMOVE, 0, pressX, pressY);
    Mouse(hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, pressX, pressY);
    Mouse(hk::HM_MOUSEMOVE, hk::HM_MK_LBUTTON, pressX + 10, pressY + 4);
    Mouse(hk::HM_MOUSEMOVE, hk::HM_MK_LBUTTON, pressX + 20, pressY + 8);
    // A repaint of the window, as an uncovered window gets, shows its image.
    m_win->Msg(MSG_WinUpdate, nullptr);
    EXPECT_TRUE(InkNear(ink, leftX + 20, midY + 8)) << "the edge moved with the drag";
    EXPECT_FALSE(InkNear(ink, leftX, midY)) << "and is no longer where it was";
    EXPECT_EQ(view->engine->GPGetView()->center[0], before.center[0]) << "a step does not pan the view yet";

    Mouse(hk::HM_LBUTTONUP, 0, pressX + 20, pressY + 8);
    EXPECT_NEAR(view->engine->GPGetView()->center[0], before.center[0] - 20 * u, 1e-9);
    EXPECT_NEAR(view->engine->GPGetView()->center[1], before.center[1] + 8 * u, 1e-9);
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]) << "the release ends RTPAN";
    Repaint();
    EXPECT_TRUE(InkNear(ink, leftX + 20, midY + 8)) << "the view drawn anew where the drag left it";
    EXPECT_FALSE(InkNear(ink, leftX, midY));
}

}  // namespace
