/*
 * Runs the entity's click events and builds the "Select action:" popup when a click has more than
 * one. Each handler first runs the events of its click type through RunClickEvents; the right
 * click then falls back to the document's popup menu, the double click to the container window. A
 * popup choice returns later through OnSelectorNotify, which runs the chosen event with the click
 * that KeepClick stored on the entity.
 */
#include "entity/CEntClicks.h"

#include <vector>

#include "drawkit/attributes/IAtrEvent.h"
#include "drawkit/entity/EntityServices.h"
#include "entity/CEntViewActions.h"

namespace {

// Turns a message's text answer into a string that can always be read; a null answer gives the
// fallback.
const char16_t* TextOr(void* r, const char16_t* fallback)
{
    const auto* t = static_cast<const char16_t*>(r);
    return t ? t : fallback;
}

} // namespace

void CEntClicks::KeepClick(const MOUSEPKT& pkt)
{
    // The packet is made on the first click that needs it and reused by later ones.
    if (!m_ent.m_popupClick)
        m_ent.m_popupClick = std::make_unique<MOUSEPKT>();
    *m_ent.m_popupClick = pkt;
}

bool CEntClicks::RunClickEvents(uint32_t type, MOUSEPKT* pkt)
{
    // With Shift held, no events run and nothing is kept, so the caller's fallback takes the
    // click.
    if (IMObject* winMgr = GPObj(hWinMgr); winMgr && MsgBool(winMgr->Msg(MSG_WinMgrIsShiftDown, nullptr)))
        return false;
    std::vector<IMObject*> events;
    // Each search starts after the event found last, so the loop ends at the first null. The click
    // is copied once per event found, so it is kept whenever any event exists.
    for (IMObject* e = nullptr;;) {
        MSGS_DbFindEvent m{type, static_cast<IDbObject*>(e)};
        e = static_cast<IMObject*>(m_ent.Msg(MSG_DbFindEvent, &m));
        if (!e)
            break;
        events.push_back(e);
        KeepClick(*pkt);
    }
    if (events.empty())
        return false;
    // A single event runs at once and its own answer decides; no popup opens.
    if (events.size() == 1)
        return MsgBool(events[0]->Msg(MSG_AtrPerform, pkt));
    // Two or more: the user chooses; the choice comes back as
    // MSG_CtlSelectorNotify and runs with the kept click. The popup's window
    // holds the popup while it is open, so the maker's reference goes.
    IControl* owner = dynamic_cast<IControl*>(pkt->control);
    // The popup opens at the click's position, under the control that took the click.
    ObjRef<IControl> popup(
        MakePopupSelR2(CDbEntity::kSelectActionId, static_cast<IMObject*>(&m_ent), owner, pkt->x, pkt->y));
    if (!popup)
        return false;
    // The first item is the title row; it carries no event.
    MSGS_CtlSelAddItem title{CDbEntity::kSelectActionTitle, u"", nullptr, nullptr};
    popup->Msg(MSG_CtlSelAddItem, &title);
    for (IMObject* e : events) {
        const char16_t* script = TextOr(e->Msg(MSG_AtrGetText, nullptr), u"");
        const char16_t* label = TextOr(e->Msg(MSG_AtrGetLabel, nullptr), u"");
        // The label names the item when it is not empty, otherwise the script text does. The event
        // goes in the last field, where OnSelectorNotify finds it as value2.
        MSGS_CtlSelAddItem item{*label ? label : script, script, nullptr, e};
        popup->Msg(MSG_CtlSelAddItem, &item);
    }
    popup->Msg(MSG_CtlShow, IM_RTN_TRUE);
    return true;
}

void* CEntClicks::OnLeftClick(MOUSEPKT* pkt)
{
    if (!pkt)
        return MRTNVAL(0);
    return MRTNVAL(RunClickEvents(EVT_LEFTCLICK, pkt) ? 1 : 0);
}

void* CEntClicks::OnDfltRightClick(MOUSEPKT* pkt)
{
    if (!pkt)
        return MRTNVAL(0);
    // A click with no control is placed on its window; with neither, nothing is shown.
    if (!pkt->control)
        pkt->control = pkt->window;
    if (!pkt->control)
        return MRTNVAL(0);
    if (RunClickEvents(EVT_RIGHTCLICK, pkt))
        return IM_RTN_TRUE;
    IMObject* doc = m_ent.Doc();
    // Without a document the menu set is 0.
    MSGS_WinMgrPopupMenu m{pkt->control, static_cast<IMObject*>(&m_ent), pkt->x, pkt->y,
                           doc ? MsgU32(doc->Msg(MSG_DocGetMenuSet, nullptr)) : 0u,
                           MsgU32(m_ent.Msg(MSG_EntKindCode, nullptr))};
    // The popup holds itself open; the reference the answer carries is let
    // go at once.
    if (IMObject* winMgr = GPObj(hWinMgr))
        if (auto* popup = static_cast<IMObject*>(winMgr->Msg(MSG_WinMgrPopupMenu, &m)))
            popup->Release();
    return IM_RTN_TRUE;
}

void* CEntClicks::OnDblClick(MOUSEPKT* pkt)
{
    if (!pkt)
        return MRTNVAL(0);
    if (RunClickEvents(EVT_DBLCLICK, pkt))
        return IM_RTN_TRUE;
    // Only an entity with contents opens a container window; otherwise the double click is not
    // handled.
    if (MsgBool(m_ent.Msg(MSG_DbAskHasContents, nullptr)))
        return CEntViewActions(m_ent).ShowContainer();
    return MRTNVAL(0);
}

void* CEntClicks::OnDblClickNoSLRqd(void* parm)
{
    if (MsgBool(m_ent.PerformFirstEvent(EVT_DBLCLICK, parm)))
        return IM_RTN_TRUE;
    // Unlike OnDblClick, the container opens without checking for contents.
    return CEntViewActions(m_ent).ShowContainer();
}

void* CEntClicks::OnSelectorNotify(const MSGS_CtlSelectorNotify* notice)
{
    // Only choices from this entity's action popup that carry an event are run.
    if (!notice || notice->id != CDbEntity::kSelectActionId || !notice->value2)
        return IM_RTN_NOTHING;
    // A choice that reaches an entity which built no popup runs with an
    // empty click, as a choice before any click would.
    MOUSEPKT none{};
    MOUSEPKT* click = m_ent.m_popupClick ? m_ent.m_popupClick.get() : &none;
    static_cast<IMObject*>(notice->value2)->Msg(MSG_AtrPerform, click);
    return IM_RTN_NOTHING;
}
