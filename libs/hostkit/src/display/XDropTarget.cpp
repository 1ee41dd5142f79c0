/*
 * Receives drags from other programs on the selection thread's window and answers them, with
 * XSelection fetching the data. OnMessage sends each protocol message to its handler. An enter
 * records the source, its version and the offered types, and each position gets a status reply. A
 * drop only records its time. FetchWaiting, run later by the selection loop, converts each wanted
 * type, sends the finished message, resets the drag and passes any data to XSelection.
 */
#include "XDropTarget.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "XSelection.h"

namespace hk {

namespace {

// The version is the top byte of the enter message's second word: 0x05000001 gives version 5, with
// the low bit set to say the type list is on the source's window.
constexpr long kVersion = 5;
constexpr long kOldestVersion = 3;
constexpr int kVersionShift = 24;
constexpr long kMoreThanThree = 1;
constexpr long kAccept = 1;
constexpr int kPointShift = 16;
constexpr long kPointMask = 0xFFFF;
// A source that lists more types than this is read up to here.
constexpr size_t kMaxTypes = 256;

} // namespace

XDropTarget::XDropTarget(XSelection& selection) : m_sel(selection)
{
    ::Display* x = m_sel.m_x;
    m_enter = XInternAtom(x, "XdndEnter", False);
    m_position = XInternAtom(x, "XdndPosition", False);
    m_status = XInternAtom(x, "XdndStatus", False);
    m_leave = XInternAtom(x, "XdndLeave", False);
    m_drop = XInternAtom(x, "XdndDrop", False);
    m_finished = XInternAtom(x, "XdndFinished", False);
    m_typeList = XInternAtom(x, "XdndTypeList", False);
    m_selection = XInternAtom(x, "XdndSelection", False);
    m_copy = XInternAtom(x, "XdndActionCopy", False);
    // The proxy says it speaks the protocol and names itself as its proxy,
    // which is how a source checks that a proxy is real.
    const long version = kVersion;
    XChangeProperty(x, m_sel.m_window, XInternAtom(x, "XdndAware", False), XA_ATOM, kWordsFormat, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    const long self = long(m_sel.m_window);
    XChangeProperty(x, m_sel.m_window, XInternAtom(x, "XdndProxy", False), XA_WINDOW, kWordsFormat, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&self), 1);
}

const std::vector<std::string>& XDropTarget::Types()
{
    // The order here is the order of Wanted and so of the delivered formats.
    static const std::vector<std::string> types = {"image/png", "text/x-moz-url", "text/uri-list", "text/html",
                                                   "text/plain;charset=utf-8"};
    return types;
}

void XDropTarget::OnMessage(const XClientMessageEvent& m)
{
    if (m.format != kWordsFormat)
        return;
    // A leave from a window other than the current source is ignored.
    if (m.message_type == m_enter)
        OnEnter(m);
    else if (m.message_type == m_position)
        OnPosition(m);
    else if (m.message_type == m_drop)
        OnDrop(m);
    else if (m.message_type == m_leave && Window(m.data.l[0]) == m_source)
        Reset();
}

void XDropTarget::Reset()
{
    m_source = 0;
    m_target = 0;
    m_version = 0;
    m_offered.clear();
}

// The source names up to three types in the message, more in a list on its
// window.
void XDropTarget::OnEnter(const XClientMessageEvent& m)
{
    // Reset comes first, so an enter with too old a version leaves no source, and its positions
    // and drops are then ignored.
    Reset();
    m_version = (m.data.l[1] >> kVersionShift) & 0xFF;
    if (m_version < kOldestVersion)
        return;
    m_source = Window(m.data.l[0]);
    m_target = m.window;
    if (m.data.l[1] & kMoreThanThree) {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        // Only a list of 32-bit atoms is taken; otherwise no types are offered and every position
        // is refused.
        if (XGetWindowProperty(m_sel.m_x, m_source, m_typeList, 0, long(kMaxTypes), False, XA_ATOM, &type, &format,
                               &n, &after, &data) == Success &&
            data && format == kWordsFormat) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            m_offered.assign(atoms, atoms + std::min<unsigned long>(n, kMaxTypes));
        }
        if (data)
            XFree(data);
    } else {
        // Words 2 to 4 hold up to three types; zero words are empty slots.
        for (int i = 2; i <= 4; ++i)
            if (m.data.l[i])
                m_offered.push_back(Atom(m.data.l[i]));
    }
}

std::vector<Atom> XDropTarget::Wanted() const
{
    std::vector<Atom> wanted;
    for (const std::string& name : Types()) {
        const Atom a = XInternAtom(m_sel.m_x, name.c_str(), False);
        if (std::find(m_offered.begin(), m_offered.end(), a) != m_offered.end())
            wanted.push_back(a);
    }
    return wanted;
}

void XDropTarget::Send(Window to, Atom message, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = m_sel.m_x;
    e.xclient.window = to;
    e.xclient.message_type = message;
    e.xclient.format = kWordsFormat;
    // Word 0 always names the target window that the source addressed, not the proxy.
    e.xclient.data.l[0] = long(m_target);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(m_sel.m_x, to, False, NoEventMask, &e);
    XFlush(m_sel.m_x);
}

// Every position is answered: accepted (as a copy) when a type we read is
// offered.
void XDropTarget::OnPosition(const XClientMessageEvent& m)
{
    if (!m_source || Window(m.data.l[0]) != m_source)
        return;
    m_target = m.window;
    // X is the high half and y the low half of word 2, and both are signed: 0xFFFF0010 gives x =
    // -1, y = 16.
    m_x = int32_t(int16_t((m.data.l[2] >> kPointShift) & kPointMask));
    m_y = int32_t(int16_t(m.data.l[2] & kPointMask));
    const bool accept = !Wanted().empty();
    // A refusal is sent too. Word 1 bit 0 is the accept flag and word 4 the action.
    Send(m_source, m_status, accept ? kAccept : 0, 0, 0, accept ? long(m_copy) : 0);
}

// The data is fetched by the thread's loop, not inside the message: each
// fetch waits for the source's answer.
void XDropTarget::OnDrop(const XClientMessageEvent& m)
{
    if (!m_source || Window(m.data.l[0]) != m_source)
        return;
    m_dropWaiting = true;
    // The conversions use the drop's timestamp rather than the current time.
    m_dropTime = static_cast<unsigned long>(m.data.l[2]);
}

void XDropTarget::FetchWaiting()
{
    if (!m_dropWaiting)
        return;
    m_dropWaiting = false;
    // Convert dispatches other events while it waits, so an enter or leave can reset the drag
    // meanwhile. The source is saved so that the finished message still reaches the one that
    // dropped.
    const Window source = m_source;
    XDropDone done;
    done.xwindow = m_target;
    done.x = m_x;
    done.y = m_y;
    for (Atom type : Wanted()) {
        HostClipFormat f;
        Atom got = 0;
        // A type that fails to convert is skipped, and the rest are still tried.
        if (!m_sel.Convert(m_selection, type, m_dropTime, &f.bytes, &got))
            continue;
        f.type = m_sel.NameOf(type);
        done.formats.push_back(std::move(f));
    }
    const bool taken = !done.formats.empty();
    // Only version 5 sources read the accept flag and action in the finished message. Older ones
    // get zeros.
    if (m_version >= kVersion)
        Send(source, m_finished, taken ? kAccept : 0, taken ? long(m_copy) : 0, 0, 0);
    else
        Send(source, m_finished, 0, 0, 0, 0);
    Reset();
    // Nothing is delivered when no type converted, though the source is still told the drop is
    // finished.
    if (taken)
        m_sel.DeliverDrop(std::move(done));
}

} // namespace hk
