// The boxes and dialogs an event opens, as the test program's own
// definitions: the library's calls reach these in place of the real ones,
// which need a display and their layouts.

#include "EventFixture.h"

namespace {

// The ask box: keeps the texts of its two buttons in the newest ask.
class AskBoxDouble : public IDialog {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_DlgAskSetup || EventUi().asks.empty())
            return nullptr;
        const auto* m = static_cast<const MSGS_DlgAskSetup*>(parm);
        EventUiLog::Ask& ask = EventUi().asks.back();
        if (m->item == DLGASKITEM_BUTTON130)
            ask.allow = m->text ? m->text : u"";
        else if (m->item == DLGASKITEM_BUTTON120)
            ask.cancel = m->text ? m->text : u"";
        return nullptr;
    }
};

AskBoxDouble g_askBox;

} // namespace

EventUiLog& EventUi()
{
    static EventUiLog log;
    return log;
}

IDialog* MakeDlgAsk(IMObject* asker, void*, const char16_t* title, const char16_t* question)
{
    if (EventUi().askBoxFails)
        return nullptr;
    EventUi().asks.push_back({asker, title ? title : u"", question ? question : u"", u"", u""});
    return &g_askBox;
}

IControl* MakeTooltip(IControl* owner, int32_t x, int32_t y, const char16_t* text)
{
    EventUi().tips.push_back({owner, x, y, text ? text : u""});
    return nullptr;
}

IDlgCtl* MakeDlgTextEdit(IStr*, IMObject* object, uint32_t)
{
    EventUi().textEdits.push_back(object);
    return nullptr;
}

IMObject* AtrEditDialogDouble(IMObject* owner, IMObject*)
{
    EventUi().atrEdits.push_back(owner);
    return nullptr;
}
