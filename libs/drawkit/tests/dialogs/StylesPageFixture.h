#pragma once
// What the "Line Styles" and "Fill Styles" page tests share over their
// table doubles: the page made in a real property sheet and shown, its
// thumbnail strip and the strip's selection, a style's menu answered with
// the choice the popup reports, and the table's names in order.

#include <string>
#include <vector>

template <class Base>
class StylesPageFixture : public Base {
protected:
    // The page `make` builds over `doc` in a new sheet, shown; `stripId`
    // is its thumbnail strip's id.
    void OpenPage(IPSPage* (*make)(IDocFile*, IPSheetCtl*), IDocFile* doc, uint32_t stripId)
    {
        sheet = this->Sheet();
        ASSERT_NE(sheet, nullptr);
        page = make(doc, sheet);
        ASSERT_NE(page, nullptr);
        sheet->PSShowFirstPage();
        thumbs = static_cast<IMObject*>(page->Msg(MSG_DbFindChildId, MsgParm(stripId)));
        ASSERT_NE(thumbs, nullptr);
    }
    IMObject* Sel() { return static_cast<IMObject*>(thumbs->Msg(MSG_GCtlGetSel, nullptr)); }
    // The right press on a style opens its menu; the choice (0 dismissed)
    // comes back from the popup as it reports one.
    template <class Style>
    void Menu(Style* style, int32_t choice)
    {
        MOUSEPKT press{MC_RDOWN, 30, 40, 0, nullptr, nullptr, 0, 0, 0};
        MSGS_GCtlItemMenu m{style, &press};
        page->Msg(MSG_GCtlItemMenu, &m);
        auto* popup = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetPopup, nullptr));
        ASSERT_NE(popup, nullptr);
        popup->Msg(MSG_CtlMenuClose, nullptr);
        MSGS_CtlSelectorNotify n{choice, style, nullptr, 999};
        page->Msg(MSG_CtlSelectorNotify, &n);
    }
    template <class Styles>
    static std::vector<std::u16string> NamesOf(const Styles& styles)
    {
        std::vector<std::u16string> out;
        for (const auto* s : styles)
            out.push_back(s->Name());
        return out;
    }

    IPSheetCtl* sheet = nullptr;
    IPSPage* page = nullptr;
    IMObject* thumbs = nullptr;
};
