#pragma once
// The window library started for a benchmark's run, with one document
// window to draw controls in; ended and the slots cleared after the run.
// Benchmarks run on SDL's dummy driver unless the caller chose another.

#include <cstdlib>
#include <string>

#include <panekit.h>
#include "panekit/window/IWinMgr.h"

class BenchWindow {
public:
    // beforeWindow runs once the library is up and before the window is
    // made (a benchmark that puts its own manager in a slot does it there).
    template <class BeforeWindow>
    BenchWindow(int32_t width, int32_t height, BeforeWindow beforeWindow)
    {
        setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy", 1);
        GetGPAdr();
        InitGPPtrs();
        ok = InitWinLib(0, nullptr, nullptr, 0, u"bench") == 0;
        if (!ok)
            return;
        beforeWindow();
        window = MakeWindow(WT_DOCUMENT, nullptr, 100, 100, width, height, true, false);
        ok = window != nullptr;
    }
    BenchWindow(int32_t width, int32_t height) : BenchWindow(width, height, [] {}) {}
    ~BenchWindow()
    {
        if (pgp[hWinMgr])
            EndWinLib();
        InitGPPtrs();
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    bool ok = false;
    IWindow* window = nullptr;
};

// Plain loops draw their texts in the UI font the controls draw with: a
// renderer without a font draws no text, and such a loop would only fill.
inline bool BenchUseUIFont(IDraw* d)
{
    IWinMgr* mgr = KvWinMgr();
    if (!mgr || !d)
        return false;
    mgr->Msg(MSG_WinMgrSetUIFont, d);
    return true;
}

// Whether some pixel of the rectangle (edges included) differs from the
// background: a plain loop checks once that its texts were really drawn.
inline bool BenchHasInk(IDraw* d, const RECT& r, uint32_t background)
{
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            if (d->DrawGetPixel(x, y) != background)
                return true;
    return false;
}

// A source text of the given number of equal lines, each a typical line of
// code with a comment, ended by LF: what the text-editing benchmarks edit.
inline std::u16string BenchSourceLines(int lines)
{
    const std::u16string line =
        u"    for (int i = 0; i < count; ++i) total += values[i] * weight; // keep the running sum up to date";
    std::u16string s;
    s.reserve(size_t(lines) * (line.size() + 1));
    for (int k = 0; k < lines; ++k) {
        s += line;
        s += u'\n';
    }
    return s;
}
