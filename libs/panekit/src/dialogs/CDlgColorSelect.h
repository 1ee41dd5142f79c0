#pragma once
// The owner of the colour selection dialog: asks for one colour and reports
// it to the asker exactly once, a chosen colour or, when the dialog ends
// without one, none.

#include <cstdint>

#include "dialogs/ColorDlgParts.h"
#include "panekit/dialogs/ColorDlgs.h"

class CDlgColorSelect : public IDialog {
public:
    CDlgColorSelect(IMObject* asker, uint32_t color, void* data);

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnEnd();
    void* OnChildDone();
    void* OnGridPick(MSGP);
    void* OnSlider(MSGP);
    void* OnEnter(MSGP);
    void* OnButton(MSGP);
    void* OnOwnerDraw(MSGP);

private:
    void SetNotifyTargets(IMObject* target);
    void Show();
    // A channel changed by the user: the colour is built again and shown.
    void ChannelChanged(size_t channel, uint32_t value, bool checkAlpha);
    void Report();
    void RequestEnd();

    IMObject* m_dialog = nullptr;   // the window owns it
    IMObject* m_grid = nullptr;
    IMObject* m_edits[kChannels] = {};
    IMObject* m_sliders[kChannels] = {};
    IMObject* m_sample = nullptr;
    IMObject* m_transparentBtn = nullptr;
    IMObject* m_selectBtn = nullptr;
    IMObject* m_asker;              // not counted
    void* m_data;
    uint32_t m_color;
    ColorChannels m_ch;
    uint8_t m_transparent = 0;
    uint8_t m_chosen = 0;
};
