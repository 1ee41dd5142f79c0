// The HTML and URL message boxes: nothing opens without the outside web
// component, and with a stand-in for it the box's web control gets the
// address or the text, and nothing for an empty text.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"
#include "panekit/dialogs/HtmlBoxes.h"

namespace {

// Stands in for the outside web control: keeps what it is asked to show.
class WebDouble : public CControl {
public:
    WebDouble(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CControl(parent, id) { m_loc = loc; }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_WebNavigate || id == MSG_WebSetHTML) {
            shown.push_back({id, static_cast<const char16_t*>(parm)});
            return nullptr;
        }
        return CControl::Msg(id, parm);
    }
    struct Shown {
        uint32_t id;
        std::u16string text;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
};

// WEBCTL id, location, text: the fields of the box's layout line.
IMObject* MakeWebDouble(const char16_t** cursor, IMObject** parentTop)
{
    const char16_t* c = *cursor;
    int32_t id = 0;
    CTRLLOC loc{};
    std::u16string text;
    if (!parentTop || !*parentTop || !TplInt(&c, &id) || !TplLoc(&c, &loc) || !TplString(&c, &text))
        return nullptr;
    *cursor = c;
    return new WebDouble(*parentTop, uint32_t(id), loc);
}

// The web service object of slot 45; the boxes only look for it.
class WebService : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

} // namespace

class HtmlBoxes : public WinFixture {
protected:
    void AddWebComponent()
    {
        Install(hWebSvc, new WebService());
        GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(0, u"WEBCTL", MakeWebDouble);
    }
    // Ends the box as its close box would and runs the queue.
    void End(IDialog* box)
    {
        box->DlgGetCtl()->Msg(MSG_CtlReqDlgEnd, nullptr);
        GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
};

TEST_F(HtmlBoxes, WithoutTheWebComponentNeitherBoxOpens)
{
    void* top = KvWinMgr()->Msg(MSG_WinMgrGetTopWindow, nullptr);
    EXPECT_EQ(MakeDlgURLMsg(u"News", u"https://example.org/news"), nullptr);
    EXPECT_EQ(MakeDlgHTMLMsg(u"News", u"<b>hello</b>"), nullptr);
    EXPECT_EQ(KvWinMgr()->Msg(MSG_WinMgrGetTopWindow, nullptr), top);
}

TEST_F(HtmlBoxes, TheWebControlGetsTheAddressOrTheTextAndNothingForAnEmptyText)
{
    AddWebComponent();
    const struct {
        bool url;
        const char16_t* text;
        std::vector<WebDouble::Shown> shown;
    } cases[] = {
        {true, u"https://example.org/news", {{MSG_WebNavigate, u"https://example.org/news"}}},
        {false, u"<p>Saved &amp; sent</p>", {{MSG_WebSetHTML, u"<p>Saved &amp; sent</p>"}}},
        {false, u"", {}},
        {true, u"", {}},
        {false, nullptr, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        IDialog* box = c.url ? MakeDlgURLMsg(u"News", c.text) : MakeDlgHTMLMsg(u"News", c.text);
        ASSERT_NE(box, nullptr);
        IDlgCtl* dlg = box->DlgGetCtl();
        ASSERT_NE(dlg, nullptr);
        auto* web = dynamic_cast<WebDouble*>(static_cast<IMObject*>(dlg->DbFindChildId(kHtmlBoxWebCtl)));
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->shown, c.shown);
        End(box);
    }
}
