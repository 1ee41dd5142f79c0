// The prompt a drawing command shows again on MSG_CmdRestore: its row's text
// for the state, or none (the prompt line left as it is) where the row has
// no text for the state: a 0 in the row, as a command that first waits for
// a dialog has, or a state past the row's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <drawkit/cmd/CDrawCmd.h>

#include "CmdFixture.h"

namespace {

const char16_t* NumberedText(uint32_t n)
{
    switch (n) {
    case 2: return u"Centre:";
    case 3: return u"Edge:";
    }
    return u"(text the row did not ask for)";
}

constexpr uint32_t kWaitThenTwoPoints[] = {0, 2, 3};
constexpr DrawCmdRow kPromptRow{kBoxEntityKind, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &NumberedText,
                                kWaitThenTwoPoints};

class PromptDrawCmd final : public CDrawCmd<GPOINT2D> {
public:
    PromptDrawCmd() : CDrawCmd(kPromptRow) {}
    void GoTo(int32_t s) { state = s; }

protected:
    void OnPoint(const GPOINT2D&) override {}
};

using DrawCmdPrompt = CmdFixture;

TEST_F(DrawCmdPrompt, TheRowGivesTheTextOfEachStateAndNoneWhereItHasNone)
{
    RegisterTestCommands();
    pgp[hCsrDoc] = doc.get();
    auto* cmd = dynamic_cast<PromptDrawCmd*>(StartDrawCmd<PromptDrawCmd>());
    ASSERT_NE(cmd, nullptr);

    const struct Case {
        int32_t state;
        const char16_t* shown;   // null: no prompt is set
    } cases[] = {
        {0, nullptr},     // a 0 in the row
        {1, u"Centre:"},
        {2, u"Edge:"},
        {3, nullptr},     // past the row's end
        {-1, nullptr},    // before the row's start
    };
    for (const Case& c : cases) {
        prompt.prompts.clear();
        cmd->GoTo(c.state);
        cmd->Msg(MSG_CmdRestore, nullptr);
        if (c.shown) {
            ASSERT_EQ(prompt.prompts.size(), 1u) << "state " << c.state;
            EXPECT_EQ(prompt.prompts.back(), c.shown) << "state " << c.state;
        } else {
            EXPECT_TRUE(prompt.prompts.empty()) << "state " << c.state;
        }
    }
}

}  // namespace
