#pragma once
// The popups on the headless display: a document window with an owner
// control whose renderer measures every text at 7 pixels a unit and 10
// high, a menu manager double answering a set built by the test, and a
// script target that records what it is offered.

#include <memory>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/menu/IPopupMenu.h"
#include "panekit/render/IDraw.h"
#include "panekit/session/ISessionMgr.h"

// Every unit 7 pixels wide, every text 10 high.
class MeasureDraw : public IDraw {
public:
    static constexpr int32_t kUnit = 7;
    static constexpr int32_t kHeight = 10;
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawTextSize) {
            auto* m = static_cast<MSGS_DrawTextSize*>(parm);
            *m->out = SIZE{int32_t(std::char_traits<char16_t>::length(m->text)) * kUnit, kHeight};
            return reinterpret_cast<void*>(1);
        }
        return nullptr;
    }
};

// The control that opens the popups; it measures with the double and keeps
// the menu protocol messages it gets.
class MenuOwner : public CControl {
public:
    MenuOwner(IMObject* parent, IDraw* d) : CControl(parent, 0), m_measure(d)
    {
        const CTRLLOC loc{CTRLLOC_WINDOW, 0, 0, 1, 1, 0};
        Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&loc));
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_CtlGetDraw: return m_measure;
        case MSG_CtlGetDoc: return doc;
        case MSG_CtlMenuCancel:
        case MSG_CtlMenuEnd:
        case MSG_CtlMenuChildCancel:
        case MSG_CtlMenuClose:
        case MSG_DocMenuChosen:
            heard.push_back(id);
            parms.push_back(parm);
            return nullptr;
        case MSG_CtlMenuSetOpen: open = static_cast<IMObject*>(parm); return nullptr;
        }
        return CControl::Msg(id, parm);
    }
    size_t Heard(uint32_t id) const
    {
        size_t n = 0;
        for (uint32_t i : heard)
            n += i == id;
        return n;
    }
    std::vector<uint32_t> heard;
    std::vector<void*> parms;
    IMObject* open = nullptr;
    IMObject* doc = nullptr;

private:
    IDraw* m_measure;
};

// Answers MSG_MenuMgrGetSet for one set number.
class MenuSetDouble : public IMenuMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MenuMgrGetSet && MsgU32(parm) == set && !records.empty())
            return records.data();
        return nullptr;
    }
    uint32_t set = 5;
    std::vector<MENUITEM> records;
};

// Offered every chosen command first; takes them all.
class ScriptTarget : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ScriptRunText) {
            commands.emplace_back(static_cast<const char16_t*>(parm));
            return reinterpret_cast<void*>(1);
        }
        if (id == MSG_ScriptEndStmt)
            ++ends;
        if (id == MSG_EntIsFactory)
            return reinterpret_cast<void*>(uintptr_t(factory));
        return nullptr;
    }
    std::vector<std::u16string> commands;
    int ends = 0;
    bool factory = false;
};

class PopupFixture : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        owner = new MenuOwner(m_win, &measure);
        m_win->WinRebuild();
        if (pgp[hMenuMgr])
            pgp[hMenuMgr]->Release();
        pgp[hMenuMgr] = nullptr;
        menus = Install(hMenuMgr, new MenuSetDouble());
        // The right-button setting and the animations stay as the test sets
        // them.
        session = static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr));
        session->canAnimate = 0;
    }

    // A command entry of menu m; labels and commands live in the fixture.
    void Entry(int32_t m, int32_t item, int32_t id, const char16_t* label, const char16_t* accel = nullptr,
               const char16_t* command = u"")
    {
        MENUITEM e{};
        e.menu = m;
        e.item = item;
        e.id = id;
        e.label = label ? Keep(label) : nullptr;
        e.accelText = accel ? Keep(accel) : nullptr;
        e.command = Keep(command);
        menus->records.push_back(e);
    }
    void Separator(int32_t m) { Entry(m, 0, 0, nullptr); }
    void EndSet() { menus->records.push_back(MENUITEM{}); }
    char16_t* Keep(const char16_t* s)
    {
        m_texts.push_back(std::make_unique<std::u16string>(s));
        return m_texts.back()->data();
    }

    // The popup's window rectangle {x, y, width, height} on the screen.
    std::vector<int32_t> WindowRect(IControl* popup)
    {
        int32_t r[4] = {};
        if (IWindow* w = popup->CtlWindow())
            w->WinGetRect(r);
        return {r[0], r[1], r[2], r[3]};
    }
    tagPOINT OwnerToScreen(int32_t x, int32_t y)
    {
        tagPOINT pt{x, y};
        MSGS_WinMgrMapPoint m{owner, &pt};
        pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &m);
        return pt;
    }
    // A mouse packet straight to the popup, in its own window's pixels.
    void Mouse(IControl* popup, int32_t code, int32_t x, int32_t y)
    {
        MOUSEPKT p{};
        p.code = code;
        p.x = x;
        p.y = y;
        p.control = popup;
        p.window = popup->CtlWindow();
        tagPOINT pt{x, y};
        if (p.window) {
            MSGS_WinMgrMapPoint m{popup, &pt};
            pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &m);
        }
        p.sx = pt.x;
        p.sy = pt.y;
        popup->Msg(MSG_CtlMouse, &p);
    }
    bool IsOpen(IControl* popup) { return !popup->Msg(MSG_CtlAskClosing, nullptr); }

    MeasureDraw measure;
    MenuOwner* owner = nullptr;
    MenuSetDouble* menus = nullptr;
    SESSIONDATA* session = nullptr;
    std::vector<std::unique_ptr<std::u16string>> m_texts;
};
