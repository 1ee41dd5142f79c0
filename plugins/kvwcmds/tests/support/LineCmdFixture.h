#pragma once
// The line commands as a user drives them: the plug-in object made as the
// library makes it (so LINE, LINE2 and LINE3 are registered with the real
// command manager), the plug-in's texts loaded under the plug-in number the
// plug-in manager hands out, the real object tree with its master list, so
// UNDO works as in the program, the real metadata manager, and a drawing
// document double whose view draws into an off-screen image.

#include "../../../../libs/drawkit/tests/cmd/CmdFixture.h"

#include <fstream>
#include <sstream>

#include "LineDoubles.h"
#include "base/KvwCmdsText.h"
#include "plugin/CKvwCmds.h"

constexpr uintptr_t kTestPluginNumber = 17;

class LineCmdFixture : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        // The real master list and the root lists replace the double.
        pgp[hDbMasterList] = nullptr;
        ml = DbInitMasterList();
        ASSERT_NE(ml, nullptr);
        pgp[hMetadata] = MakeMetadata();
        // The plug-in manager hands out the plug-in's number; it is asked as
        // the plug-in manager, so the double is one.
        plugins.answers[MSG_XPSlot] = MsgParm(kTestPluginNumber);
        pgp[hXPMgr] = &plugins;
        LoadPluginTexts();
        plugin = new CKvwCmds(nullptr);
        mgr->CmdMgrRegister(u"$REQPT2", &StartPoint2RequestDouble);
        mgr->CmdMgrRegister(u"$REQPT3", &StartPoint3RequestDouble);
        drawing = new LineDocDouble(pgp[hDocList], 200, 100);
        canvas.answers[MSG_CtlGetDoc] = drawing;
        pgp[hCsrDoc] = drawing;
    }
    void TearDown() override
    {
        // The commands end first, then the tree goes (the document with its
        // objects, the plug-in object) while the services still exist.
        if (mgr)
            mgr->CmdMgrAbortAll();
        if (ml)
            ml->Release();
        ml = nullptr;
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        CmdFixture::TearDown();
    }

    void LoadPluginTexts()
    {
        const char* src = std::getenv("KV_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        std::ifstream in(std::string(src) + "/rsc/xp/kvwcmds.rsc");
        ASSERT_TRUE(in.good());
        std::stringstream all;
        all << in.rdbuf();
        ASSERT_TRUE(GPObj<IRscMgr>(hRscMgr)->RscLoadMem(all.str().c_str()));
    }

    PointRequestDouble* Request() { return dynamic_cast<PointRequestDouble*>(pgp[hCurCmd]); }
    // A click at a world point: the running point request ends with it.
    void Click(double x, double y, double z = 0)
    {
        PointRequestDouble* r = Request();
        ASSERT_NE(r, nullptr) << "no point request is waiting";
        r->Give({x, y, z});
    }
    // A number typed at the point prompt (a distance, for a distance
    // request that asks through it).
    void TypeNumber(double value)
    {
        PointRequestDouble* r = Request();
        ASSERT_NE(r, nullptr) << "no point request is waiting";
        r->GiveNumber(value);
    }
    // The mouse moved over the view to a world point.
    void Move(double x, double y, double z = 0)
    {
        GPOINT3D at{x, y, z};
        MSGS_CmdDrawCsr m{drawing, drawing->engine.Get(), &at};
        if (IMObject* cur = pgp[hCurCmd])
            cur->Msg(MSG_CmdDrawCsr, &m);
    }
    void Enter() { mgr->CmdMgrKey(13); }
    void Esc() { mgr->CmdMgrKey(27); }
    uint32_t OpNow() { return MsgU32(ml->Msg(MSG_DbMLOpNow, nullptr)); }
    bool LineCommandRuns()
    {
        IMObject* cur = pgp[hCurCmd];
        IMObject* parent = cur ? static_cast<IMObject*>(cur->Msg(MSG_CmdGetParent, nullptr)) : nullptr;
        return parent && parent != pgp[hBaseCmd];
    }
    // Whether the pixel under a world point was drawn on.
    uint32_t PixelAt(double x, double y)
    {
        int32_t dx = 0, dy = 0;
        drawing->ToDevice({x, y, 0}, &dx, &dy);
        return drawing->Pixel(dx, dy);
    }
    // Ink within a pixel of the point: device rounding may put a thin line
    // on either neighbour of the pixel the point maps to.
    bool Inked(double x, double y)
    {
        int32_t dx = 0, dy = 0;
        drawing->ToDevice({x, y, 0}, &dx, &dy);
        for (int32_t j = dy - 1; j <= dy + 1; ++j)
            for (int32_t i = dx - 1; i <= dx + 1; ++i)
                if (drawing->Inside(i, j) && drawing->Pixel(i, j) != drawing->background)
                    return true;
        return false;
    }

    MsgRecorderOf<IXPMgr> plugins;
    IDbMasterList* ml = nullptr;
    CKvwCmds* plugin = nullptr;
    LineDocDouble* drawing = nullptr;
};
