#pragma once
// The splitter page (see panekit/controls/ISplitterPage.h). Its sections
// are records in an array, top to bottom; each names its editor and the
// divider bar above it, both children of the page, and its weight: its
// share of the height left after the dividers.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/ISplitterPage.h"

class CSplitterPSPage : public ISplitterPage {
public:
    CSplitterPSPage(IPSheetCtl* sheet, const char16_t* title, IMObject* owner, IPSPage* parentPage);
    ~CSplitterPSPage() override;

    void* Msg(MSGDISPATCH) override;
    bool Valid() const { return m_sections && m_title && m_path; }
    // Adds the editor as a section at position p (from 0) with the weight.
    bool AddSection(IControl* editor, int32_t p, double weight);

    static constexpr int32_t kDividerHeight = 4;
    // A section shorter than twice this (integer halves) is too small to
    // split, and a drag may not leave one that small.
    static constexpr int32_t kMinHalfHeight = 22;

private:
    // The tree keeps the one reference of each editor and divider; a record
    // only names them.
    struct Section {
        IControl* editor;
        IControl* divider;
        double weight;
        int32_t scratch[2];
    };

    void* OnActivate(MSGP);
    void* OnSetPath(MSGP);
    void* OnSetTooltip(MSGP);
    void* OnSetItemText(MSGP);
    void* OnShowSelf();
    void* OnFirstAction(const char16_t* action);
    void* OnSplit(MSGP);
    void* OnMaximize(MSGP);
    void* OnShareEvenly();
    void* OnClose(MSGP);
    void* OnNextSection(MSGP);
    void* OnLayout(MSGP);
    void* OnPageDraw();
    void* OnDividerDrag(MSGP);

    int32_t Count();
    Section* At(int32_t i);
    // The section of a number counted from 1, or null.
    Section* Numbered(int32_t section);
    void Renumber();
    int32_t FreeHeight();
    static int32_t HeightOf(IControl* c);
    // A new layout over the child area and a redraw by the parent.
    void Relayout();

    IPSheetCtl* m_sheet;
    IArray* m_sections = nullptr;
    [[maybe_unused]] IMObject* m_owner;   // the page's owner, kept as given
    MSGS_PSPageName m_record{};
    IStr* m_title = nullptr;
    IStr* m_path = nullptr;
    bool m_firstActivation = true;
    IStr* m_tooltipText = nullptr;
};
