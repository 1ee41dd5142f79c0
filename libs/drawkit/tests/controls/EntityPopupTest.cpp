// The entity's "Select action:" popup with the real window manager: a click
// on an entity with two events of its kind opens the popup over the control
// that got the click, one event opens none.

#include "../entity/EntityFixture.h"
#include "../../../panekit/tests/window/WinFixture.h"

namespace {

class EntityPopup : public WinFixture {};

TEST_F(EntityPopup, TwoEventsOpenTheSelectActionPopupOneRunsAtOnce)
{
    MsgRecorder doc;
    auto* entity = new TestEntity(&doc, nullptr);
    Probe* probe = AddProbe(0, 0, 1, 1);
    Repaint();
    AtrDouble* first = AddEvent(entity, EVT_LEFTCLICK);
    first->label = u"Open the plan";
    MOUSEPKT pkt{MC_LDOWN, 60, 70, 0, probe, m_win, 0, 0, 0};

    pgp[hWinSys111] = nullptr;
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntLeftClick, &pkt)), 1u);
    EXPECT_EQ(first->performed.size(), 1u);
    EXPECT_EQ(pgp[hWinSys111], nullptr);

    AtrDouble* second = AddEvent(entity, EVT_LEFTCLICK);
    second->script = u"ZEXT;";
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntLeftClick, &pkt)), 1u);
    EXPECT_EQ(first->performed.size(), 1u);
    EXPECT_TRUE(second->performed.empty());
    EXPECT_NE(pgp[hWinSys111], nullptr);
    entity->Release();
}

} // namespace
