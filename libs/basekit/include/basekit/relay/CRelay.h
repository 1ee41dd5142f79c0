#pragma once
// Stands in for an asker that may be gone before its answers come. The
// answering side (a dialog, an editor, a queued post, a folder walk) is given
// the relay in the asker's place; the relay passes each answer on only while
// the asker is still there, and otherwise drops it, letting go of whatever
// the answer carries.
//
// The asker is named in one of two ways:
//   - by pointer: the asker's side holds the relay (RelayHold below) and
//     detaches it before the asker goes;
//   - by reference number: looked up in the reference list (slot 90) on
//     every answer, so a number the asker has removed names nobody and the
//     answer is dropped. This is the way for answers made off the main
//     thread, which must not touch a count: the relay is made there and
//     handed over whole with the post.
//
// The relay is counted. It is made with one reference, the maker's. Every
// answerer that keeps it holds one more (Join) and lets go through its
// route: after its last answer or at its end. The relay goes when both
// sides have let go, in either order.
//
// Routes say which messages the relay takes and what each becomes; the
// table is the caller's and must outlive the relay (a static table).

#include <cstdint>
#include <span>

#include "basekit/core/Export.h"
#include "basekit/core/IMObject.h"
#include "basekit/core/ObjRef.h"

class BASEKIT_API CRelay final : public IMObject {
public:
    // What the relay does with one message from the answering side.
    enum class Take : uint8_t {
        kPass,   // passed on to the asker; more may come
        kLast,   // passed on; the answerer that sent it lets go of the relay
        kEnd,    // the answerer has ended and lets go; nothing is passed on
    };

    struct Route {
        uint32_t in;    // the message the answering side sends
        uint32_t out;   // the message the asker hears
        Take take;
        // The parameter the asker hears, made from the one sent; a null
        // result holds the answer back. Without it the parameter goes as sent.
        void* (*shape)(void* parm) = nullptr;
        // Lets go of what an answer carries when it reaches nobody.
        void (*drop)(void* parm) = nullptr;
    };

    // A relay to the asker, or to the object the number names in the
    // reference list; null when memory runs out.
    static CRelay* ToAsker(IMObject* asker, std::span<const Route> routes);
    static CRelay* ToRef(uint32_t ref, std::span<const Route> routes);

    void* Msg(uint32_t id, void* parm) override;

    // One more answerer keeps the relay until its route lets go. An answerer
    // that could not be made gives that hold back with Release.
    void Join() { AddRef(); }
    // The asker is going: nothing is passed on any more.
    void Detach();

private:
    CRelay(IMObject* asker, uint32_t ref, std::span<const Route> routes) : m_asker(asker), m_ref(ref), m_routes(routes) {}

    // The asker if it is still there.
    IMObject* Asker() const;
    void* OnAnswer(const Route& route, void* parm);

    IMObject* m_asker;   // not held: its side detaches the relay before it goes
    uint32_t m_ref;      // its reference number, 0 when named by pointer
    std::span<const Route> m_routes;
};

// The asker's side of a relay: it lets go of the relay detached, so that no
// answer can reach the asker once the hold is gone or replaced.
class RelayHold {
public:
    RelayHold() = default;
    explicit RelayHold(CRelay* relay) : m_relay(relay) {}   // takes over the caller's reference
    ~RelayHold() { Reset(); }
    RelayHold(const RelayHold&) = delete;
    RelayHold& operator=(const RelayHold&) = delete;

    CRelay* Get() const { return m_relay.Get(); }
    CRelay* operator->() const { return m_relay.Get(); }
    explicit operator bool() const { return static_cast<bool>(m_relay); }

    // Detaches and lets go of the held relay, and takes over relay's reference.
    void Reset(CRelay* relay = nullptr)
    {
        if (m_relay)
            m_relay->Detach();
        m_relay.Reset(relay);
    }

private:
    ObjRef<CRelay> m_relay;
};
