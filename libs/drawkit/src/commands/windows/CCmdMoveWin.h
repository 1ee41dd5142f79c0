#pragma once
// MOVEWIN and MOVEOBJWIN: drag a top-level window of the program by pressing
// anywhere inside it. MOVEWIN waits for the press and shows the window
// translucent while it moves; MOVEOBJWIN takes the press that started it
// (an object asked for the move) and moves the window as it is.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class IWindow;
struct MOUSEPKT;

class CCmdMoveWin : public CCmd {
public:
    explicit CCmdMoveWin(bool objectMode);
    ~CCmdMoveWin() override;

    // Set by every command's end, so that a start function that handed the
    // command its first press knows whether the command is still running.
    static bool MoveEnded() { return s_moveEnded; }
    static void ClearMoveEnded() { s_moveEnded = false; }

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void OnPress(const MOUSEPKT& pkt);
    void OnDrag(const MOUSEPKT& pkt);
    void OnRelease();
    // Gives the mouse back and shows the window as it was.
    void EndDrag();

    uint8_t m_objectMode = 0;
    ObjRef<IWindow> m_window;        // the window being moved, from the press on
    int32_t m_lastX = 0;             // the last screen point of the mouse
    int32_t m_lastY = 0;

    static bool s_moveEnded;
};

IMObject* StartCmdMoveWin();
IMObject* StartCmdMoveObjWin();
