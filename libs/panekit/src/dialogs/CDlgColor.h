#pragma once
// The owner of the colour tool dialog: one window at most, which shows and
// sets the colour of one selector (line, fill, text or background) and
// tells the current command about every colour the user sets.

#include <cstdint>

#include "dialogs/ColorDlgParts.h"
#include "panekit/dialogs/ColorDlgs.h"

class CDlgColor : public IDialog {
public:
    CDlgColor();
    ~CDlgColor() override;

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnEnd(MSGP);
    void* OnSetColor(MSGP);
    void* OnPassColors();
    void* OnSetKind(MSGP);
    void* OnGridPick(MSGP);
    void* OnSlider(MSGP, bool tracking);
    void* OnEnter(MSGP);
    void* OnButton(MSGP);
    void* OnOwnerDraw(MSGP);

    // The open tool dialog owner, or null.
    static CDlgColor* Open();

private:
    void FindControls();
    // Every control the owner listens to hears target as its notify target.
    void SetNotifyTargets(IMObject* target);
    void AskCommand();
    void Show();
    void TellCommand();
    void MarkChanged();
    // The current colour after the user changed it: the match flag maps it
    // to the nearest palette colour.
    uint32_t Matched(uint32_t color);
    uint32_t& Current() { return m_colors[m_selector]; }

    IMObject* m_dialog = nullptr;   // the window owns it
    IMObject* m_grid = nullptr;
    IMObject* m_edits[kChannels] = {};
    IMObject* m_hexEdit = nullptr;
    IMObject* m_sample = nullptr;
    IMObject* m_sliders[kChannels] = {};
    IMObject* m_transparentBtn = nullptr;
    IMObject* m_matchBox = nullptr;
    IMObject* m_radios[4] = {};
    uint32_t m_colors[kColorSelectors] = {};
    int32_t m_selector = COLORSEL_LINE;   // bound to the radio buttons
    ColorChannels m_ch;
    uint32_t m_page = 0;
    int32_t m_match = 0;                  // bound to the check box
    uint8_t m_transparent = 0;
    uint8_t m_modal = 0;
};
