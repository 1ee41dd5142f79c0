#pragma once
// The view commands run through the command manager as the program makes it,
// on the fixture document's view (a real drawing engine over an off-screen
// image) shown by a canvas double that is the document manager's current
// canvas; the keys held are answered by the window-manager double.

#include <set>

#include "../requests/RequestFixture.h"

class ViewCmdFixture : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        view.hook = [this](uint32_t id, void* parm, void** r) {
            if (id != MSG_ViewGetExtents || !hasExtents)
                return false;
            *static_cast<GEXT3*>(parm) = extents;
            *r = IM_RTN_TRUE;
            return true;
        };
        canvas.answers[MSG_CtlGetRect] = &canvasRect;
        winMgr.hook = [this](uint32_t id, void* parm, void** r) {
            if (id == MSG_WinMgrIsKeyDown) {
                *r = MsgParmBool(held.count(MsgU32(parm)) != 0);
                return true;
            }
            if (id == MSG_WinMgrIsShiftDown) {
                *r = MsgParmBool(shift);
                return true;
            }
            return false;
        };
    }

    GVIEW& Rec() { return *doc->Engine()->GPGetView(); }
    MSGS_GPViewInfo Info()
    {
        MSGS_GPViewInfo info{};
        doc->Engine()->Msg(MSG_GPGetViewInfo, &info);
        return info;
    }
    // A mouse event straight to the running command.
    void ToCmd(int32_t code, int32_t x, int32_t y, IMObject* control = nullptr, int32_t wheel = 0)
    {
        MOUSEPKT pkt{};
        pkt.code = code;
        pkt.x = x;
        pkt.y = y;
        pkt.wheel = wheel;
        pkt.control = control ? control : &canvas;
        pgp[hCurCmd]->Msg(MSG_CmdMouse, &pkt);
    }
    std::u16string LastPrompt() { return prompt.prompts.empty() ? u"" : prompt.prompts.back(); }

    bool hasExtents = false;
    GEXT3 extents{};
    RECT canvasRect{0, 0, 200, 100};
    std::set<uint32_t> held;   // virtual keys down
    bool shift = false;
};
