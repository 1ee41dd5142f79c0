// The alert and ask boxes, as this program's own definitions: the pages'
// calls reach these in place of the real boxes, which need a display.

#include "PageFixture.h"

namespace {

// The ask box: keeps the texts given to its buttons.
class PageAskBox : public IDialog {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgAskSetup) {
            const auto* m = static_cast<const MSGS_DlgAskSetup*>(parm);
            PageBoxes().askButtons.push_back({m->item, m->text ? m->text : u""});
        }
        return nullptr;
    }
};

PageAskBox g_pageAskBox;

// The colour selection dialog: notes that its asker closed it.
class PageColorBox : public IDialog {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_CtlChildDlgDone)
            ++PageBoxes().colorClosed;
        return nullptr;
    }
};

PageColorBox g_pageColorBox;

} // namespace

PageBoxLog& PageBoxes()
{
    static PageBoxLog log;
    return log;
}

IDialog* MakeDlgAlert(const char16_t* title, const char16_t* text, IImage*)
{
    PageBoxes().alerts.push_back({title ? title : u"", text ? text : u"", nullptr});
    return nullptr;
}

IDialog* MakeDlgAsk(IMObject* asker, void*, const char16_t* title, const char16_t* question)
{
    PageBoxes().asks.push_back({title ? title : u"", question ? question : u"", asker});
    return &g_pageAskBox;
}

IDialog* MakeDlgColorSelect(IDocFile*, IMObject* asker, uint32_t, void* data)
{
    if (PageBoxes().colorFails)
        return nullptr;
    ++PageBoxes().colorDialogs;
    PageBoxes().colorAsker = asker;
    PageBoxes().colorData = data;
    return &g_pageColorBox;
}
