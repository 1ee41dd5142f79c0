// Script lines through the command manager: each line starts a command that
// takes one value, typed character by character as the script manager types
// it ("BENCH;12.5;"), against calling the command's start function and
// handing it the value with MSG_CmdText directly. The prompt box is off.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <charconv>
#include <string>

#include "BenchCore.h"

namespace {

constexpr int kLines = 100000;
constexpr char16_t kValue[] = u"12.5";

// The bench command: reads its one value and ends.
class BenchCmd : public CCmd {
public:
    BenchCmd() : CCmd(CMDTYPE_NORMAL) { fRepeatable = 1; }
    void* Msg(uint32_t id, void* parm) override
    {
        if ((id & MSGC_MASK) == MSGC_DBOBJ)
            return CDbObject::Msg(id, parm);
        if (id == MSG_CmdText) {
            const auto* t = static_cast<const char16_t*>(parm);
            char digits[32];
            size_t n = 0;
            for (; t[n] && n < sizeof digits; ++n)
                digits[n] = char(t[n]);
            double v = 0;
            std::from_chars(digits, digits + n, v);
            s_sum += v;
            Release();
            return nullptr;
        }
        if ((id & MSGC_MASK) == MSGC_CMD)
            return CCmd::Msg(id, parm);
        return nullptr;
    }
    static double s_sum;
};
double BenchCmd::s_sum = 0;

IMObject* StartBench()
{
    return new BenchCmd();
}

// Stands in the plug-in manager's slot: while it is filled the program is
// not shutting down, and ending commands put their parents back.
class PresentObject : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

// A manager as the program makes it, without the window system: no prompt
// box, no window manager, the prompt off.
class BenchCmdEngine {
public:
    BenchCmdEngine()
    {
        pgp[hAtrMgr] = MakeAtrMgr();
        pgp[hXPMgr] = &m_xp;
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrRegister(u"BENCH", &StartBench);
        mgr->CmdMgrPromptOff();
    }
    ~BenchCmdEngine()
    {
        pgp[hCmdMgr]->Release();
        pgp[hXPMgr] = nullptr;
        pgp[hBaseCmd]->Release();
        pgp[hBaseCmd] = nullptr;
        pgp[hCurCmd] = nullptr;
        pgp[hAtrMgr]->Release();
        pgp[hAtrMgr] = nullptr;
    }
    ICmdMgr* mgr = nullptr;

private:
    PresentObject m_xp;
};

void TypeScriptText(IMObject* mgr, const std::u16string& text)
{
    for (char16_t c : text)
        mgr->Msg(MSG_ScriptChar, MsgParm(c == u';' ? 13u : uint32_t(c)));
}

void BM_ScriptLinesThroughManager(benchmark::State& state)
{
    BenchCore core;
    BenchCmdEngine engine;
    std::u16string line = u"BENCH;";
    line += kValue;
    line += u";";
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            TypeScriptText(pgp[hCmdMgr], line);
    }
    benchmark::DoNotOptimize(BenchCmd::s_sum);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ScriptLinesThroughManager)->Unit(benchmark::kMillisecond);

void BM_StartAndTextDirect(benchmark::State& state)
{
    BenchCore core;
    BenchCmdEngine engine;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            IMObject* cmd = StartBench();
            cmd->Msg(MSG_CmdText, const_cast<char16_t*>(kValue));
        }
    }
    benchmark::DoNotOptimize(BenchCmd::s_sum);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StartAndTextDirect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
