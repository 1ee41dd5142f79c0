#pragma once
// A windowed framework as a program has it, on the headless display: the
// core, the display and the window manager, made by InitWinLib and ended by
// EndWinLib. Probe controls record what reaches them.

#include <gtest/gtest.h>

#include <basekit.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "basekit/queue/IMsgQueue.h"
#include "hostkit/Display.h"
#include "panekit/controls/CControl.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinApp.h"

// A control that keeps every mouse packet and key code it gets.
class Probe : public CControl {
public:
    Probe(IMObject* parent, const CTRLLOC& loc) : CControl(parent, 0) { Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&loc)); }

    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CtlMouse) {
            packets.push_back(*static_cast<MOUSEPKT*>(parm));
            return nullptr;
        }
        if (id == MSG_CtlKey) {
            keys.push_back(MsgU32(parm));
            return reinterpret_cast<void*>(1);
        }
        return CControl::Msg(id, parm);
    }

    std::vector<MOUSEPKT> packets;
    std::vector<uint32_t> keys;
};

// An object that records the ids it is sent and answers one of them.
class Recorder : public IMObject {
public:
    explicit Recorder(uint32_t answered = 0, void* answer = nullptr) : m_answered(answered), m_answer(answer) {}
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        parms.push_back(parm);
        if (id == MSG_CtlMouse)
            codes.push_back(static_cast<MOUSEPKT*>(parm)->code);
        return id == m_answered ? m_answer : nullptr;
    }
    size_t Count(uint32_t id) const
    {
        size_t n = 0;
        for (uint32_t i : ids)
            n += i == id;
        return n;
    }
    std::vector<uint32_t> ids;
    std::vector<void*> parms;
    std::vector<int32_t> codes;   // of the mouse packets

private:
    uint32_t m_answered;
    void* m_answer;
};

extern "C" char** environ;

// The pixel of a picture at (x, y) counted from its top-left corner
// (pictures keep their bottom row first).
inline uint32_t PicturePx(IImage* img, int32_t x, int32_t y)
{
    IMGBITS* b = img->ImgGetBits();
    return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
}

// How many pixels of the rectangle differ between two pictures.
inline int ChangedPixels(IImage* a, IImage* b, const RECT& r)
{
    int n = 0;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            n += PicturePx(a, x, y) != PicturePx(b, x, y);
    return n;
}

// Runs a program with its arguments (another X client such as xdotool, or
// import for a picture of the screen) and waits for it; false when it could
// not be started or failed.
inline bool RunXClient(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WinFixture : public ::testing::Test {
protected:
    static constexpr int32_t kX = 100;
    static constexpr int32_t kY = 100;
    static constexpr int32_t kW = 400;
    static constexpr int32_t kH = 300;

    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
        ASSERT_EQ(InitWinLib(0, nullptr, nullptr, 0, u"kvtest"), 0);
        ASSERT_NE(pgp[hWinMgr], nullptr);
        m_win = MakeWindow(WT_DOCUMENT, nullptr, kX, kY, kW, kH, true, false);
        ASSERT_NE(m_win, nullptr);
    }

    // The run ends with the doubles in their slots, as a program's services
    // are; those the end of the run did not release go after it.
    void TearDown() override
    {
        EndWinLib();
        for (size_t slot : m_doubles) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        InitGPPtrs();
    }

    // A probe filling the given part of the window (client pixels, right
    // and bottom inclusive as the window's layout gives them).
    Probe* AddProbe(float x1, float y1, float x2, float y2)
    {
        const CTRLLOC loc{0x12, x1, y1, x2, y2, 0};
        return new Probe(m_win, loc);
    }

    // Puts a double into a slot; released when the test ends.
    template <class T>
    T* Install(size_t slot, T* obj)
    {
        pgp[slot] = obj;
        m_doubles.push_back(slot);
        return obj;
    }

    // One host message to the window, as the loop hands it on.
    void Send(uint32_t message, uint64_t w, int64_t l)
    {
        const hk::HostMsg m{m_win->WinGetHwnd(), message, w, l, 0};
        RunWinLib(&m);
    }
    // Hands on every message waiting on the display, as the loop would.
    void Pump()
    {
        hk::HostMsg m{};
        while (hk::DisplayWait(&m, 0) == 1)
            RunWinLib(&m);
    }
    // Runs the loop as a program does (display, then queued messages) until
    // the condition holds or five seconds pass.
    template <class Cond>
    bool RunUntil(Cond cond)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            hk::DisplayIdle();
            Pump();
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
            if (cond())
                return true;
            usleep(10000);
        }
        return false;
    }
    // The window's picture, and the window laid out, painted and put on the
    // screen again.
    IImage* WinImage() { return static_cast<IImage*>(m_win->Msg(MSG_DrawGetImage, nullptr)); }
    void Repaint()
    {
        m_win->Msg(MSG_WinLayout, nullptr);
        m_win->Msg(MSG_WinPaintFrame, nullptr);
        m_win->Msg(MSG_WinUpdate, nullptr);
    }
    // Runs the loop for the time KV_DISPLAY_HOLD_MS names, if any, so that
    // keys can be typed into the window from outside and the screen looked
    // at.
    void Hold()
    {
        const char* hold = std::getenv("KV_DISPLAY_HOLD_MS");
        if (!hold)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(hold));
        constexpr uint32_t kWaitMs = 10;
        while (std::chrono::steady_clock::now() < end) {
            hk::HostMsg m{};
            if (hk::DisplayWait(&m, kWaitMs) == 1)
                RunWinLib(&m);
        }
    }
    // Runs the loop for a while, for what a real display does in its time.
    void Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        RunUntil([&] { return std::chrono::steady_clock::now() >= end; });
    }
    void Mouse(uint32_t message, uint64_t buttons, int32_t x, int32_t y)
    {
        Send(message, buttons, hk::HostPointParam(x, y));
    }

    IWindow* m_win = nullptr;
    std::vector<size_t> m_doubles;
};
