// The command-plug-in kit's registrar: which registry the rows go to, where
// the variant question falls and which rows it leaves out, and the order
// check the tables make at compile time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <drawkit.h>

namespace {

IMObject* StartA() { return nullptr; }
IMObject* StartB() { return nullptr; }

// What the manager and the system object were told, in one order.
struct Log {
    std::vector<std::string> events;
};

std::string Narrow(const char16_t* t)
{
    std::string out;
    for (; t && *t; ++t)
        out.push_back(char(*t));
    return out;
}

class ManagerDouble : public IMObject {
public:
    explicit ManagerDouble(Log& log) : m_log(log) {}
    void* Msg(uint32_t id, void* parm) override
    {
        auto* r = static_cast<MSGS_CmdMgrRegister*>(parm);
        const char* registry = id == MSG_CmdMgrRegister ? "reg:" : id == MSG_CmdMgrRegisterImm ? "imm:" : "?:";
        m_log.events.push_back(registry + Narrow(r->name));
        return nullptr;
    }

private:
    Log& m_log;
};

class SystemDouble : public ISystem {
public:
    SystemDouble(Log& log, uint32_t flags) : m_log(log), m_flags(flags) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_SysTestAppFlags)
            return nullptr;
        m_log.events.push_back("ask:" + std::to_string(MsgU32(parm)));
        return MsgParmBool(m_flags & MsgU32(parm));
    }

private:
    Log& m_log;
    uint32_t m_flags;
};

constexpr CmdRow kRows[] = {
    {1, u"ONE", &StartA, false},
    {2, u"TWO", &StartB, true},
    {5, u"FIVE", &StartA, true},
    {7, u"SEVEN", &StartB, false},
};
static_assert(CmdRowsInOrder(kRows));
static_assert(CmdRowsInOrder(kRows, 7));
static_assert(!CmdRowsInOrder(kRows, 6), "a row past the full table");

constexpr CmdRow kSwapped[] = {{2, u"TWO", &StartB, false}, {1, u"ONE", &StartA, false}};
constexpr CmdRow kTwice[] = {{1, u"ONE", &StartA, false}, {1, u"ONE", &StartA, false}};
constexpr CmdRow kRowZero[] = {{0, u"ZERO", &StartA, false}};
static_assert(!CmdRowsInOrder(kSwapped));
static_assert(!CmdRowsInOrder(kTwice));
static_assert(!CmdRowsInOrder(kRowZero));

TEST(CmdKit, RowsGoToTheRegistryAskedForInTheirOrder)
{
    for (uint32_t msg : {uint32_t{MSG_CmdMgrRegister}, uint32_t{MSG_CmdMgrRegisterImm}}) {
        Log log;
        ManagerDouble mgr(log);
        RegisterCmdRows(&mgr, kRows, CmdRegistration{msg});
        const std::string tag = msg == MSG_CmdMgrRegister ? "reg:" : "imm:";
        EXPECT_EQ(log.events, (std::vector<std::string>{tag + "ONE", tag + "TWO", tag + "FIVE", tag + "SEVEN"}));
    }
}

TEST(CmdKit, TheVariantQuestionFallsOnceBeforeTheFirstRowPastItsPlace)
{
    const struct Case {
        uint32_t askAfterRow;
        uint32_t flags;          // the application's identity flags
        std::vector<std::string> events;
    } cases[] = {
        // Main variant: every row, the question between rows 1 and 2.
        {1, 0x0, {"reg:ONE", "ask:5", "reg:TWO", "reg:FIVE", "reg:SEVEN"}},
        // Sibling variant: the variant-only rows left out.
        {1, 0x4, {"reg:ONE", "ask:5", "reg:SEVEN"}},
        // Asked before any row: the variant-only rows are left out from the first.
        {0, 0x1, {"ask:5", "reg:ONE", "reg:SEVEN"}},
        // The question past the last row comes after it, and leaves nothing out.
        {7, 0x1, {"reg:ONE", "reg:TWO", "reg:FIVE", "reg:SEVEN", "ask:5"}},
        // Flags the question does not name make the main variant.
        {2, 0x2, {"reg:ONE", "reg:TWO", "ask:5", "reg:FIVE", "reg:SEVEN"}},
    };
    for (const Case& c : cases) {
        Log log;
        ManagerDouble mgr(log);
        SystemDouble system(log, c.flags);
        RegisterCmdRows(&mgr, kRows, CmdRegistration{MSG_CmdMgrRegister, &system, 5, c.askAfterRow});
        EXPECT_EQ(log.events, c.events) << c.askAfterRow << " " << c.flags;
    }
}

TEST(CmdKit, WithoutFlagsTheSystemIsNeverAskedAndWithoutASystemEveryRowCounts)
{
    Log log;
    ManagerDouble mgr(log);
    SystemDouble system(log, 0x5);
    RegisterCmdRows(&mgr, kRows, CmdRegistration{MSG_CmdMgrRegister, &system, 0, 1});
    EXPECT_EQ(log.events, (std::vector<std::string>{"reg:ONE", "reg:TWO", "reg:FIVE", "reg:SEVEN"}));

    log.events.clear();
    RegisterCmdRows(&mgr, kRows, CmdRegistration{MSG_CmdMgrRegister, nullptr, 5, 1});
    EXPECT_EQ(log.events, (std::vector<std::string>{"reg:ONE", "reg:TWO", "reg:FIVE", "reg:SEVEN"}));
}

TEST(CmdKit, WithoutAManagerNothingIsSentButTheQuestionIsStillAsked)
{
    Log log;
    SystemDouble system(log, 0x1);
    RegisterCmdRows(nullptr, kRows, CmdRegistration{MSG_CmdMgrRegister, &system, 5, 1});
    EXPECT_EQ(log.events, std::vector<std::string>{"ask:5"});
}

}  // namespace
