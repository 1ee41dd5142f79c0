#pragma once
// What the code-editor tests share: a font object whose every character is
// 10 pixels wide and records one box per drawn character (line feeds reach
// far to the right, as the real font's do), a font manager that hands it
// out, a timer manager and a print manager that keep what they are asked,
// and a renderer double that keeps the anchored texts (the line numbers).

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "EditFixture.h"

class PitchFont : public IMObject {
public:
    static constexpr int32_t kAdvance = 10;
    static constexpr int32_t kLineFeedReach = 10000;

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_FontSetSize: size = static_cast<MSGS_FontSetSize*>(parm)->size; return MsgParm(1);
        case MSG_FontFitChars: return Fit(static_cast<MSGS_FontFitChars*>(parm));
        case MSG_FontDrawEdit: return DrawEdit(static_cast<MSGS_FontDrawEdit*>(parm));
        }
        return nullptr;
    }
    void* Fit(MSGS_FontFitChars* m)
    {
        int32_t n = 0;
        int32_t width = 0;
        for (; uint32_t(n) < m->count; ++n) {
            if (m->text[n] == u'\n') {
                ++n;
                break;
            }
            if (width + kAdvance > m->maxWidth)
                break;
            width += kAdvance;
        }
        *m->outCount = n;
        return MsgResult(width);
    }
    void* DrawEdit(MSGS_FontDrawEdit* m)
    {
        int32_t x = m->pos->x;
        for (uint32_t i = 0; i < m->count; ++i) {
            const bool lf = m->text[i] == u'\n';
            FONTCHARBOX box{x, m->pos->y, x + kAdvance - 1 + (lf ? kLineFeedReach : 0), m->pos->y + size - 1};
            m->boxes->ArrayAppend(&box, 1);
            x += kAdvance;
        }
        runs.push_back(std::u16string(m->text, m->count));
        const char16_t* end = m->text + m->count;
        if (m->selStart == end && m->selEnd == end && *end == 0) {
            const bool afterLf = m->count > 0 && end[-1] == u'\n';
            const int32_t cx = afterLf ? m->pos->x : x;
            const int32_t cy = afterLf ? m->pos->y + size : m->pos->y;
            FONTCHARBOX caret{cx, cy, cx, cy + size - 1};
            m->boxes->ArrayAppend(&caret, 1);
        }
        m->pos->x = x;
        return nullptr;
    }

    int32_t size = 0;
    std::vector<std::u16string> runs;   // the display lines drawn, in order
};

class PitchFontMgr : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_IntFontGetFont)
            return nullptr;
        asked.push_back(parm ? std::u16string(static_cast<const char16_t*>(parm)) : u"(default)");
        font.AddRef();
        return &font;
    }
    PitchFont font;
    std::vector<std::u16string> asked;
};

class TimerDouble : public ITimeMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_TimeAdd: {
            auto* m = static_cast<MSGS_TimeAdd*>(parm);
            added.push_back(*m);
            running = true;
            return MsgParm(m->id);
        }
        case MSG_TimeRemove:
            removed.push_back(MsgU32(parm));
            running = false;
            return nullptr;
        }
        return nullptr;
    }
    std::vector<MSGS_TimeAdd> added;
    std::vector<uint32_t> removed;
    bool running = false;
};

class PrintDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_PrintMgrQuickPrint) {
            auto* m = static_cast<MSGS_PrintMgrQuickPrint*>(parm);
            printed = m->text ? std::u16string(m->text->StrText()) : u"";
            linesPerPage = m->linesPerPage;
        }
        return nullptr;
    }
    std::u16string printed;
    int32_t linesPerPage = 0;
};

// Keeps the anchored texts beside what the pitch renderer keeps.
class CodeDraw : public PitchDraw {
public:
    struct Anchored {
        int32_t x, y, anchor;
        std::u16string text;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawTextAnchored) {
            auto* m = static_cast<MSGS_DrawTextAnchored*>(parm);
            anchored.push_back(Anchored{m->x, m->y, m->anchor, m->text});
            return nullptr;
        }
        return PitchDraw::Msg(id, parm);
    }
    std::vector<Anchored> anchored;
};

// Counts the text-changed notices an editor sends its notify target.
class NoticeCounter : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_CtlTextChanged)
            ++changed;
        return nullptr;
    }
    int changed = 0;
};

// A code editor (or rich-text edit) in a control tree on the doubles.
class CodeEditFixture : public ControlTreeFixture {
protected:
    void SetUp() override
    {
        ControlTreeFixture::SetUp();
        pgp[hIntFontMgr] = &fonts;
        pgp[hTimeMgr] = &timers;
        top->CtlSetDraw(&codeDraw);
    }
    void TearDown() override
    {
        // The editors go with the tree while the doubles are still in their
        // slots; the base fixture then releases a fresh, empty top.
        top->Release();
        top = new TopCtl();
        pgp[hIntFontMgr] = nullptr;
        pgp[hTimeMgr] = nullptr;
        pgp[hPrintMgr] = nullptr;
        ControlTreeFixture::TearDown();
    }
    // Lays the tree out over an area of the given size and draws the editor.
    void LayOut(int32_t width, int32_t height)
    {
        RECT area{0, 0, width - 1, height - 1};
        top->CtlResize(&area);
    }
    void Draw(IMLTextCtl* e)
    {
        codeDraw.anchored.clear();
        fonts.font.runs.clear();
        e->CtlDraw();
    }
    // The code editor's text as it hands it out, CRs taken away again.
    static std::u16string Stored(IMLTextCtl* e)
    {
        ObjRef<IStr> s(MakeStr());
        e->MLTextStore(s.Get());
        std::u16string out;
        for (const char16_t* p = s->StrText(); *p; ++p)
            if (*p != u'\r')
                out += *p;
        return out;
    }
    void Key(IMLTextCtl* e, uint32_t k, bool shift = false)
    {
        winMgr.shift = shift;
        EXPECT_FALSE(e->CtlKey(k));   // the key goes on to the next handlers, taken or not
        winMgr.shift = false;
    }
    void Mouse(IMLTextCtl* e, int32_t code, int32_t x, int32_t y, int32_t wheel = 0)
    {
        MOUSEPKT p{code, x, y, wheel, e, nullptr, 0, x, y};
        e->Msg(MSG_CtlMouse, &p);
    }

    PitchFontMgr fonts;
    TimerDouble timers;
    CodeDraw codeDraw;
};
