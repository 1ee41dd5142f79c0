#pragma once
// A fixture that also talks to the X server the tests draw on, as another
// client does, for tests that look at windows as the server has them; the
// test is skipped without a server. Include it after the test framework and
// the framework's own headers: Xlib's macros (None, Status, ...) would clash
// with them.

#include <gtest/gtest.h>
#include <X11/Xlib.h>

template <class Base>
class OnXServer : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        x = XOpenDisplay(nullptr);
        if (!x)
            GTEST_SKIP() << "no X display";
    }
    void TearDown() override
    {
        if (x)
            XCloseDisplay(x);
        Base::TearDown();
    }
    Display* x = nullptr;
};
