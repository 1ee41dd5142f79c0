#pragma once
// The entity's answers to clicks: the events of the click's type run at once
// or through the "Select action:" popup, the right click falls back to the
// entity's popup menu and the double click to its container window.
// Made for one call on the stack; the click a popup needs later is kept by
// the entity that built the popup.

#include <cstdint>

#include "drawkit/entity/CDbEntity.h"

class CEntClicks {
public:
    explicit CEntClicks(CDbEntity& entity) : m_ent(entity) {}

    void* OnLeftClick(MOUSEPKT* pkt);
    void* OnDblClick(MOUSEPKT* pkt);
    void* OnDfltRightClick(MOUSEPKT* pkt);
    void* OnDblClickNoSLRqd(void* parm);
    void* OnSelectorNotify(const MSGS_CtlSelectorNotify* notice);

private:
    // The shared pattern of the three click handlers: the popup with the
    // events of one type. Answers whether an event ran or the popup opened.
    bool RunClickEvents(uint32_t type, MOUSEPKT* pkt);
    // Keeps the click for the choice the popup brings later.
    void KeepClick(const MOUSEPKT& pkt);

    CDbEntity& m_ent;
};
