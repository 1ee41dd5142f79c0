/*
 * Plays the source side of an X drag-and-drop exchange on its own Display connection, so a test
 * thread can drive the program's real drop handling. DropOn opens the connection and creates a 1×1
 * input-only window that owns XdndSelection. It then sends enter and a single position and loops
 * on events. The first status decides acceptance and triggers the drop, selection requests are
 * served from the offered list, and a finished message ends the loop. m_d and m_src are valid only
 * while DropOn runs, and the private helpers rely on them.
 */
#pragma once
// A drag source of the drag-and-drop protocol (version 5), as another
// program speaks it, on a connection of its own: it finds the target
// window's proxy, announces its types, moves over the target, drops and
// serves the data until the target says it is done. Include it after the
// framework's headers: Xlib's macros (None, Status, ...) clash with them.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

class XdndTestSource {
public:
    struct Offered {
        std::string type;
        std::string bytes;
    };
    struct Outcome {
        bool connected = false;
        bool proxyFound = false;    // the target names a proxy that names itself
        bool statusSeen = false;
        bool accepted = false;      // the status accepted the drop
        bool finished = false;      // the target said it was done
        bool finishedAccepted = false;
        std::vector<std::string> served;   // the types the target asked for
    };

    explicit XdndTestSource(std::vector<Offered> offered) : m_offered(std::move(offered)) {}

    // Drags over the target window to the root point (x, y) and drops.
    Outcome DropOn(unsigned long target, int x, int y)
    {
        Outcome out;
        Display* d = XOpenDisplay(nullptr);
        // If no display opens, DropOn returns an Outcome with every flag false.
        if (!d)
            return out;
        out.connected = true;
        m_d = d;
        // This window is named as the source in every message and owns the selection the target
        // reads data from.
        m_src = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0,
                              nullptr);
        const Atom proxyAtom = Intern("XdndProxy");
        const Window proxy = WindowProperty(target, proxyAtom);
        // proxyFound is set only when the proxy's own XdndProxy property names the proxy. Messages
        // go to the proxy if there is one, while Send still names target as the window.
        out.proxyFound = proxy != 0 && WindowProperty(proxy, proxyAtom) == proxy;
        const Window to = proxy ? proxy : target;
        std::vector<Atom> types;
        for (const Offered& o : m_offered)
            types.push_back(Intern(o.type.c_str()));
        // With more than three types, the full list goes on XdndTypeList and bit 0 of the enter
        // flags is set. The first three types also ride in data words 2 to 4.
        if (types.size() > 3)
            XChangeProperty(d, m_src, Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(types.data()), int(types.size()));
        const Atom selection = Intern("XdndSelection");
        XSetSelectionOwner(d, selection, m_src, CurrentTime);
        // The version sits in the top byte: 5 << 24 is 0x05000000, or 0x05000001 when the list is
        // on the window.
        long enter[5] = {long(m_src), (5L << 24) | (types.size() > 3 ? 1 : 0), 0, 0, 0};
        for (size_t i = 0; i < types.size() && i < 3; ++i)
            enter[2 + i] = long(types[i]);
        Send(to, target, Intern("XdndEnter"), enter);
        const Atom copy = Intern("XdndActionCopy");
        // Root x goes in the high 16 bits and y in the low 16, so (300, 100) packs to 0x012C0064.
        // The action asked for is copy.
        long position[5] = {long(m_src), 0, (long(x) << 16) | (long(y) & 0xFFFF), CurrentTime, long(copy)};
        Send(to, target, Intern("XdndPosition"), position);

        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const Atom status = Intern("XdndStatus");
        const Atom finished = Intern("XdndFinished");
        bool dropped = false;
        while (std::chrono::steady_clock::now() < end && !out.finished) {
            while (XPending(d) > 0) {
                XEvent e;
                XNextEvent(d, &e);
                // Only the first status counts; later ones leave accepted unchanged. The accept
                // flag is bit 0 of the second data word.
                if (e.type == ClientMessage && e.xclient.message_type == status && !out.statusSeen) {
                    out.statusSeen = true;
                    out.accepted = (e.xclient.data.l[1] & 1) != 0;
                } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
                    out.finished = true;
                    out.finishedAccepted = (e.xclient.data.l[1] & 1) != 0;
                } else if (e.type == SelectionRequest) {
                    Serve(e.xselectionrequest, &out);
                }
            }
            if (out.statusSeen && !dropped) {
                // A source drops even when refused: the target must still
                // say it is done.
                long drop[5] = {long(m_src), 0, CurrentTime, 0, 0};
                Send(to, target, Intern("XdndDrop"), drop);
                dropped = true;
            }
            // The poll waits up to 20 ms on the connection's socket, so the loop wakes for new
            // events without spinning.
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 20);
        }
        XDestroyWindow(d, m_src);
        XCloseDisplay(d);
        m_d = nullptr;
        return out;
    }

private:
    // With False for only_if_exists, a missing atom is created, so the result is never None for
    // these names.
    Atom Intern(const char* name) { return XInternAtom(m_d, name, False); }

    Window WindowProperty(Window w, Atom property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        // The read asks for a single 32-bit window item. Any other type, format or count gives 0,
        // and data is freed in every case.
        if (XGetWindowProperty(m_d, w, property, 0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data) ==
                Success &&
            data && n == 1 && format == 32)
            found = Window(reinterpret_cast<const long*>(data)[0]);
        if (data)
            XFree(data);
        return found;
    }

    void Send(Window to, Window target, Atom message, const long (&l)[5])
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.display = m_d;
        e.xclient.window = target;
        e.xclient.message_type = message;
        e.xclient.format = 32;
        for (int i = 0; i < 5; ++i)
            e.xclient.data.l[i] = l[i];
        // With an empty event mask, the event goes to the client that created the destination
        // window. The flush sends it at once, since the loop may then sit in poll.
        XSendEvent(m_d, to, False, NoEventMask, &e);
        XFlush(m_d);
    }

    void Serve(const XSelectionRequestEvent& r, Outcome* out)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = m_d;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = 0;
        // Every requested type is recorded, even one nothing matches. A request with no match is
        // answered with property None, which refuses it.
        char* name = XGetAtomName(m_d, r.target);
        const std::string type = name ? name : "";
        if (name)
            XFree(name);
        out->served.push_back(type);
        for (const Offered& o : m_offered) {
            if (o.type != type)
                continue;
            // A match writes the bytes as an 8-bit property of the requested type. PropModeReplace
            // means a later duplicate type overwrites an earlier one, and a single reply is sent
            // either way.
            XChangeProperty(m_d, r.requestor, r.property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(o.bytes.data()), int(o.bytes.size()));
            reply.xselection.property = r.property;
        }
        XSendEvent(m_d, r.requestor, False, NoEventMask, &reply);
        XFlush(m_d);
    }

    std::vector<Offered> m_offered;
    Display* m_d = nullptr;
    Window m_src = 0;
};
