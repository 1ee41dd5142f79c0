// The command wizard's chain command (a point, then one picked object),
// compiled from the golden text as the wizard wrote it, run through the
// real command manager over the fixture document: it marks the undo once,
// asks its two requests in turn and ends on the pick; a break at either
// state rolls the mark back and ends it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../requests/RequestFixture.h"

// The factory of the generated source (WizardChainGolden.cpp).
IMObject* StartCmdTest(void);

namespace {

class WizardChainRun : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        mgr->CmdMgrRegister(u"CMDTEST", &StartCmdTest);
        box = doc->AddBox({10, 10}, {20, 20});
    }
    BoxEntity* box = nullptr;
};

TEST_F(WizardChainRun, AsksAPointThenAPickAndEndsOnThePick)
{
    Type(u"CMDTEST");
    EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), 1);
    ASSERT_FALSE(AtRest());
    IMObject* pointRequest = Current();
    EXPECT_EQ(pgp[hCmdEngine94], nullptr);   // no pick yet

    Type(u"5,5");
    ASSERT_FALSE(AtRest());
    EXPECT_NE(Current(), pointRequest);
    EXPECT_TRUE(pgp[hCmdEngine94] == Current());   // the pick request waits

    Type(u"20,15");   // on the box
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), 1);
    EXPECT_EQ(masterList.Count(MSG_DbMLRollbackUndo), 0);
}

TEST_F(WizardChainRun, ABreakAtEitherStateRollsTheMarkBack)
{
    const struct {
        std::vector<std::u16string> typed;
        const char* what;
    } cases[] = {
        {{u""}, "an empty Enter at the point"},
        {{u"5,5", u"60,40"}, "a pick of nothing"},
        {{u"5,5", u""}, "an empty Enter at the pick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int marks = masterList.Count(MSG_DbMLMarkUndo);
        const int rollbacks = masterList.Count(MSG_DbMLRollbackUndo);
        Type(u"CMDTEST");
        for (const std::u16string& line : c.typed)
            Type(line);
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), marks + 1);
        EXPECT_EQ(masterList.Count(MSG_DbMLRollbackUndo), rollbacks + 1);
        mgr->CmdMgrAbortAll();
    }
}

}  // namespace
