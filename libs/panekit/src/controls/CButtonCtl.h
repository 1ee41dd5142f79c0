#pragma once
// The self-painted button: one class for the seven button styles, drawn with
// the renderer in the bevel look. It can show a second caption while its
// state is set, a picture, a default outline, and lets its owner paint over
// its face.

#include <cstdint>
#include <string>

#include "panekit/controls/IButtonCtl.h"
#include "panekit/window/IWinMgr.h"

class CButtonCtl : public IButtonCtl {
public:
    CButtonCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, BUTTONTYPE type, int32_t value);

    void* Msg(MSGDISPATCH) override;

    void* OnBtnMouse(MSGP);
    void* OnBtnKey();
    void* OnBtnDraw();
    void* OnSetText(MSGP);
    void* OnSetText2(MSGP);
    void* OnSetImage(MSGP);
    void* OnSetState(MSGP);
    void* OnBindVar(MSGP);
    void* OnBtnSetDefault(MSGP);

    // Frame styles of the renderer's bevel frames.
    static constexpr int32_t kFrameUp = 4;
    static constexpr int32_t kFrameDown = 5;
    static constexpr int32_t kFrameFlat = 1;
    // The check or radio mark: a 16-pixel square 2 pixels in from the left.
    static constexpr int32_t kMarkSize = 16;
    static constexpr int32_t kMarkInset = 2;
    static constexpr int32_t kMarkTextX = 20;
    static constexpr uint32_t kDefaultOutline = 0x43;

private:
    void OnLeftDown(const MOUSEPKT& p);
    void OnLeftUp();
    void Draw();
    void Notify(uint32_t state);
    bool IsMarked() const { return m_type == BT_CHECKBOX || m_type == BT_RADIOBTN; }

    IImage* m_image = nullptr;    // not owned
    int32_t* m_var = nullptr;     // the owner's; outlives the binding
    int32_t m_value = 0;
    uint8_t m_state = 0;
    uint8_t m_btnDefault = 0;     // default outline and key click
    uint8_t m_pressed = 0;
    uint8_t m_takesFocus = 0;
    BUTTONTYPE m_type = BT_PLAIN;
    std::u16string m_caption;
    std::u16string m_caption2;
    RECT m_markBox{};
};

// The caption as a button keeps it: a copy, cut to the longest a button
// holds; null empties it.
std::u16string BtnCaption(const char16_t* text);
