#pragma once
// The menu manager: the 64 menu sets, each a text cut up in place and the
// array of MENUITEM records pointing into it, plus one word per set for
// callers. It never shows anything.

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "panekit/menu/IMenuMgr.h"

class CMenuMgr : public IMenuMgr {
public:
    CMenuMgr();
    ~CMenuMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnLoadFile(MSGP);
    void* OnParse(MSGP);
    void* OnLoadPath(MSGP);
    void* OnGetSet(MSGP);
    void* OnSetItemFlags(MSGP);
    void* OnSetUserWord(MSGP);
    void* OnGetUserWord(MSGP);
    void* OnAccelerator(MSGP);
    void* OnBuildMenu(MSGP);
    void* OnAddBarMenu(MSGP);
    void* OnInsertItem(MSGP);
    void* OnPackOnPack(MSGP);
    void* OnPackOnEntry(MSGP);

    bool Parse(const char16_t* text);
    void ClearSet(uint32_t set);
    // The set's records, or null for an empty set or a number out of range.
    IArray* Records(uint32_t set);
    // What one build keeps: the menus open on the way down, and how many
    // entries it has made.
    struct BuildState {
        std::vector<int32_t> open;
        uint32_t entries = 0;
    };
    bool Build(IMObject* receiver, uint32_t set, int32_t menu, int32_t level, BuildState& state);
    static bool ModifiersHeld(uint16_t flags);

    IStr* m_texts[kMenuSetCount] = {};
    IArray* m_records[kMenuSetCount] = {};
    uint32_t m_words[kMenuSetCount];
};
