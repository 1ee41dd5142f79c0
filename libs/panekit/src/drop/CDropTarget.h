#pragma once
// The drop target of one top-level window. The host tells the window that a
// drop begins and that it is complete; the target then makes one data object
// of our own for each dropped file or text, decides whether it is of a kind
// the program can use and hands it, with the drop point on the screen, to
// the window (MSG_WinDrop), which offers it to the control under the point.
// The window owns its target; the target does not hold the window.

#include <cstdint>

#include <basekit.h>

#include "panekit/clipboard/IClipboard.h"

class CDropTarget : public IMObject {
public:
    explicit CDropTarget(IMObject* window) : m_window(window) {}

    // Answers MSG_WinWin32 with the host's drop messages.
    void* Msg(MSGDISPATCH) override;

    // The steps of a drag over the window. Each answers the effect.
    uint32_t DragEnter(IDropData* data, uint32_t keys, uint32_t allowed);
    uint32_t DragOver(uint32_t keys, uint32_t allowed);
    void DragLeave() {}
    uint32_t Drop(IDropData* data, int32_t x, int32_t y);

    bool Accepting() const { return m_accepting; }

private:
    void* OnHostMessage(MSGP);
    void* OnDropBegin();
    void* OnDropComplete(uint64_t keys, int64_t point);
    // What a drag over the window does besides choosing the effect: the
    // window's document becomes current, and with the rollover settings
    // the window comes forward.
    void DragOverWork();

    IMObject* m_window;
    bool m_accepting = false;
};

// A drop target for the window, with one reference.
IMObject* MakeDropTarget(IMObject* window);
