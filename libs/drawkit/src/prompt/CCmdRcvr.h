#pragma once
// The prompt box behind MakeCmdRcvr: a control without a parent that puts
// itself into a window of the prompt kind while it is shown.

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/controls/CControl.h"

class IWindow;
struct MSGS_CmdMgrPromptAt;

// Visible outside the library only so that tests can read the line it shows.
class KV_EXPORT CCmdRcvr : public CControl {
public:
    CCmdRcvr();
    ~CCmdRcvr() override;

    bool IsUsable() const { return m_coords && m_display && m_message; }
    void* Msg(MSGDISPATCH) override;

    // The line the box draws: the message or the prompt, then the typed
    // line or else the coordinates.
    const char16_t* DisplayText();

    static constexpr int32_t kWidth = 360;
    static constexpr int32_t kHeight = 20;
    static constexpr uint32_t kHideTimer = 4;
    static constexpr uint32_t kHideMs = 5000;

private:
    void* OnPrompt(MSGP);
    void* OnEcho(MSGP);
    void* OnShowMsg(MSGP);
    void* OnClearMsg(bool hide);
    void* OnShowProgress(MSGP);
    void* OnPromptAt(MSGP);
    void* OnShowPt2(MSGP);
    void* OnShowPt3(MSGP);
    void* OnSetLastPt(MSGP);
    void* OnPromptOn();
    void* OnPromptOff();
    void* OnMovePrompt(MSGP);
    void* OnClearLine();
    void* OnTimeTick();

    void Show();
    void Hide();
    void Paint();
    void ShowOrRedraw();
    void MoveTo(const MSGS_CmdMgrPromptAt* at);
    void ClearEchoAndMessage();
    // The tracking mode of the document under the cursor, or else of the
    // one the coordinates came with.
    static int32_t TrackMode(IMObject* doc);

    IWindow* m_win = nullptr;   // while shown; it holds one reference to the box
    // The prompt and the typed line change at every step and every typed
    // character, shown or not: kept as plain strings, set without a message.
    std::u16string m_prompt;
    std::u16string m_echo;
    IStr* m_coords;
    IStr* m_display;
    IStr* m_message;
    GPOINT3D m_last{0, 0, 0};
    int32_t m_x = 500;
    int32_t m_y = 400;
    bool m_msgMode = false;
    bool m_progress = false;
    bool m_keep = false;
    bool m_off = false;
    int32_t m_done = 0;
    int32_t m_total = 0;
};
