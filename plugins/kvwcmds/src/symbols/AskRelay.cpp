/*
 * Routes question answers by ticket. Ask opens the dialog with the relay as its asker and the
 * ticket as its data, and records the command only once a box exists. The relay's Msg looks the
 * ticket up, erases it and forwards the answer. Forget erases a ticket so that a later answer is
 * dropped.
 */
#include "symbols/AskRelay.h"

#include <unordered_map>

namespace {

std::unordered_map<uintptr_t, IMObject*>& Waiting()
{
    static std::unordered_map<uintptr_t, IMObject*> waiting;
    return waiting;
}

uintptr_t s_lastTicket = 0;

// The asker every relayed dialog reports to; it lives as long as the
// process and counts no references.
class CRelay final : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_DlgAskResult || !parm)
            return IM_RTN_NOTHING;
        auto* r = static_cast<MSGS_DlgAskResult*>(parm);
        const auto ticket = reinterpret_cast<uintptr_t>(r->data);
        auto it = Waiting().find(ticket);
        if (it == Waiting().end())
            return IM_RTN_NOTHING;
        IMObject* command = it->second;
        // One answer a question.
        Waiting().erase(it);
        return command->Msg(MSG_DlgAskResult, parm);
    }
    void Release() override {}
    void AddRef() override {}
};

CRelay s_relay;

} // namespace

uintptr_t CAskRelay::Ask(IMObject* command, const char16_t* title, const char16_t* question, IDialog** dialog)
{
    // Pre-incrementing makes the first ticket 1, so 0 stays free to mean that none was opened,
    // which Forget ignores.
    const uintptr_t ticket = ++s_lastTicket;
    IDialog* box = MakeDlgAsk(&s_relay, MsgParm(ticket), title, question);
    if (dialog)
        *dialog = box;
    if (!box)
        return 0;
    Waiting()[ticket] = command;
    return ticket;
}

void CAskRelay::Forget(uintptr_t ticket)
{
    if (ticket)
        Waiting().erase(ticket);
}
