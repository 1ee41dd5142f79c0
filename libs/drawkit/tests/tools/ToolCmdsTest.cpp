// OPENTOOLBAR and TOOLTIP through the command manager: a toolbar name opens
// its tool window or alerts; a tooltip text shows a pinned tooltip at the
// mouse, and the command it interrupted goes on once the tooltip is gone.

#include "../requests/RequestFixture.h"

namespace {

// The tooltips the command makes: the test program's own maker keeps them.
struct TipLog {
    static TipLog& Get()
    {
        static TipLog log;
        return log;
    }
    IControl* owner = nullptr;
    int32_t x = 0, y = 0;
    std::u16string text;
    bool makes = true;
    IControl* tip = nullptr;
};

// The tooltip: keeps what it was sent.
class TipDouble : public IControl {
public:
    TipDouble() : IControl(nullptr, 0) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if ((id & MSGC_MASK) == MSGC_DBOBJ)
            return IControl::Msg(id, parm);
        got.push_back({id, parm});
        return nullptr;
    }
    int Count(uint32_t id) const
    {
        return int(std::count_if(got.begin(), got.end(), [id](const auto& g) { return g.first == id; }));
    }
    void* LastParm(uint32_t id) const
    {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == id)
                return it->second;
        return nullptr;
    }
    std::vector<std::pair<uint32_t, void*>> got;
};

class FakeWindow : public IWindow {
public:
    FakeWindow() : IWindow(nullptr, 0) {}
};

// The tools manager as OPENTOOLBAR sees it: a window for known names.
class ToolsDouble : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ToolsOpen) {
            asked.emplace_back(static_cast<const char16_t*>(parm));
            return asked.back() == u"main" ? this : nullptr;
        }
        return MsgRecorder::Msg(id, parm);
    }
    std::vector<std::u16string> asked;
};

class ToolCmds : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        TipLog::Get() = TipLog{};
        tip = new TipDouble();
        TipLog::Get().tip = tip;
        window = new FakeWindow();
        mouse.window = window;
        mouse.x = 40;
        mouse.y = 25;
        winMgr.answers[MSG_WinMgrGetMousePkt] = &mouse;
    }
    void TearDown() override
    {
        if (realTools)
            pgp[hToolsMgr] = realTools;
        // The running commands end while the tooltip and the window exist.
        mgr->CmdMgrAbortAll();
        window->Release();
        tip->Release();
        RequestFixture::TearDown();
    }
    void UseToolsDouble()
    {
        realTools = pgp[hToolsMgr];
        pgp[hToolsMgr] = &tools;
    }

    ToolsDouble tools;
    IMObject* realTools = nullptr;
    FakeWindow* window = nullptr;
    TipDouble* tip = nullptr;
    MOUSEPKT mouse{};
};

TEST_F(ToolCmds, OpenToolbarOpensTheNamedToolWindowAndEnds)
{
    UseToolsDouble();
    Type(u"OPENTOOLBAR");
    EXPECT_EQ(prompt.prompts.back(), u"Toolbar Name:");
    Type(u"main");
    EXPECT_EQ(tools.asked, std::vector<std::u16string>{u"main"});
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), AlertTitle()) << "no alert";
}

TEST_F(ToolCmds, OpenToolbarOfAnUnknownNameAlertsWithTheName)
{
    Type(u"OPENTOOLBAR");
    Type(u"nothing_here");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertTitle(), u"Unable to complete command:");
    EXPECT_EQ(AlertText(), u"Unable to find toolbar object: nothing_here");
}

// Window > Toolbars > Standard runs MAINTOOLBAR: with no such toolbar
// defined the user is told, as OPENTOOLBAR tells it; one that opens says
// nothing.
TEST_F(ToolCmds, TheMainToolbarThatIsNotDefinedAlerts)
{
    Type(u"MAINTOOLBAR");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertTitle(), u"Unable to complete command:");
    EXPECT_EQ(AlertText(), u"Unable to find toolbar object: main");
    UseToolsDouble();
    ClearAlert();
    Type(u"MAINTOOLBAR");
    EXPECT_EQ(tools.asked, std::vector<std::u16string>{u"main"});
    EXPECT_TRUE(AlertText().empty()) << "an alert for a toolbar that opened";
}

// However long the typed name, the alert text stays inside its buffer.
TEST_F(ToolCmds, AVeryLongUnknownNameIsCutInTheAlert)
{
    Type(u"OPENTOOLBAR");
    Type(std::u16string(5000, u'x'));
    EXPECT_TRUE(AtRest());
    const std::u16string shown = AlertText();
    EXPECT_EQ(shown.rfind(u"Unable to find toolbar object: ", 0), 0u);
    EXPECT_LE(shown.size(), std::u16string(u"Unable to find toolbar object: ").size() + 900);
    EXPECT_EQ(shown.back(), u'x');
}

TEST_F(ToolCmds, ATooltipStaysPinnedAtTheMouseUntilItGoesThenTheCommandGoesOn)
{
    Ask(u"$REQPT2");
    IMObject* request = Current();
    Type(u"TOOLTIP");
    EXPECT_EQ(prompt.prompts.back(), u"Tooltip text:");
    Type(u"look");
    EXPECT_EQ(TipLog::Get().owner, static_cast<IControl*>(window));
    EXPECT_EQ(TipLog::Get().x, 40);
    EXPECT_EQ(TipLog::Get().y, 25);
    EXPECT_EQ(TipLog::Get().text, u"look");
    EXPECT_EQ(prompt.Count(MSG_CmdMgrHidePrompt), 1);
    EXPECT_EQ(tip->Count(MSG_CtlPinTooltip), 1);
    auto* tooltipCmd = static_cast<IMObject*>(tip->LastParm(MSG_CtlSetDelNotify));
    ASSERT_NE(tooltipCmd, nullptr);
    EXPECT_EQ(Current(), tooltipCmd);   // it waits for the tooltip
    tooltipCmd->Msg(MSG_CtlDelNotify, tip);
    EXPECT_EQ(Current(), request);
    EXPECT_TRUE(Outcomes().empty());
}

TEST_F(ToolCmds, WithoutATooltipTheCommandEndsAtOnceAndAnEndedOneIsForgotten)
{
    TipLog::Get().makes = false;
    Type(u"TOOLTIP");
    Type(u"nowhere");
    EXPECT_TRUE(AtRest());

    TipLog::Get().makes = true;
    Type(u"TOOLTIP");
    Type(u"gone");
    ASSERT_FALSE(AtRest());
    mgr->CmdMgrAbortAll();
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(tip->LastParm(MSG_CtlSetDelNotify), nullptr);   // the tooltip no longer names it
}

}  // namespace

// The test program's tooltip maker stands in for the window system's.
IControl* MakeTooltip(IControl* owner, int32_t x, int32_t y, const char16_t* text)
{
    TipLog& log = TipLog::Get();
    log.owner = owner;
    log.x = x;
    log.y = y;
    log.text = text ? text : u"";
    return log.makes ? log.tip : nullptr;
}
