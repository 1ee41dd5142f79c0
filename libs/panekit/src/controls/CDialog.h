#pragma once
// The dialog control: fills its own top-level window, forwards every
// notification of its controls to the owner, starts and ends the dialog,
// lays out and paints its caption and controls, drags the window by the
// caption and moves the focus between tab stops. This class paints a plain
// caption bar and close box itself; CDialog2 paints through the style.

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/controls/IDlgCtl.h"
#include "panekit/window/IWindow.h"

class CDialog : public IDlgCtl {
public:
    CDialog(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title, bool modal,
            const tagPOINT* pos);
    ~CDialog() override;

    void* Msg(MSGDISPATCH) override;

    void* OnDlgInit();
    void* OnDlgEnd(MSGP);
    void* OnDlgGetPos(MSGP);
    void* OnDlgSetTitle(MSGP);
    void* OnDlgSetSubtitle(MSGP);
    void* OnWindowClosed();
    void* OnDlgResize(MSGP);
    void* OnDlgMouse(MSGP);
    void* OnDlgDraw();
    void* OnDlgRefresh();
    void* OnChildDlgDone();
    void* OnReqEnd();
    void* OnReqTab(MSGP);
    void* ToOwner(uint32_t id, void* parm);

    // Whether the dialog got a window; one without is of no use.
    bool HasWindow() const { return m_dlgWin != nullptr; }

    // The close box's place in the caption band.
    static constexpr int32_t kCloseRight = 20;
    static constexpr int32_t kCloseLeft = 4;
    static constexpr int32_t kCloseTop = 4;
    static constexpr int32_t kCloseBottom = 20;
    // Added to the interface font's line height for the caption band.
    static constexpr int32_t kCaptionPad = 8;
    // The top of the inner rectangle moves up this far under a system caption.
    static constexpr int32_t kSysCaption = 24;
    // The dialog opens this far up and left of the mouse.
    static constexpr int32_t kMouseOffset = 10;

protected:
    // Calls out of the dialog (to the owner, to the window) may destroy it:
    // the window's end takes every control with it whatever its count. A
    // watch on the stack learns of that, so the caller touches nothing more.
    class GoneWatch {
    public:
        explicit GoneWatch(CDialog& d) : m_dlg(d), m_prev(d.m_watch) { d.m_watch = this; }
        ~GoneWatch()
        {
            if (!m_gone)
                m_dlg.m_watch = m_prev;
        }
        GoneWatch(const GoneWatch&) = delete;
        GoneWatch& operator=(const GoneWatch&) = delete;
        bool Gone() const { return m_gone; }

    private:
        friend class CDialog;
        CDialog& m_dlg;
        GoneWatch* m_prev;
        bool m_gone = false;
    };

    // What the two dialog kinds build differently.
    struct Frame {
        WINTYPE kind;
        IControl* ownerControl;
        bool styled;   // CDialog2: (0, 0) under the mouse opens at kStyledHome
    };
    CDialog(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title, bool modal,
            const tagPOINT* pos, const Frame& frame);

    // The caption text: the title followed by the subtitle.
    std::u16string CaptionText() const;
    // Where a dialog without a position opens: near the mouse.
    static tagPOINT PlaceNearMouse(bool styled);
    // The start that both kinds share; false when the owner's start handling
    // destroyed the dialog.
    bool Start();
    // The steps of the end that both kinds share: the sub-tree and the owner
    // hear the result and the owner is forgotten; false when that destroyed
    // the dialog.
    bool TellEnd(uint32_t result);
    // Closes the window unless it is already going away; the window's end
    // destroys this control, so nothing may touch it afterwards.
    void CloseWindow();
    // The window drag or the caption hit, the first-mouse notice.
    bool FirstMouse(const MOUSEPKT* p);
    // The steps of a resize both dialogs take first: the renderer taken
    // from the parent, the rectangle set, the inner and child areas reset
    // to it, and whether the dialog draws its own caption. False, and
    // nothing laid out, while hidden or without an area.
    bool StartLayout(const RECT* area);
    // Lays the children out in the child area: the dialog is laid out.
    void FinishLayout();
    static void HideCmdTooltip();

    IWindow* m_dlgWin = nullptr;   // the own window; it holds this control
    IStr* m_title = nullptr;
    IStr* m_subtitle = nullptr;
    RECT m_caption{};
    RECT m_closeBox{};
    uint8_t m_modal = 0;
    uint8_t m_ownCaption = 0;
    uint8_t m_ended = 0;
    uint8_t m_winGone = 0;
    uint8_t m_firstMouse = 1;
    GoneWatch* m_watch = nullptr;   // the innermost watch on the stack

    // Where a styled dialog opens when the mouse has not been seen.
    static constexpr tagPOINT kStyledHome{50, 50};
};

// Where the next dialog made by a layout opens: given by MakeDlgCtl2 before
// the layout runs, read by the DIALOG and DIALOG2 keywords. Null: the mouse.
const tagPOINT* DlgLayoutPos();
