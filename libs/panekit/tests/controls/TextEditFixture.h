#pragma once
// What the text-editor and splitter-page tests share: a font whose every
// character advances 10 pixels and that keeps what it draws, a renderer
// double that hands that font out and keeps anchored texts and lines, a
// window-manager double that adds the Ctrl key, the key target and dropped
// text to the edit tests' one, and a control tree with the timer double.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "CodeEditFixture.h"

class FixedAdvanceFont : public IMObject {
public:
    static constexpr int32_t kAdvance = 10;
    struct Drawn {
        char16_t ch;
        int32_t x, y;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_FontCharWidth: return MsgResult(kAdvance);
        case MSG_FontDrawCharAt: {
            auto* m = static_cast<MSGS_FontDrawCharAt*>(parm);
            drawn.push_back(Drawn{char16_t(m->character), m->x, m->y});
            return nullptr;
        }
        }
        return nullptr;
    }
    std::vector<Drawn> drawn;
};

class TextEditDraw : public CodeDraw {
public:
    struct Line {
        uint32_t color;
        int32_t x1, y1, x2, y2;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DrawSetFont: {
            auto* m = static_cast<MSGS_DrawSetFont*>(parm);
            face = m->face ? m->face : u"";
            fontHeight = m->height;
            return nullptr;
        }
        case MSG_DrawGetFont: return &font;
        case MSG_DrawSetLineColor: lineColor = MsgU32(parm); return nullptr;
        case MSG_DrawLine: {
            auto* m = static_cast<MSGS_DrawLine*>(parm);
            lines.push_back(Line{lineColor, m->x1, m->y1, m->x2, m->y2});
            return nullptr;
        }
        }
        return CodeDraw::Msg(id, parm);
    }
    void ClearAll()
    {
        Clear();
        anchored.clear();
        lines.clear();
        font.drawn.clear();
    }
    std::vector<Line> LinesOf(uint32_t color) const
    {
        std::vector<Line> out;
        for (const Line& l : lines)
            if (l.color == color)
                out.push_back(l);
        return out;
    }

    FixedAdvanceFont font;
    std::u16string face;
    int32_t fontHeight = 0;
    uint32_t lineColor = 0;
    std::vector<Line> lines;
};

class TextEditWinMgr : public FakeWinMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_WinMgrIsCtrlDown: return MsgParmBool(ctrl);
        case MSG_WinMgrGetKeyTarget: return keyTarget;
        case MSG_WinMgrSetBusy: busy.push_back(MsgBool(parm)); return nullptr;
        case MSG_WinMgrDropGetText: {
            auto* m = static_cast<MSGS_WinMgrDropGet*>(parm);
            askedSlots.push_back(m->slot);
            if (m->data != &dropData || m->slot != dropSlot)
                return nullptr;
            return MakeStr(dropText.c_str(), uint32_t(dropText.size()));
        }
        }
        return FakeWinMgr::Msg(id, parm);
    }
    bool ctrl = false;
    IMObject* keyTarget = nullptr;
    std::vector<bool> busy;
    // The dropped data object and what it offers in one slot.
    struct DropData : IMObject {
        void* Msg(uint32_t, void*) override { return nullptr; }
    } dropData;
    uint32_t dropSlot = 5;
    std::u16string dropText;
    std::vector<uint32_t> askedSlots;
};

// The parent of the editors under test: a control that keeps the section
// requests its children send it.
struct RequestKeeper : CControl {
    RequestKeeper(IMObject* parent, const CTRLLOC& loc) : CControl(parent, 0) { m_loc = loc; }
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID >= MSG_PSSplitSection && MSGID <= MSG_PSCloseSection) {
            requests.push_back({MSGID, MsgI32(MPPTR)});
            return nullptr;
        }
        return CControl::Msg(MSGID, MPPTR);
    }
    std::vector<std::pair<uint32_t, int32_t>> requests;
};

class TextEditFixture : public ControlTreeFixture {
protected:
    void SetUp() override
    {
        ControlTreeFixture::SetUp();
        pgp[hWinMgr] = &textWinMgr;
        pgp[hTimeMgr] = &timers;
        top->CtlSetDraw(&textDraw);
    }
    void TearDown() override
    {
        // The editors go with the tree while the doubles are in their slots.
        top->Release();
        top = new TopCtl();
        pgp[hTimeMgr] = nullptr;
        pgp[hWinMgr] = &winMgr;
        ControlTreeFixture::TearDown();
    }
    void LayOut()
    {
        RECT area{0, 0, 399, 299};
        top->CtlResize(&area);
    }
    void Key(IMObject* e, uint32_t k, bool shift = false, bool ctrl = false)
    {
        textWinMgr.shift = shift;
        textWinMgr.ctrl = ctrl;
        e->Msg(MSG_CtlKey, MsgParm(k));
        textWinMgr.shift = false;
        textWinMgr.ctrl = false;
    }
    void Keys(IMObject* e, const std::u16string& typed)
    {
        for (char16_t c : typed)
            Key(e, c);
    }
    void Mouse(IMObject* e, int32_t code, int32_t x, int32_t y, int32_t wheel = 0)
    {
        MOUSEPKT p{code, x, y, wheel, e, nullptr, 0, x, y};
        e->Msg(MSG_CtlMouse, &p);
    }
    // The text as stored (CR LF line ends), or with LF line ends.
    static std::u16string Stored(IMObject* e)
    {
        ObjRef<IStr> s(MakeStr());
        e->Msg(MSG_MLTextStore, s.Get());
        return s->StrText();
    }
    static std::u16string Plain(IMObject* e)
    {
        std::u16string out;
        for (char16_t c : Stored(e))
            if (c != u'\r')
                out += c;
        return out;
    }
    static void Load(IMObject* e, const std::u16string& text)
    {
        ObjRef<IStr> s(MakeStr(text.c_str(), uint32_t(text.size())));
        e->Msg(MSG_MLTextLoad, s.Get());
    }

    TextEditWinMgr textWinMgr;
    TimerDouble timers;
    TextEditDraw textDraw;
};
