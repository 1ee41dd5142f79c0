#pragma once
// What the edit field and scroll-bar tests share: a window-manager double
// that keeps the clipboard, the focus, the capture and the Shift key; a
// renderer double that places every character 10 pixels apart and records
// the texts and fills it is asked to draw; and a control tree on top of
// them with the style manager in its slot.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "KvCoreFixture.h"

class FakeWinMgr : public IWinMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_WinMgrIsShiftDown: return MsgParmBool(shift);
        case MSG_WinMgrCopyText: {
            auto* s = static_cast<IStr*>(parm);
            clip = s ? std::u16string(s->StrText()) : std::u16string();
            hasClip = true;
            ++copies;
            return nullptr;
        }
        case MSG_WinMgrPasteText: return hasClip ? MakeStr(clip.c_str()) : nullptr;
        case MSG_WinMgrSetFocus: {
            IMObject* before = focus;
            focus = static_cast<IMObject*>(parm);
            return before;
        }
        case MSG_WinMgrSetCapture: {
            IMObject* before = capture;
            capture = static_cast<IMObject*>(parm);
            ++captureCalls;
            return before;
        }
        case MSG_WinMgrGetCapture: return capture;
        case MSG_WinMgrSetCursor: lastCursor = MsgU32(parm); return nullptr;
        }
        return nullptr;
    }

    bool shift = false;
    bool hasClip = false;
    std::u16string clip;
    int copies = 0;
    IMObject* focus = nullptr;
    IMObject* capture = nullptr;
    int captureCalls = 0;
    uint32_t lastCursor = 0;
};

// Fixed-pitch text: character k of a run starts at x0 + 10 k.
class PitchDraw : public IDraw {
public:
    static constexpr int32_t kPitch = 10;
    struct Text {
        int32_t x, y;
        uint32_t color;
        std::u16string text;
    };
    struct Fill {
        uint32_t color;
        RECT rect;
    };

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DrawSetFillColor: m_fill = MsgU32(parm); return nullptr;
        case MSG_DrawSetTextColor: m_text = MsgU32(parm); return nullptr;
        case MSG_DrawFillRect: fills.push_back(Fill{m_fill, *static_cast<RECT*>(parm)}); return nullptr;
        case MSG_DrawText: {
            auto* m = static_cast<MSGS_DrawText*>(parm);
            texts.push_back(Text{m->x, m->y, m_text, m->text});
            return nullptr;
        }
        case MSG_DrawTextPositions: {
            auto* m = static_cast<MSGS_DrawTextPositions*>(parm);
            int32_t k = 0;
            for (; k < m->count && m->text[k]; ++k)
                m->out[k] = m->x0 + kPitch * k;
            m->out[k] = m->x0 + kPitch * k;
            return MsgParm(uint32_t(k));
        }
        }
        return nullptr;
    }
    void Clear()
    {
        texts.clear();
        fills.clear();
    }
    std::vector<Fill> FillsOf(uint32_t color) const
    {
        std::vector<Fill> out;
        for (const Fill& f : fills)
            if (f.color == color)
                out.push_back(f);
        return out;
    }

    std::vector<Text> texts;
    std::vector<Fill> fills;

private:
    uint32_t m_fill = 0;
    uint32_t m_text = 0;
};

// The top of a control tree drawing through the double.
struct TopCtl : CControl {
    TopCtl() : CControl(nullptr, 0) {}
};

constexpr CTRLLOC CtlAt(float x, float y, float w, float h)
{
    return CTRLLOC{int32_t(CTRLLOC_PARENT), x, y, x + w, y + h, 0};
}

class ControlTreeFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        ASSERT_NE(MakeUIStyleMgr(), nullptr);
        pgp[hWinMgr] = &winMgr;
        top = new TopCtl();
        top->CtlSetDraw(&draw);
    }
    void TearDown() override
    {
        top->Release();
        pgp[hWinMgr] = nullptr;
        if (pgp[hUIStyleMgr])
            pgp[hUIStyleMgr]->Release();
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    void Layout()
    {
        RECT area{0, 0, 399, 99};
        top->CtlResize(&area);
    }

    FakeWinMgr winMgr;
    PitchDraw draw;
    TopCtl* top = nullptr;
};
