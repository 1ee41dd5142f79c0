#pragma once
// The owner of the palette editor: one window at most, which shows one
// page of colours, chosen by the drawing document picked in its list, and
// writes every change of the edited entry into that document's colour
// table at once.

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/ColorDlgParts.h"
#include "panekit/dialogs/ColorDlgs.h"

class CDlgEditPalColor : public IDialog {
public:
    CDlgEditPalColor();
    ~CDlgEditPalColor() override;

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnEnd();
    void* OnDocChosen(MSGP);
    void* OnGridPick(MSGP);
    void* OnSlider(MSGP);
    void* OnEnter(MSGP);
    void* OnButton(MSGP);
    void* OnOwnerDraw(MSGP);

    // The open palette editor owner, or null.
    static CDlgEditPalColor* Open();

private:
    void SetNotifyTargets(IMObject* target);
    void UseDocument(IMObject* doc);
    void FillDocList();
    bool IsListed(IMObject* doc) const;
    void Show();
    void Redraw();
    void Write();
    // A channel changed by the user: the colour is built again and written.
    void ChannelChanged(size_t channel, uint32_t value, bool checkAlpha);
    uint32_t* PageTable() const;

    IMObject* m_dialog = nullptr;   // the window owns it
    IMObject* m_combo = nullptr;
    IMObject* m_grid = nullptr;
    IMObject* m_indexEdit = nullptr;
    IMObject* m_sample = nullptr;
    IMObject* m_sliders[kChannels] = {};
    IMObject* m_edits[kChannels] = {};
    IMObject* m_undefinedBtn = nullptr;
    IMObject* m_transparentBtn = nullptr;
    IMObject* m_doc = nullptr;      // not counted: the document list holds it
    std::u16string m_name;
    // The documents of the list, in its order: an item's data is its place
    // here plus one.
    std::vector<IMObject*> m_docs;
    uint32_t m_pageRef;
    uint32_t m_entry;
    uint32_t m_color;
    ColorChannels m_ch;
    uint8_t m_transparent = 0;
};
