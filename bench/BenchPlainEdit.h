#pragma once
// The plain loop the editor benchmarks measure a keystroke against: a
// character inserted into a std::u16string in the middle of the text, the
// window cleared, the lines an editor would show there drawn with the same
// renderer and font, then presented. Each editor gives its own face and
// line placement so that the loop draws what that editor draws.

#include <benchmark/benchmark.h>

#include <panekit.h>

#include <string>

#include "BenchWindow.h"

// The window an editor benchmark draws in, laid out once it is made.
struct EditorDesk : BenchWindow {
    EditorDesk(int32_t width, int32_t height) : BenchWindow(width, height)
    {
        if (ok)
            window->WinRebuild();
    }
};

struct PlainEditLayout {
    const char16_t* face;   // a font of the interface font manager
    int32_t fontSize;
    int32_t left;           // where every line starts
    int32_t top;            // the first line's y
    int32_t pitch;          // line to line
    int shown;              // how many lines the window shows
};

// Runs the plain loop on `lines` source lines in a window of width x height.
inline void BenchPlainEditLoop(benchmark::State& state, BenchWindow& desk, int32_t width, int32_t height,
                               const PlainEditLayout& layout)
{
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    const auto lines = int(state.range(0));
    std::u16string text = BenchSourceLines(lines);
    IMObject* font =
        static_cast<IMObject*>(pgp[hIntFontMgr]->Msg(MSG_IntFontGetFont, const_cast<char16_t*>(layout.face)));
    IDraw* draw = desk.window->CtlGetDraw();
    IArray* boxes = MakeArray(sizeof(FONTCHARBOX), 1024, 1);
    MSGS_FontSetSize size{layout.fontSize, 0, 0, 0};
    const RECT all{0, 0, width - 1, height - 1};
    const size_t middle = text.size() / 2;
    for (auto _ : state) {
        text.insert(middle, 1, u'x');
        font->Msg(MSG_FontSetSize, &size);
        draw->DrawSetFillColor(0xFFFFFFFF);
        draw->DrawFillRect(all);
        boxes->ArrayClear();
        size_t p = middle - middle % 100;
        int32_t y = layout.top;
        for (int k = 0; k < layout.shown && p < text.size(); ++k) {
            size_t end = text.find(u'\n', p);
            end = end == std::u16string::npos ? text.size() : end + 1;
            tagPOINT pos{layout.left, y};
            const char16_t* t = text.c_str();
            MSGS_FontDrawEdit m{draw, t + p, uint32_t(end - p), &pos, t, t, boxes};
            font->Msg(MSG_FontDrawEdit, &m);
            p = end;
            y += layout.pitch;
        }
        draw->DrawPresent(nullptr);
    }
    boxes->Release();
    font->Release();
}
