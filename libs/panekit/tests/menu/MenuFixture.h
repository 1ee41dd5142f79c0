#pragma once
// The core objects with packs and resources, a menu manager of its own, and
// doubles for the window manager's modifier keys and the script manager.

#include <string>
#include <vector>

#include "../PackRscFixture.h"

// Answers which modifier keys are held.
struct ModifierDouble : IMObject {
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_WinMgrIsShiftDown: return MsgParmBool(shift);
        case MSG_WinMgrIsCtrlDown: return MsgParmBool(ctrl);
        case MSG_WinMgrIsAltDown: return MsgParmBool(alt);
        }
        return nullptr;
    }
    bool shift = false, ctrl = false, alt = false;
};

// Keeps every script text it is asked to run.
struct ScriptDouble : IMObject {
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ScriptRunText)
            run.emplace_back(static_cast<const char16_t*>(parm));
        return nullptr;
    }
    std::vector<std::u16string> run;
};

class MenuFixture : public PackRscFixture {
protected:
    void SetUp() override
    {
        PackRscFixture::SetUp();
        m_menus = MakeMenuMgr();
        ASSERT_NE(m_menus, nullptr);
    }
    void TearDown() override
    {
        if (m_menus)
            m_menus->Release();
        for (size_t slot : {hWinMgr, hScriptMgr}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        PackRscFixture::TearDown();
    }

    // The records a reader sees: from the first up to the terminator.
    std::vector<MENUITEM*> Rows(uint32_t set)
    {
        std::vector<MENUITEM*> rows;
        for (MENUITEM* r = m_menus->MenuMgrGetSet(set); r && r->menu != 0; ++r)
            rows.push_back(r);
        return rows;
    }
    std::vector<MENUITEM*> Menu(uint32_t set, int32_t menu)
    {
        std::vector<MENUITEM*> rows;
        for (MENUITEM* r : Rows(set))
            if (r->menu == menu)
                rows.push_back(r);
        return rows;
    }
    static std::u16string Text(const char16_t* s) { return s ? s : u"<null>"; }

    IMenuMgr* m_menus = nullptr;
};
