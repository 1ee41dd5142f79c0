#pragma once
// The drop target for the program's windows on X: the receiving side of
// the drag-and-drop protocol (version 5), on the selection thread's
// connection. Each program window names the selection thread's window as
// its proxy, so the host's own handling of drops (file names and plain
// text only) never sees a drag from a program that speaks the protocol.
//
// While a drag is over a window the target accepts it when the source
// offers one of the types it reads; on the drop it fetches each of them,
// tells the source it is done and hands the data on, richest first.

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace hk {

class XSelection;

class XDropTarget {
public:
    explicit XDropTarget(XSelection& selection);

    void OnMessage(const XClientMessageEvent& m);
    // Fetches the data of a drop that arrived, if one did.
    void FetchWaiting();

    // The types read, richest first.
    static const std::vector<std::string>& Types();

private:
    void OnEnter(const XClientMessageEvent& m);
    void OnPosition(const XClientMessageEvent& m);
    void OnDrop(const XClientMessageEvent& m);
    void Reset();
    void Send(Window to, Atom message, long l1, long l2, long l3, long l4);
    // The offered types this target reads, richest first.
    std::vector<Atom> Wanted() const;

    XSelection& m_sel;
    Atom m_enter = 0, m_position = 0, m_status = 0, m_leave = 0, m_drop = 0, m_finished = 0;
    Atom m_typeList = 0, m_selection = 0, m_copy = 0;
    // The drag under way.
    Window m_source = 0;
    Window m_target = 0;   // the program's window under the pointer
    long m_version = 0;
    std::vector<Atom> m_offered;
    int32_t m_x = 0, m_y = 0;
    // A drop whose data is still to be fetched.
    bool m_dropWaiting = false;
    unsigned long m_dropTime = 0;
};

} // namespace hk
