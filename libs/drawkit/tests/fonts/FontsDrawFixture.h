#pragma once
// The fonts fixture with what drawing text needs besides the fonts: the
// shared curve object and a session record whose switches a test sets.

#include "../support/SessionDouble.h"
#include "FontsFixture.h"

class FontsDrawFixture : public FontsFixture {
protected:
    void SetUp() override
    {
        FontsFixture::SetUp();
        pgp[hGCurve] = MakeGCurve();
        pgp[hSessionMgr] = &session;
    }
    void TearDown() override
    {
        pgp[hSessionMgr] = nullptr;
        if (pgp[hGCurve])
            pgp[hGCurve]->Release();
        pgp[hGCurve] = nullptr;
        FontsFixture::TearDown();
    }

    SessionDouble session;
};
