#pragma once
// The framework's top-level window (see panekit/window/IWindow.h). The input
// translator, the handler of MSG_WinWin32, lives in CWindowMInput.cpp.

#include <cstdint>

#include <basekit.h>

#include "panekit/window/IWindow.h"

class IBkImage;
class IDraw;
class ISubscribe;
struct MOUSEPKT;

class CWindowM : public IWindow {
public:
    CWindowM(WINTYPE kind, IMObject* owner, int32_t x, int32_t y, int32_t width, int32_t height, bool show,
             bool maximised, bool gel);
    ~CWindowM() override;

    void* Msg(MSGDISPATCH) override;

    // Whether construction made a host window.
    bool HasHostWindow() const { return m_hwnd != nullptr; }
    // The host window procedure: the one entry of every host message.
    static int64_t WindowProc(void* hwnd, uint32_t message, uint64_t wParam, int64_t lParam);

    // Inset of the children's area inside the client rectangle.
    static constexpr int32_t kPopupInset = 1;
    // Why the window animates.
    static constexpr uint32_t kAniOpening = 1;
    static constexpr uint32_t kAniClosing = 2;
    static constexpr int32_t kFrameInset = 3;
    // The frame band that drags and resizes: 20 pixels from each edge.
    static constexpr int32_t kDragBand = 20;
    // The smallest window a frame drag leaves.
    static constexpr int32_t kMinDragWidth = 80;
    static constexpr int32_t kMinDragHeight = 40;

private:
    // Handlers of the window's own messages.
    void* OnWin32(MSGP);
    void* OnClose();
    void* OnMove(MSGP);
    void* OnRebuild();
    void* OnMaximize(MSGP);
    void* OnIsMaximized();
    void* OnSetTranslucency(MSGP);
    void* OnPlaceAfter(MSGP);
    void* OnRememberRect();
    void* OnSetTitle(MSGP);
    void* OnShow();
    void* OnHide();
    void* OnSetMenuBar(MSGP);
    void* OnSetLevel(MSGP);
    void* OnPlaceBehind(MSGP);
    void* OnSetAnimation(MSGP);
    void* OnDrawFrame();
    void* OnCheckEsc();
    void* OnEnableDrop();
    void* OnDrop(MSGP);
    void* OnSetFocusWin();
    void* OnMinimize();
    void* OnGetOrigin(MSGP);
    void* OnAnimateClose(MSGP);
    void* OnEnableFrameDrag();
    void* OnGetRect(MSGP);
    void* OnLayout();
    void* OnPaintFrame();
    void* OnMakeBackground();
    void* OnUpdate();
    void* OnFrameMouse(MSGP);
    void* OnAniDone();
    void* OnLogToObj(MSGP);
    void* OnSetDoc(MSGP);
    void* OnCanDraw(MSGP);
    void* OnWinResize();

    // The translator's pieces (CWindowMInput.cpp).
    void* OnMouseMessage(uint32_t message, uint64_t wParam, int64_t lParam);
    void* OnKeyMessage(uint32_t message, uint64_t wParam);
    void* OnPaintMessage();
    void* OnSizeMessage();
    void* OnDestroyMessage();
    void* OnSysCommand(uint64_t w);

    void Publish(uint32_t id, void* parm);
    // Tells the window manager where the window now stands in the stacking order.
    void TellStack(uint32_t event);
    void ReadClientRect();
    void ReadWindowRect();
    void PlaceHost(int32_t x, int32_t y, int32_t w, int32_t h);
    void Detach();
    // Starts the show (opening) or close animation; false when the window
    // has none or animations are off, and nothing was started.
    bool Animate(uint32_t reason);
    bool FrameDragStep(MOUSEPKT* p);
    int32_t EdgeMask(int32_t x, int32_t y) const;

    WINTYPE m_kind;
    uint32_t m_aniKind = 0;
    uint32_t m_aniReason = 0;
    bool m_showAniPending = false;   // shown, the first paint still to come
    IBkImage* m_aniBackground = nullptr;
    IMObject* m_animator = nullptr;
    IMObject* m_closeListener = nullptr;
    DEVICE m_device{};
    IBkImage* m_image = nullptr;
    IDraw* m_renderer = nullptr;
    IMObject* m_doc = nullptr;
    ISubscribe* m_subscribers = nullptr;
    IMObject* m_menuBar = nullptr;
    uint32_t m_frameColor = kDefaultFrameColor;
    RECT m_restore{};
    WINREMEMBERRECT m_remembered{};
    int32_t m_level = 7;
    bool m_firstPaintPending = true;
    bool m_layoutPending = true;
    bool m_translucent = false;
    bool m_maximised = false;
    bool m_minimised = false;
    bool m_destroyed = false;
    bool m_frameworkFrame = false;
    bool m_sysFrame = false;   // the host draws frame and caption
    bool m_translucentDrag = false;
    bool m_frameDrag = false;
    bool m_main = false;
    bool m_captionButtons = false;
    bool m_perPixelAlpha = false;
    bool m_styledFrame = false;
    tagPOINT m_lastMouse{INT32_MIN, INT32_MIN};
    int32_t m_drawSuspend = 0;
    IMObject* m_dropTarget = nullptr;
    int32_t m_captionInset = 0;
    int32_t m_captionWidth = 78;
    void* m_hwnd = nullptr;
    bool m_topmostByKind = false;
    bool m_topmost = false;
    // The frame drag under way.
    int32_t m_dragMask = 0;
    RECT m_dragRect{};
    tagPOINT m_dragPoint{};
    IMObject* m_dragPrevCapture = nullptr;
};
