#pragma once
// The command manager as the program makes it (the command tests' fixture)
// with a command that asks for one request and keeps what comes back, the
// slots a canvas fills for a mouse event over the fixture document's view,
// and a grid for the view's overlay.

#include <cmath>
#include <string>
#include <vector>

#include "../cmd/CmdFixture.h"

// What a request handed its parent.
struct ReqOutcome {
    uint32_t msg = 0;
    GPOINT3D pt{};          // points and the modifier's point
    double number = 0.0;    // doubles
    uintptr_t word = 0;     // word-sized values
    GWIN3 win{};            // windows, a 2-D one with z 0
    std::u16string text;    // texts
};

struct AskLog {
    static AskLog& Get()
    {
        static AskLog log;
        return log;
    }
    std::u16string request = u"$REQPT2";
    int asks = 1;                       // how many requests the command makes in a row
    std::vector<ReqOutcome> outcomes;
    int restores = 0;
    int cursorDraws = 0;
};

// A command that runs AskLog's request, keeps its results, and asks again
// while it has asks left. A break or an abort ends it as CCmd does.
class AskCmd : public CCmd {
public:
    AskCmd() : CCmd(CMDTYPE_NORMAL) { fRepeatable = 0; }

    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        AskLog& log = AskLog::Get();
        switch (MSGID) {
        case MSG_CmdRestore:
            ++log.restores;
            return nullptr;
        case MSG_CmdDrawCsr: ++log.cursorDraws; return nullptr;
        case MSG_CmdText: {
            ReqOutcome o;
            o.msg = MSGID;
            o.text = MPPTR ? static_cast<const char16_t*>(MPPTR) : u"(null)";
            log.outcomes.push_back(o);
            return nullptr;
        }
        case MSG_CmdAbort:
        case MSG_CmdBreak:
            // Either ends the command, as CCmd would; recorded once.
            ReqOutcome o;
            o.msg = MSGID;
            log.outcomes.push_back(o);
            return OnCmdAbort();
        }
        if (MSGID >= MSG_CmdGPoint2 && MSGID <= MSG_CmdLastResult) {
            ReqOutcome o;
            o.msg = MSGID;
            switch (MSGID) {
            case MSG_CmdGPoint2: {
                const auto* p = static_cast<const GPOINT2D*>(MPPTR);
                o.pt = {p->x, p->y, 0};
                break;
            }
            case MSG_CmdGPoint3: o.pt = *static_cast<const GPOINT3D*>(MPPTR); break;
            case MSG_CmdGWin2: {
                const auto* w = static_cast<const GWIN2*>(MPPTR);
                o.win = {{w->xmin, w->ymin, 0}, {w->xmax, w->ymax, 0}};
                break;
            }
            case MSG_CmdGWin3: o.win = *static_cast<const GWIN3*>(MPPTR); break;
            case MSG_CmdDbl:
            case MSG_CmdDist:
            case MSG_CmdBrng:
            case MSG_CmdAWid: o.number = *static_cast<const double*>(MPPTR); break;
            default: o.word = reinterpret_cast<uintptr_t>(MPPTR); break;
            }
            log.outcomes.push_back(o);
            if (--asksLeft > 0)
                CmdMgrRunCmd(log.request.c_str());
            return nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    int asksLeft = 1;
};

inline IMObject* StartAsk()
{
    auto* cmd = new AskCmd();
    cmd->asksLeft = AskLog::Get().asks;
    CmdMgrRunCmd(AskLog::Get().request.c_str());
    return cmd;
}

// The overlay's grid: snaps to multiples of its spacing.
class GridDouble : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GridSnap2 && spacing > 0) {
            auto* p = static_cast<GPOINT2D*>(parm);
            p->x = std::round(p->x / spacing) * spacing;
            p->y = std::round(p->y / spacing) * spacing;
        } else if (id == MSG_GridSnap3 && spacing > 0) {
            auto* p = static_cast<GPOINT3D*>(parm);
            p->x = std::round(p->x / spacing) * spacing;
            p->y = std::round(p->y / spacing) * spacing;
            p->z = std::round(p->z / spacing) * spacing;
        }
        return MsgRecorder::Msg(id, parm);
    }
    double spacing = 0;
};

class RequestFixture : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        AskLog::Get() = AskLog{};
        mgr->CmdMgrRegister(u"ASK", &StartAsk);
        // The mouse is over the fixture document's view.
        pgp[hCsrDoc] = doc.get();
        pgp[hCurDoc] = doc.get();
        pgp[hOverGDraw] = doc->Engine();
        // The canvas under the mouse shows the document through its view.
        canvas.answers[MSG_CanvasGetView] = &view;
        view.answers[MSG_ViewGetGDraw] = doc->Engine();
    }
    void TearDown() override
    {
        for (size_t s : {hCsrOverlay, hCsrTracker, pCsrPt, hCmdDoc, hHitEnt, hCmdEnt})
            pgp[s] = nullptr;
        CmdFixture::TearDown();
    }

    // Starts the asking command with one request (or several in a row).
    void Ask(const char16_t* request, int times = 1)
    {
        AskLog::Get().request = request;
        AskLog::Get().asks = times;
        Type(u"ASK");
    }
    // A mouse event at a pixel of the view, with the cursor slots the
    // canvas would fill.
    void Mouse(int32_t code, int32_t x, int32_t y)
    {
        m_csr = doc->WorldAt(x, y);
        pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&m_csr);
        MOUSEPKT pkt{};
        pkt.code = code;
        pkt.x = x;
        pkt.y = y;
        pkt.control = &canvas;
        mgr->CmdMgrMouse(&pkt);
    }
    void Click(int32_t x, int32_t y)
    {
        Mouse(MC_MOVE, x, y);
        Mouse(MC_LDOWN, x, y);
    }
    std::vector<ReqOutcome>& Outcomes() { return AskLog::Get().outcomes; }
    // The request still waiting, or null.
    IMObject* Current() { return pgp[hCurCmd]; }
    bool AtRest() { return pgp[hCurCmd] == pgp[hBaseCmd]; }

    // The pixel of a world point in the fixture document's view.
    static int32_t PixelX(double x) { return int32_t(x * 2); }
    static int32_t PixelY(double y) { return int32_t((50 - y) * 2); }

    GridDouble grid;
    MsgRecorder view;
    GPOINT3D m_csr{};
};

// The same with the real script manager in place of the fixture's double,
// so that scripts type the answers.
class ScriptedRequestFixture : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
        pgp[hScriptMgr] = MakeScriptMgr();
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        pgp[hScriptMgr]->Release();
        pgp[hScriptMgr] = nullptr;
        pgp[hMsgQueue]->Release();
        pgp[hMsgQueue] = nullptr;
        RequestFixture::TearDown();
    }
    IScriptMgr* Scripts() { return GPObj<IScriptMgr>(hScriptMgr); }
    // Plays a script to its end, as the program's loop would.
    void Play(const char16_t* script)
    {
        Scripts()->ScriptRunText(script);
        GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
};
