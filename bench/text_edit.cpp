// One keystroke in the text editor: a character typed in the middle of a
// ".cpp" text of 1,000 or 10,000 lines (about 100 characters each, 1 MB at
// 10,000), the cells renumbered and recoloured, the editor redrawn and
// presented. Against a plain loop that inserts the character into a
// std::u16string and draws the same visible lines with the same renderer and
// font, then presents. Goal at 10,000 lines: at most 2 times the plain loop.
//
// Runs on SDL's headless display (SDL_VIDEODRIVER=dummy) unless told otherwise.

#include <benchmark/benchmark.h>

#include <basekit.h>
#include <panekit.h>

#include <cstdlib>
#include <string>

#include "BenchPlainEdit.h"
#include "BenchWindow.h"

namespace {

constexpr int32_t kWinW = 800;
constexpr int32_t kWinH = 600;
constexpr int32_t kFontSize = 20;
constexpr int32_t kTextLeft = 54;
constexpr int32_t kRowTop = 2;
constexpr char16_t kFace[] = u"DejaVuSansMono.ttf";

void BM_TextEditKeystroke(benchmark::State& state)
{
    EditorDesk desk(kWinW, kWinH);
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    const auto lines = int(state.range(0));
    const CTRLLOC loc{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    ITextEdit* editor = MakeTextEdit(desk.window, 1, &loc);
    ObjRef<IStr> text(MakeStr(BenchSourceLines(lines).c_str()));
    editor->CtlSetFilePath(u"bench.cpp");
    editor->MLTextLoad(text.Get());
    desk.window->WinRebuild();
    // The caret into the middle of the text, then the view onto it.
    editor->Msg(MSG_MLTextShowChar, MsgResult(int32_t(text->StrLength() / 2)));
    const RECT* r = editor->CtlGetRect();
    editor->CtlDraw();
    MOUSEPKT press{MC_LDOWN, r->left + kTextLeft + 40, r->top + kRowTop + 10, 0, editor, desk.window, 0, 0, 0};
    editor->Msg(MSG_CtlMouse, &press);
    for (auto _ : state)
        editor->CtlKey(u'x');
}

void BM_TextEditPlainLoop(benchmark::State& state)
{
    EditorDesk desk(kWinW, kWinH);
    BenchPlainEditLoop(state, desk, kWinW, kWinH,
                       {kFace, kFontSize, kTextLeft, kRowTop, kFontSize, (kWinH - kRowTop) / kFontSize});
}

BENCHMARK(BM_TextEditKeystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextEditPlainLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
