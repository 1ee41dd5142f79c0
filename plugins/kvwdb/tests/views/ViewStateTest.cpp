// What a view keeps and answers: zooms to the extents or to one object, the
// pending zoom, the 3-D view record and its switches, the rendered switch,
// the "VIEW" session line, the metadata fields, the ids it leaves
// unanswered and what it tells others when it goes.

#include "ViewFixture.h"

#include <string>

namespace {

constexpr uint32_t kInk = 0xFFFF0000u;

std::u16string Text(IStr* s)
{
    return s->StrText() ? std::u16string(s->StrText()) : std::u16string();
}

class ViewState : public ViewFixture {
protected:
    // The device pixel of a world point.
    std::pair<int32_t, int32_t> Dev(double x, double y)
    {
        int32_t out[2];
        Engine()->GPWorldToDev2(GPOINT2D{x, y}, out);
        return {out[0], out[1]};
    }
    bool OnImage(double x, double y)
    {
        auto [dx, dy] = Dev(x, y);
        return dx >= 0 && dx < kViewImgW && dy >= 0 && dy < kViewImgH;
    }
    void Zoom(int32_t kind, uint8_t rendered = 0)
    {
        MSGS_ViewZoom z{kind, 0, rendered};
        view->Msg(MSG_ViewZoom, &z);
    }
};

TEST_F(ViewState, ZoomingToTheExtentsShowsEveryObjectAndUsesCachedBoxes)
{
    Line(Entities(), 1000, 1000, 1100, 1040, kInk);
    ViewLine* cached = Line(Entities(), 0, 0, 0, 0, kInk);
    cached->cached = GEXT3REC{{900, 950, 0}, {905, 960, 0}, 1};
    Open();
    EXPECT_FALSE(OnImage(1000, 1000));
    Zoom(1);
    for (auto [x, y] : {std::pair{1000.0, 1000.0}, {1100.0, 1040.0}, {900.0, 950.0}})
        EXPECT_TRUE(OnImage(x, y)) << x << "," << y;
    EXPECT_EQ(cached->draws, 0);
    GEXT3 box{};
    EXPECT_EQ(MsgU32(view->Msg(MSG_ViewGetExtents, &box)), 1u);
    EXPECT_EQ(box.lo.x, 900.0);
    EXPECT_EQ(box.hi.x, 1100.0);
    EXPECT_EQ(box.hi.y, 1040.0);
}

TEST_F(ViewState, ZoomingWithNothingVisibleLeavesTheViewAsItWas)
{
    ViewLine* hidden = Line(Entities(), 1000, 1000, 1100, 1040, kInk);
    hidden->Msg(MSG_DbErase, MsgParm(1));
    Open();
    const auto before = Dev(50, 50);
    Zoom(1);
    EXPECT_EQ(Dev(50, 50), before);
    GEXT3 box{};
    EXPECT_EQ(MsgU32(view->Msg(MSG_ViewGetExtents, &box)), 0u);
}

TEST_F(ViewState, AZoomKindAboveNinetyNineShowsThatObjectAndFitsIt)
{
    auto* sheet = Sheet(150);
    Line(sheet, 500, 500, 520, 510, kInk);
    Line(Entities(), -3000, -3000, -2900, -2900, kInk);
    Open();
    Zoom(150);
    EXPECT_EQ(MsgU32(view->Msg(MSG_ViewGetSheet, nullptr)), 150u);
    EXPECT_EQ(window.Count(MSG_WinSetLevel), 1);
    EXPECT_TRUE(OnImage(500, 500));
    EXPECT_TRUE(OnImage(520, 510));
    EXPECT_FALSE(OnImage(-3000, -3000));
}

TEST_F(ViewState, APendingZoomIsAppliedAtTheNextRedrawOnlyAndSwitchesRenderingOff)
{
    Line(Entities(), 1000, 1000, 1100, 1040, kInk);
    Open();
    view->Msg(MSG_ViewSetRendered, MsgParm(1));
    view->Msg(MSG_ViewSetPendingZoom, MsgParm(1));
    Redraw();
    EXPECT_TRUE(OnImage(1050, 1020));
    auto* rec = static_cast<GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr));
    EXPECT_EQ(rec->rendered, 0);
    // The fit is kept: a later redraw does not zoom again.
    GVIEW moved = *rec;
    moved.center[0] = 50;
    moved.center[1] = 50;
    view->Msg(MSG_ViewSetRecord, &moved);
    Redraw();
    EXPECT_FALSE(OnImage(1050, 1020));
}

TEST_F(ViewState, SettingARecordClearsThePendingZoomAndTheEngineKeepsTheViewsOwnCopy)
{
    Line(Entities(), 1000, 1000, 1100, 1040, kInk);
    Open();
    view->Msg(MSG_ViewSetPendingZoom, MsgParm(1));
    {
        GVIEW caller = *static_cast<GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr));
        caller.center[0] = 40;
        view->Msg(MSG_ViewSetRecord, &caller);
    }
    EXPECT_EQ(Engine()->GPGetView(), view->Msg(MSG_ViewGetRecord, nullptr));
    Redraw();
    EXPECT_FALSE(OnImage(1050, 1020));
    EXPECT_EQ(static_cast<GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr))->center[0], 40.0);
}

TEST_F(ViewState, TheRecordsSwitchesFollowTheirParameter)
{
    struct Case {
        uint32_t id;
        uintptr_t parm;
        uint8_t GVIEW::*field;
        uint8_t expect;
    };
    const Case cases[] = {
        {MSG_ViewSetPerspective, 1, &GVIEW::perspective, 1},
        {MSG_ViewSetPerspective, 0x100, &GVIEW::perspective, 1},
        {MSG_ViewSetPerspective, 0, &GVIEW::perspective, 0},
        {MSG_ViewSetWireframe, 5, &GVIEW::wireframe, 1},
        {MSG_ViewSetWireframe, 0, &GVIEW::wireframe, 0},
    };
    Open();
    auto* rec = static_cast<GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr));
    for (const Case& c : cases) {
        view->Msg(c.id, reinterpret_cast<void*>(c.parm));
        EXPECT_EQ(rec->*c.field, c.expect) << c.id << " " << c.parm;
        EXPECT_EQ(Engine()->GPGetView(), rec);
    }
}

TEST_F(ViewState, TheRenderedSwitchTakesTheProvidersEngineOnceAndFallsBackToItsOwn)
{
    ViewProviderDouble provider;
    pgp[hGEngine] = &provider;
    Open();
    IGeoProc* own = Engine();
    view->Msg(MSG_ViewSetRendered, MsgParm(1));
    view->Msg(MSG_ViewSetRendered, MsgParm(1));
    EXPECT_EQ(provider.makes, 1);
    EXPECT_EQ(Engine(), static_cast<IGeoProc*>(provider.made));
    EXPECT_NE(provider.made->Count(MSG_GPSetDevice), 0);
    EXPECT_NE(provider.made->Count(MSG_ViewSetSheet), 0);
    view->Msg(MSG_ViewSetRendered, MsgParm(0));
    EXPECT_TRUE(Engine()->GPIsDraw());
    (void)own;
    // A provider that gives nothing: the own engine, the byte stays set.
    provider.gives = false;
    view->Msg(MSG_ViewSetRendered, MsgParm(1));
    EXPECT_TRUE(Engine()->GPIsDraw());
    EXPECT_EQ(static_cast<GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr))->rendered, 1);
}

TEST_F(ViewState, TheSessionLineCarriesThePlacementAndTheObjectShown)
{
    struct Case {
        const char* what;
        WINREMEMBERRECT place;
        bool single;
        const char16_t* expect;
    };
    const Case cases[] = {
        {"whole drawing", {-5, 10, 640, 480, 0, 1}, false, u"VIEW -5,10,640,480,0,9\n"},
        {"one sheet, maximised", {0, 0, 1920, 1080, 1, 1}, true, u"VIEW 0,0,1920,1080,1,77\n"},
        {"no valid placement", {1, 2, 3, 4, 0, 0}, false, u""},
    };
    auto* sheet = Sheet(77);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WINREMEMBERRECT place = c.place;
        window.answers[MSG_WinRememberRect] = &place;
        Open(c.single ? sheet : nullptr);
        ObjRef<IStr> out(MakeStr(u""));
        EXPECT_EQ(MsgU32(view->Msg(MSG_DocSaveViews, out.Get())), 1u);
        EXPECT_EQ(Text(out.Get()), std::u16string(c.expect));
        view->Msg(MSG_ViewClose, nullptr);
        view = nullptr;
    }
}

TEST_F(ViewState, TheMetadataReportsItsThreeFields)
{
    auto* sheet = Sheet(77);
    Open(sheet);
    struct Seen {
        std::u16string key;
        void* data;
        uint32_t type, flags;
    };
    std::vector<Seen> seen;
    KvwRecorder mdm;
    mdm.hook = [&seen](uint32_t id, void* parm, void**) {
        if (id == MSG_MDMDataItem) {
            auto* d = static_cast<MSGS_MDMDataItem*>(parm);
            seen.push_back({d->key, d->data, d->type, d->flags});
        }
        return false;
    };
    MDPARM parm{};
    MSGS_MDMEnumObjData m{&parm, &mdm};
    view->Msg(MSG_MDMEnumObjData, &m);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].key, u"SingleObjId");
    EXPECT_EQ(*static_cast<uint32_t*>(seen[0].data), 77u);
    EXPECT_EQ(seen[0].type, uint32_t(MDT_ID));
    EXPECT_NE(seen[0].flags, 0u);
    EXPECT_EQ(seen[1].key, u"GView");
    EXPECT_EQ(seen[1].data, view->Msg(MSG_ViewGetRecord, nullptr));
    EXPECT_EQ(seen[1].type, uint32_t(MDT_VIEW));
    EXPECT_EQ(seen[1].flags, 0u);
    EXPECT_EQ(seen[2].key, u"CRect");
    EXPECT_EQ(static_cast<int32_t*>(seen[2].data)[2], kViewImgW - 1);
    EXPECT_EQ(seen[2].type, uint32_t(MDT_IRECT));
    EXPECT_NE(seen[2].flags, 0u);
}

TEST_F(ViewState, UnlistedIdsAnswerNothing)
{
    Open();
    for (uint32_t id : {0x6800u, 0x6807u, 0x6816u}) {
        window.got.clear();
        EXPECT_EQ(view->Msg(id, MsgParm(1)), nullptr) << id;
        EXPECT_TRUE(window.got.empty());
    }
    EXPECT_EQ(MsgU32(view->Msg(MSG_DbOType, nullptr)), OBJKIND_VIEW);
    EXPECT_EQ(view->Msg(MSG_ViewGetDoc, nullptr), static_cast<IMObject*>(doc));
    EXPECT_EQ(view->Msg(MSG_ViewGetCanvas, nullptr), static_cast<IMObject*>(canvas));
    EXPECT_EQ(canvas->CanvasGetView(), static_cast<IMObject*>(view));
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(view->Msg(MSG_EntTypeName, nullptr))), u"View");
}

TEST_F(ViewState, AClosingViewOfAnObjectTellsTheCommandTheToolsManagerAndTheCanvas)
{
    KvwRecorder command, tools;
    pgp[hCurCmd] = &command;
    pgp[hToolsMgr] = &tools;
    auto* sheet = Sheet(77);
    Open(sheet);
    view->Msg(MSG_ViewSetClearMode, MsgParm(1));
    pgp[hCsrView] = view;
    view->Msg(MSG_ViewClose, nullptr);
    EXPECT_EQ(command.Last(MSG_EntViewClosing), static_cast<IMObject*>(sheet));
    EXPECT_EQ(tools.Last(MSG_ToolsRemove), static_cast<IMObject*>(sheet));
    EXPECT_EQ(pgp[hCsrView], nullptr);
    EXPECT_EQ(canvas->CanvasGetView(), nullptr);
}

} // namespace
