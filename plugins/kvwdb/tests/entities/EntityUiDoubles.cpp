// The entity tests' ask box and tooltip makers (see EntityUiDoubles.h).
#include "EntityUiDoubles.h"

namespace {

// The ask box: takes its button texts and nothing else.
class EntityAskBoxDouble : public IDialog {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

EntityAskBoxDouble g_entityAskBox;

} // namespace

EntityUiLog& EntityUi()
{
    static EntityUiLog log;
    return log;
}

IDialog* MakeDlgAsk(IMObject* asker, void*, const char16_t* title, const char16_t* question)
{
    if (!EntityUi().askBoxes)
        return nullptr;
    EntityUi().asks.push_back({asker, title ? title : u"", question ? question : u""});
    return &g_entityAskBox;
}

IControl* MakeTooltip(IControl* owner, int32_t x, int32_t y, const char16_t* text)
{
    EntityUi().tips.push_back({owner, x, y, text ? text : u""});
    return nullptr;
}
