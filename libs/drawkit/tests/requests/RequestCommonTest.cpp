// Every request answers the command protocol's common questions alike and
// ends the same way when aborted: a table over the requests by name.
#include "RequestFixture.h"

namespace {

struct CommonCase {
    const char16_t* name;
    bool restoresParent;   // a restore hands the parent MSG_CmdRestore
    bool isRequest;        // its answer to MSG_CmdIsRequest
};

const CommonCase kCommonCases[] = {
    {u"$REQPT2", true, true},
    {u"$REQPT3", true, true},
    {u"$REQWIN2", true, true},
    {u"$REQPICK1", true, true},
    {u"$REQPICK1RO", true, true},
    {u"$REQPICKSS", false, true},   // a selection shows its own prompt
    {u"$REQINT", true, true},
    {u"$REQDBL", true, true},
    {u"$REQDIST", true, true},
    {u"$REQBRNG", true, true},
    {u"$REQCOLOR", true, false},
    {u"$REQLAYER", true, true},
    {u"$REQLINKPT", true, true},
    {u"$REQTEXT", true, true},
};

class RequestsInCommon : public RequestFixture, public ::testing::WithParamInterface<CommonCase> {};

TEST_P(RequestsInCommon, AnswerAlikeAndEndWhenAborted)
{
    const CommonCase& c = GetParam();
    Ask(c.name);
    IMObject* req = Current();
    ASSERT_NE(req, nullptr);
    ASSERT_FALSE(AtRest());

    const int before = AskLog::Get().restores;
    req->Msg(MSG_CmdRestore, nullptr);
    EXPECT_EQ(AskLog::Get().restores - before, c.restoresParent ? 1 : 0);
    EXPECT_EQ(MsgBool(req->Msg(MSG_CmdIsRequest, nullptr)), c.isRequest);
    EXPECT_FALSE(MsgBool(req->Msg(MSG_CmdIsRepeatable, nullptr)));
    EXPECT_EQ(req->Msg(MSG_DocRedraw, nullptr), IM_RTN_IGNORED);
    // The work object is the parent's.
    int work = 0;
    pgp[hCmdEnt] = reinterpret_cast<IMObject*>(&work);
    EXPECT_EQ(req->Msg(MSG_CmdGetWorkEnt, nullptr), &work);
    pgp[hCmdEnt] = nullptr;

    req->Msg(MSG_CmdAbort, nullptr);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdAbort);
    EXPECT_TRUE(AtRest());
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestsInCommon, ::testing::ValuesIn(kCommonCases),
                         [](const ::testing::TestParamInfo<CommonCase>& i) { return "Case" + std::to_string(i.index); });

}  // namespace
