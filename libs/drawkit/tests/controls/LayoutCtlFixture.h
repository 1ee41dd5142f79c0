#pragma once
// A dialog control built from its layout line under a top control that draws
// into a memory image through the real renderer: the core objects, the
// palette, the control maker knowing the one keyword, and a window manager
// recorder.

#include "../entity/EntityFixture.h"

class LayoutCtlFixture : public KvCoreFixture {
protected:
    struct Top : CControl {
        Top() : CControl(nullptr, 0) {}
    };
    using Maker = IMObject* (*)(const char16_t**, IMObject**);

    // Sets up everything and runs the layout; the control made, or null.
    IMObject* BuildFromLine(uint32_t type, const char16_t* keyword, Maker maker, const char16_t* line, uint32_t w,
                            uint32_t h)
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        if (!MakeCMakeMgr())
            return nullptr;
        pgp[hWinMgr] = &winMgr;
        GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(type, keyword, maker);
        m_w = w;
        m_h = h;
        image.Reset(MakeImage(w, h));
        draw.Reset(MakeDraw(image.Get()));
        top = new Top();
        top->CtlSetDraw(draw.Get());
        return GPObj<IMakeMgr>(hMakeMgr)->MakeMgrRunScript(top, line);
    }
    void TearDown() override
    {
        if (top)
            top->Release();
        draw.Reset();
        image.Reset();
        pgp[hWinMgr] = nullptr;
        for (size_t slot : {size_t(hMakeMgr), size_t(hPaletteMgr)}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        KvCoreFixture::TearDown();
    }
    // The whole image as the top control's area.
    void Layout()
    {
        RECT area{0, 0, int32_t(m_w) - 1, int32_t(m_h) - 1};
        top->CtlResize(&area);
    }
    void Paint()
    {
        Layout();
        top->CtlDraw();
    }

    WinMgrRecorder winMgr;
    ObjRef<IImage> image;
    ObjRef<IDraw> draw;
    Top* top = nullptr;

private:
    uint32_t m_w = 0;
    uint32_t m_h = 0;
};
