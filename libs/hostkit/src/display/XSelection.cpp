#include "XSelection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "XDropTarget.h"

namespace hk {

namespace {

using Clock = std::chrono::steady_clock;

// How long another program may take for one answer (a reply, or one
// increment of a large transfer) before we give up on it.
constexpr auto kReplyTimeout = std::chrono::seconds(3);
// A whole transfer in increments, however steadily it comes, ends by then.
constexpr auto kTransferTimeout = std::chrono::seconds(30);
// An owner that let a request time out is not asked again for this long
// (unless another program takes the clipboard): each paste would wait anew.
constexpr auto kSilentOwnerPause = std::chrono::seconds(30);
// A transfer in increments that the receiver stops taking is dropped.
constexpr auto kOutgoingIdle = std::chrono::seconds(10);
// The largest block sent at once; larger ones go in increments.
constexpr size_t kMaxChunk = 64 * 1024;
// Room a property change request needs beside its data.
constexpr size_t kRequestOverhead = 100;
constexpr int kPollMs = 200;
// Properties are read in pieces of this many 32-bit units.
constexpr long kReadPiece = 1L << 18;
constexpr int kBytesFormat = 8;

int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : int(std::min<long long>(left, kPollMs));
}

} // namespace

struct XSelection::Job {
    enum Kind { kOffer, kOwner, kRead, kTypes } kind = kRead;
    std::string type;
    std::vector<uint8_t> bytes;
    std::vector<std::string> types;
    bool ok = false;
    bool done = false;
};

// A block sent in increments: each time the receiver deletes the property
// the next piece goes in, and an empty piece ends it.
struct XSelection::Outgoing {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    size_t sent = 0;
    bool ended = false;   // the empty piece went out
    Clock::time_point last;
};

XSelection::XSelection() = default;

XSelection::~XSelection()
{
    Stop();
}

bool XSelection::Start(std::function<void()> onDrop, std::function<void()> onLost)
{
    if (Running())
        return true;
    m_x = XOpenDisplay(nullptr);
    if (!m_x)
        return false;
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        XCloseDisplay(m_x);
        m_x = nullptr;
        return false;
    }
    m_connection.store(m_x, std::memory_order_release);
    XSetWindowAttributes attr{};
    attr.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(m_x, DefaultRootWindow(m_x), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                             CopyFromParent, CWEventMask, &attr);
    m_clipboard = XInternAtom(m_x, "CLIPBOARD", False);
    m_targets = XInternAtom(m_x, "TARGETS", False);
    m_incr = XInternAtom(m_x, "INCR", False);
    m_timestamp = XInternAtom(m_x, "TIMESTAMP", False);
    m_multiple = XInternAtom(m_x, "MULTIPLE", False);
    m_readInto = XInternAtom(m_x, "KV_SELECTION", False);
    long maxRequest = XExtendedMaxRequestSize(m_x);
    if (maxRequest == 0)
        maxRequest = XMaxRequestSize(m_x);
    m_chunk = std::min(kMaxChunk, size_t(maxRequest) * 4 - kRequestOverhead);
    m_drop = std::make_unique<XDropTarget>(*this);
    XFlush(m_x);
    m_onDrop = std::move(onDrop);
    m_onLost = std::move(onLost);
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void XSelection::Stop()
{
    if (!Running())
        return;
    m_stop = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_wakeFd, &one, sizeof one);
    m_thread.join();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& job : m_jobs)
            job->done = true;
        m_jobs.clear();
        m_owned = false;
        m_offer.clear();
        m_drops.clear();
    }
    m_done.notify_all();
    m_outgoing.clear();
    m_drop.reset();
    XDestroyWindow(m_x, m_window);
    XCloseDisplay(m_x);
    // Cleared only now: an error while closing is still ours to ignore.
    m_connection.store(nullptr, std::memory_order_release);
    m_x = nullptr;
    m_window = 0;
    close(m_wakeFd);
    m_wakeFd = -1;
    m_onDrop = nullptr;
    m_onLost = nullptr;
}

// Waits on the server's connection and the wake-up; answers events, runs
// the jobs the user-interface thread left, fetches a finished drop's data.
void XSelection::Run()
{
    while (!m_stop) {
        while (!m_stop && XPending(m_x) > 0) {
            XEvent e;
            XNextEvent(m_x, &e);
            Dispatch(e);
        }
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_stop || m_jobs.empty())
                    break;
                job = m_jobs.front();
                m_jobs.pop_front();
            }
            RunJob(*job);
            {
                std::lock_guard<std::mutex> lock(m_lock);
                job->done = true;
            }
            m_done.notify_all();
        }
        if (!m_stop)
            m_drop->FetchWaiting();
        ExpireOutgoing();
        XFlush(m_x);
        if (m_stop || XPending(m_x) > 0)
            continue;
        pollfd fds[2] = {{ConnectionNumber(m_x), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        poll(fds, 2, kPollMs);
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(m_wakeFd, &count, sizeof count);
    }
}

void XSelection::RunJob(Job& job)
{
    switch (job.kind) {
    case Job::kOffer: {
        XSetSelectionOwner(m_x, m_clipboard, m_window, CurrentTime);
        const bool ours = XGetSelectionOwner(m_x, m_clipboard) == m_window;
        std::lock_guard<std::mutex> lock(m_lock);
        m_owned = ours;
        if (!ours)
            m_offer.clear();
        job.ok = ours;
        return;
    }
    case Job::kOwner: {
        // The server's word, not our last notice: another program may have
        // taken the clipboard a moment ago.
        const bool ours = XGetSelectionOwner(m_x, m_clipboard) == m_window;
        std::lock_guard<std::mutex> lock(m_lock);
        if (!ours) {
            m_owned = false;
            m_offer.clear();
        }
        job.ok = m_owned;
        return;
    }
    case Job::kRead: {
        Atom type = 0;
        // Some owners answer every request with the one type they hold:
        // only an answer in the type asked for is that type's data.
        const Atom target = AtomOf(job.type);
        job.ok = Convert(m_clipboard, target, CurrentTime, &job.bytes, &type) && type == target;
        return;
    }
    case Job::kTypes: {
        std::vector<uint8_t> words;
        Atom type = 0;
        job.ok = Convert(m_clipboard, m_targets, CurrentTime, &words, &type) && type != m_incr;
        if (!job.ok)
            return;
        for (size_t i = 0; i + 4 <= words.size(); i += 4) {
            const Atom a = Atom(uint32_t(words[i]) | uint32_t(words[i + 1]) << 8 | uint32_t(words[i + 2]) << 16 |
                                uint32_t(words[i + 3]) << 24);
            const std::string name = NameOf(a);
            if (!name.empty())
                job.types.push_back(name);
        }
        return;
    }
    }
}

std::shared_ptr<XSelection::Job> XSelection::RunOnThread(std::shared_ptr<Job> job, std::unique_lock<std::mutex>& lock)
{
    m_jobs.push_back(job);
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_wakeFd, &one, sizeof one);
    m_done.wait(lock, [&] { return job->done; });
    return job;
}

bool XSelection::Offer(std::vector<HostClipFormat> formats)
{
    if (!Running())
        return false;
    auto job = std::make_shared<Job>();
    job->kind = Job::kOffer;
    std::unique_lock<std::mutex> lock(m_lock);
    m_offer.clear();
    for (HostClipFormat& f : formats)
        m_offer[f.type] = std::make_shared<const std::vector<uint8_t>>(std::move(f.bytes));
    return RunOnThread(job, lock)->ok;
}

bool XSelection::Owned()
{
    if (!Running())
        return false;
    auto job = std::make_shared<Job>();
    job->kind = Job::kOwner;
    std::unique_lock<std::mutex> lock(m_lock);
    return RunOnThread(job, lock)->ok;
}

bool XSelection::Read(const std::string& type, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    if (!Running() || type.empty())
        return false;
    // Our own copy is answered here: asking the server would have the
    // thread wait for an answer only it can give.
    if (Owned()) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_owned) {
            auto it = m_offer.find(type);
            if (it == m_offer.end())
                return false;
            *bytes = *it->second;
            return true;
        }
    }
    auto job = std::make_shared<Job>();
    job->kind = Job::kRead;
    job->type = type;
    std::unique_lock<std::mutex> lock(m_lock);
    RunOnThread(job, lock);
    if (job->ok)
        *bytes = std::move(job->bytes);
    return job->ok;
}

bool XSelection::Types(std::vector<std::string>* types)
{
    types->clear();
    if (!Running())
        return false;
    if (Owned()) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_owned) {
            for (const auto& o : m_offer)
                types->push_back(o.first);
            return true;
        }
    }
    auto job = std::make_shared<Job>();
    job->kind = Job::kTypes;
    std::unique_lock<std::mutex> lock(m_lock);
    RunOnThread(job, lock);
    if (job->ok)
        *types = std::move(job->types);
    return job->ok;
}

bool XSelection::TakeDrop(XDropDone* drop)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_drops.empty())
        return false;
    *drop = std::move(m_drops.front());
    m_drops.erase(m_drops.begin());
    return true;
}

void XSelection::DeliverDrop(XDropDone drop)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_drops.push_back(std::move(drop));
    }
    if (m_onDrop)
        m_onDrop();
}

void XSelection::Dispatch(XEvent& e)
{
    switch (e.type) {
    case SelectionRequest: OnRequest(e.xselectionrequest); break;
    case SelectionClear:
        // A notice that we lost the clipboard can arrive after we took it
        // again for a newer copy: the server's owner decides.
        if (e.xselectionclear.window == m_window && e.xselectionclear.selection == m_clipboard &&
            XGetSelectionOwner(m_x, m_clipboard) != m_window) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_owned = false;
                m_offer.clear();
            }
            if (m_onLost)
                m_onLost();
        }
        break;
    case PropertyNotify:
        if (e.xproperty.state == PropertyDelete)
            OnPropertyDeleted(e.xproperty);
        break;
    case ClientMessage: m_drop->OnMessage(e.xclient); break;
    default: break;
    }
}

// Another program asks for our clipboard in one of its types. A property
// of None is an old client's way of naming the target as the property.
void XSelection::OnRequest(const XSelectionRequestEvent& r)
{
    XSelectionEvent n{};
    n.type = SelectionNotify;
    n.display = m_x;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.time = r.time;
    n.property = 0;
    const Atom property = r.property ? r.property : r.target;
    std::shared_ptr<const std::vector<uint8_t>> block;
    std::vector<Atom> targets;
    bool owned = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        owned = m_owned && r.owner == m_window && r.selection == m_clipboard;
        if (owned && r.target == m_targets) {
            targets = {m_targets, m_timestamp};
            for (const auto& o : m_offer)
                targets.push_back(AtomOf(o.first));
        } else if (owned && r.target != m_multiple) {
            auto it = m_offer.find(NameOf(r.target));
            if (it != m_offer.end())
                block = it->second;
        }
    }
    if (owned && r.target == m_targets) {
        XChangeProperty(m_x, r.requestor, property, XA_ATOM, kWordsFormat, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), int(targets.size()));
        n.property = property;
    } else if (owned && r.target == m_timestamp) {
        const long time = CurrentTime;
        XChangeProperty(m_x, r.requestor, property, XA_INTEGER, kWordsFormat, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        n.property = property;
    } else if (block && block->size() <= m_chunk) {
        XChangeProperty(m_x, r.requestor, property, r.target, kBytesFormat, PropModeReplace, block->data(),
                        int(block->size()));
        n.property = property;
    } else if (block) {
        // Too large for one request: the receiver is told the size and takes
        // the block piece by piece, deleting the property after each.
        XSelectInput(m_x, r.requestor, PropertyChangeMask);
        const long size = long(block->size());
        XChangeProperty(m_x, r.requestor, property, m_incr, kWordsFormat, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        auto out = std::make_unique<Outgoing>();
        out->requestor = r.requestor;
        out->property = property;
        out->type = r.target;
        out->bytes = block;
        out->last = Clock::now();
        m_outgoing.push_back(std::move(out));
        n.property = property;
    }
    XEvent reply{};
    reply.xselection = n;
    XSendEvent(m_x, r.requestor, False, NoEventMask, &reply);
    XFlush(m_x);
}

void XSelection::OnPropertyDeleted(const XPropertyEvent& p)
{
    for (size_t i = 0; i < m_outgoing.size(); ++i) {
        Outgoing& o = *m_outgoing[i];
        if (o.requestor != p.window || o.property != p.atom)
            continue;
        o.last = Clock::now();
        if (o.ended) {
            m_outgoing.erase(m_outgoing.begin() + long(i));
            break;
        }
        const size_t left = o.bytes->size() - o.sent;
        const size_t piece = std::min(left, m_chunk);
        XChangeProperty(m_x, o.requestor, o.property, o.type, kBytesFormat, PropModeReplace,
                        o.bytes->data() + o.sent, int(piece));
        o.sent += piece;
        if (piece == 0) {
            // The empty piece ends the transfer; nothing more is awaited.
            m_outgoing.erase(m_outgoing.begin() + long(i));
        }
        break;
    }
    XFlush(m_x);
}

void XSelection::ExpireOutgoing()
{
    const auto now = Clock::now();
    m_outgoing.erase(std::remove_if(m_outgoing.begin(), m_outgoing.end(),
                                    [now](const std::unique_ptr<Outgoing>& o) { return now - o->last > kOutgoingIdle; }),
                     m_outgoing.end());
}

bool XSelection::WaitFor(const std::function<bool(const XEvent&)>& wanted, XEvent* got)
{
    const auto deadline = Clock::now() + kReplyTimeout;
    while (!m_stop) {
        while (XPending(m_x) > 0) {
            XEvent e;
            XNextEvent(m_x, &e);
            if (wanted(e)) {
                *got = e;
                return true;
            }
            Dispatch(e);
        }
        const int ms = RemainingMs(deadline);
        if (ms == 0)
            return false;
        pollfd fds[2] = {{ConnectionNumber(m_x), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        poll(fds, 2, ms);
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            // Jobs are run by the main loop once this wait is over.
            [[maybe_unused]] const ssize_t n = read(m_wakeFd, &count, sizeof count);
        }
    }
    return false;
}

bool XSelection::Convert(Atom selection, Atom target, unsigned long time, std::vector<uint8_t>* out, Atom* type)
{
    out->clear();
    if (!target)
        return false;
    const Window owner = XGetSelectionOwner(m_x, selection);
    if (owner == 0)
        return false;
    if (owner == m_silentOwner && Clock::now() < m_silentUntil)
        return false;
    if (!ConvertFrom(selection, target, time, out, type)) {
        // Only an owner that did not answer at all is passed over; one that
        // answered with nothing or broke a transfer is asked again.
        if (m_timedOut) {
            m_silentOwner = owner;
            m_silentUntil = Clock::now() + kSilentOwnerPause;
        }
        return false;
    }
    return true;
}

bool XSelection::ConvertFrom(Atom selection, Atom target, unsigned long time, std::vector<uint8_t>* out, Atom* type)
{
    m_timedOut = false;
    XDeleteProperty(m_x, m_window, m_readInto);
    XConvertSelection(m_x, selection, target, m_readInto, m_window, time);
    XFlush(m_x);
    XEvent e{};
    const Window win = m_window;
    if (!WaitFor([win, selection](const XEvent& x) {
            return x.type == SelectionNotify && x.xselection.requestor == win && x.xselection.selection == selection;
        }, &e)) {
        m_timedOut = true;
        return false;
    }
    if (e.xselection.property == 0)
        return false;
    int format = 0;
    if (!ReadProperty(m_readInto, out, type, &format))
        return false;
    if (*type != m_incr)
        return true;
    // In increments: each new value of the property is the next piece, an
    // empty one the end. Deleting the property asks for the next.
    out->clear();
    const Atom property = m_readInto;
    const auto end = Clock::now() + kTransferTimeout;
    for (;;) {
        if (Clock::now() > end)
            return false;
        if (!WaitFor([win, property](const XEvent& x) {
                return x.type == PropertyNotify && x.xproperty.window == win && x.xproperty.atom == property &&
                       x.xproperty.state == PropertyNewValue;
            }, &e))
            return false;
        std::vector<uint8_t> piece;
        Atom pieceType = 0;
        if (!ReadProperty(m_readInto, &piece, &pieceType, &format))
            return false;
        if (piece.empty()) {
            *type = pieceType;
            return true;
        }
        if (out->size() + piece.size() > kMaxTransfer)
            return false;
        out->insert(out->end(), piece.begin(), piece.end());
    }
}

// Reads the whole property and deletes it. 32-bit items come from Xlib as
// longs; they are kept as 4 little-endian bytes each.
bool XSelection::ReadProperty(Atom property, std::vector<uint8_t>* out, Atom* type, int* format)
{
    out->clear();
    long offset = 0;
    for (;;) {
        Atom actual = 0;
        int fmt = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_x, m_window, property, offset, kReadPiece, False, AnyPropertyType, &actual, &fmt,
                               &items, &after, &data) != Success) {
            return false;
        }
        *type = actual;
        *format = fmt;
        size_t unitBytes = 1;
        if (fmt == 16)
            unitBytes = 2;
        else if (fmt == kWordsFormat)
            unitBytes = 4;
        if (data) {
            if (out->size() + items * unitBytes > kMaxTransfer) {
                XFree(data);
                return false;
            }
            for (unsigned long i = 0; i < items; ++i) {
                if (fmt == kWordsFormat) {
                    const uint32_t v = uint32_t(reinterpret_cast<const long*>(data)[i]);
                    for (int b = 0; b < 4; ++b)
                        out->push_back(uint8_t(v >> (8 * b)));
                } else if (fmt == 16) {
                    const uint16_t v = uint16_t(reinterpret_cast<const short*>(data)[i]);
                    out->push_back(uint8_t(v));
                    out->push_back(uint8_t(v >> 8));
                } else {
                    out->push_back(data[i]);
                }
            }
            XFree(data);
        }
        if (after == 0 || items == 0)
            break;
        offset += long(items * unitBytes / 4);
    }
    XDeleteProperty(m_x, m_window, property);
    XFlush(m_x);
    return true;
}

Atom XSelection::AtomOf(const std::string& name)
{
    return name.empty() ? 0 : XInternAtom(m_x, name.c_str(), False);
}

std::string XSelection::NameOf(Atom atom)
{
    if (!atom)
        return {};
    char* name = XGetAtomName(m_x, atom);
    std::string s = name ? name : "";
    if (name)
        XFree(name);
    return s;
}

} // namespace hk
