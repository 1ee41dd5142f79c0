#pragma once
// The X clipboard and drops from other programs, spoken directly on a
// connection of our own. The host's video layer carries clipboard text
// only and drops as file names and plain text; images, HTML and links with
// their titles need the selection protocol itself.
//
// One thread owns the connection and a hidden window. It answers other
// programs' requests for what we copied (large blocks in increments), reads
// what they copied when the user-interface thread asks, and is the drop
// target for the program's windows (they name our window as their proxy).
// The user-interface thread talks to it through jobs it waits for; a job
// always ends, at the latest when its reply timeout runs out, so a client
// that never answers cannot hang the program.

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/Display.h"

namespace hk {

// The format of a property whose items are 32-bit words (atoms, times,
// sizes): the selection and the drops both write and read them.
inline constexpr int kWordsFormat = 32;

class XDropTarget;

// A drop whose data is in: the program's window it was dropped on (the X
// window), the point on the screen and the data by type, richest first.
struct XDropDone {
    unsigned long xwindow = 0;
    int32_t x = 0, y = 0;
    std::vector<HostClipFormat> formats;
};

class XSelection {
public:
    XSelection();
    ~XSelection();
    XSelection(const XSelection&) = delete;
    XSelection& operator=(const XSelection&) = delete;

    // Opens the connection and starts the thread; false without an X display.
    // On the selection thread, onDrop is called when a drop's data is in and
    // onLost when another program took the clipboard from us.
    bool Start(std::function<void()> onDrop, std::function<void()> onLost);
    // Stops and joins the thread, then closes the connection.
    void Stop();
    bool Running() const { return m_thread.joinable(); }
    // True for the connection the thread owns (its errors are its own).
    bool IsOurs(::Display* d) const { return d && d == m_connection.load(std::memory_order_acquire); }
    // The window that stands in for the program's windows as drop target.
    unsigned long ProxyWindow() const { return m_window; }

    // Makes the formats (MIME type -> bytes) this program's clipboard; an
    // empty list still takes the clipboard, so that nothing older is pasted.
    bool Offer(std::vector<HostClipFormat> formats);
    // True while the clipboard is ours (the server is asked).
    bool Owned();
    // The bytes the clipboard's owner gives for the type; false when it has
    // none, answers nothing in time or sends more than a transfer may hold.
    bool Read(const std::string& type, std::vector<uint8_t>* bytes);
    // The types the clipboard's owner offers.
    bool Types(std::vector<std::string>* types);

    // The oldest drop whose data is in (each was announced once); false
    // when none waits.
    bool TakeDrop(XDropDone* drop);

    // The largest transfer taken from another program.
    static constexpr uint32_t kMaxTransfer = 256u << 20;

private:
    friend class XDropTarget;
    struct Job;
    struct Outgoing;

    void Run();
    void RunJob(Job& job);
    void Dispatch(XEvent& e);
    void OnRequest(const XSelectionRequestEvent& r);
    void OnPropertyDeleted(const XPropertyEvent& p);
    void ExpireOutgoing();
    // Hands the job to the thread and waits (lock held on m_lock) until it ended.
    std::shared_ptr<Job> RunOnThread(std::shared_ptr<Job> job, std::unique_lock<std::mutex>& lock);
    // Asks the selection's owner for the target into our window and reads
    // it, in increments when the owner sends it so.
    bool Convert(Atom selection, Atom target, unsigned long time, std::vector<uint8_t>* out, Atom* type);
    bool ConvertFrom(Atom selection, Atom target, unsigned long time, std::vector<uint8_t>* out, Atom* type);
    bool ReadProperty(Atom property, std::vector<uint8_t>* out, Atom* type, int* format);
    // Waits for an event the test accepts, answering all others meanwhile.
    bool WaitFor(const std::function<bool(const XEvent&)>& wanted, XEvent* got);
    Atom AtomOf(const std::string& name);
    std::string NameOf(Atom atom);
    void DeliverDrop(XDropDone drop);

    ::Display* m_x = nullptr;
    std::atomic<::Display*> m_connection{nullptr};
    unsigned long m_window = 0;
    int m_wakeFd = -1;          // an eventfd: jobs and the stop wake the thread
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::function<void()> m_onDrop;
    std::function<void()> m_onLost;
    std::unique_ptr<XDropTarget> m_drop;

    Atom m_clipboard = 0, m_targets = 0, m_incr = 0, m_timestamp = 0, m_multiple = 0, m_readInto = 0;
    size_t m_chunk = 0;
    bool m_timedOut = false;          // the last conversion had no answer
    Window m_silentOwner = 0;         // an owner that did not answer, and until when it is passed over
    std::chrono::steady_clock::time_point m_silentUntil;
    std::vector<std::unique_ptr<Outgoing>> m_outgoing;   // transfers in increments under way

    std::mutex m_lock;   // guards what follows
    std::condition_variable m_done;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_owned = false;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> m_offer;
    std::vector<XDropDone> m_drops;
};

} // namespace hk
