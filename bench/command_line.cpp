// Script lines through the command manager: each line starts a command that
// takes one value, typed character by character as the script manager types
// it ("BENCH;12.5;"), against calling the command's start function and
// handing it the value with MSG_CmdText directly. The prompt box is off.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <charconv>
#include <string>

#include "BenchCore.h"
#include "prompt/CCmdRcvr.h"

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

// The steps of a typed line, each alone, so that the typed side's time can
// be put down to them: a script character at rest (Backspace on the empty
// line: the key offered to the command, the accelerators, the echo and the
// update, with nothing typed); each of the four messages a character sends
// (the key to the running command, the echo and the redraw to the hidden
// prompt box, the line-changed notice to the running command); and a
// line's name resolved by the base command, with the command started and
// its value handed over as the direct side does.
constexpr char16_t kEchoes[][6] = {u"B", u"BE", u"BEN", u"BENC", u"BENCH", u""};

void BM_StepScriptCharAtRest(benchmark::State& state)
{
    BenchCore core;
    BenchCmdEngine engine;
    IMObject* mgr = pgp[hCmdMgr];
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            mgr->Msg(MSG_ScriptChar, MsgParm(8u));
    }
    BenchCheck("StepScriptCharAtRest", *static_cast<const char16_t*>(mgr->Msg(MSG_CmdMgrGetLine, nullptr)) == 0,
               "the line is not empty");
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StepScriptCharAtRest)->Unit(benchmark::kMillisecond);

void BM_StepKeyToCommand(benchmark::State& state)
{
    BenchCore core;
    BenchCmdEngine engine;
    IMObject* cmd = pgp[hCurCmd];
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            benchmark::DoNotOptimize(cmd->Msg(MSG_CmdKey, MsgParm(u'B')));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StepKeyToCommand)->Unit(benchmark::kMillisecond);

void BM_StepEchoToBox(benchmark::State& state)
{
    BenchCore core;
    BenchCmdEngine engine;
    IMObject* box = pgp[hCmdRcvr];
    constexpr int kRounds = kLines / int(std::size(kEchoes));
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            for (const auto& echo : kEchoes)
                box->Msg(MSG_CmdMgrEcho, const_cast<char16_t*>(echo));
        }
    }
    box->Msg(MSG_CmdMgrEcho, const_cast<char16_t*>(kEchoes[4]));
    BenchCheck("StepEchoToBox", std::u16string(static_cast<CCmdRcvr*>(box)->DisplayText()).ends_with(kEchoes[4]),
               "the box does not show the echo");
    state.SetItemsProcessed(state.iterations() * kRounds * int64_t(std::size(kEchoes)));
}
BENCHMARK(BM_StepEchoToBox)->Unit(benchmark::kMillisecond);

void BM_StepDrawBox(benchmark::State& state)
{
    BenchCore core;
    BenchCmdEngine engine;
    IMObject* box = pgp[hCmdRcvr];
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            box->Msg(MSG_CtlDraw, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StepDrawBox)->Unit(benchmark::kMillisecond);

void BM_StepLineChanged(benchmark::State& state)
{
    BenchCore core;
    BenchCmdEngine engine;
    IMObject* cmd = pgp[hCurCmd];
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            cmd->Msg(MSG_CmdLineChanged, const_cast<char16_t*>(kEchoes[4]));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StepLineChanged)->Unit(benchmark::kMillisecond);

void BM_StepNameThroughBaseCommand(benchmark::State& state)
{
    BenchCore core;
    BenchCmdEngine engine;
    IMObject* base = pgp[hBaseCmd];
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            base->Msg(MSG_CmdText, const_cast<char16_t*>(u"BENCH"));
            pgp[hCurCmd]->Msg(MSG_CmdText, const_cast<char16_t*>(kValue));
        }
    }
    BenchCheck("StepNameThroughBaseCommand", pgp[hCurCmd] == base, "the bench command did not end");
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StepNameThroughBaseCommand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
