#pragma once
// The subscription object: a list of (message id, subscriber) pairs that
// passes messages on to the subscribers of their id. A window publishes its
// input through one of its own; one global instance (slot 31, hSubscribe,
// made with MakeSubscribe(nullptr)) carries the system's notices, so that a
// sender tells whoever listens without knowing who that is.
//
// Subscribers are not counted references: one must unsubscribe (MSG_SubRemove)
// before it is destroyed.

#include <cstdint>

#include "basekit/core/IMObject.h"

// Subscription messages (class 0xF00).
enum : uint32_t {
    MSG_SubPublish = 3840,   // MSGS_SubPublish*
    MSG_SubAdd = 3841,       // MSGS_SubAdd*
    MSG_SubRemove = 3842,    // subscriber
    MSG_SubNotify = 3843,    // MSGS_SubNotify*, answered by subscribers
    MSG_SubAll = 3844,       // the id of an entry that hears every id
    // Not one of the system's own ids: answers 1 while an entry can reach a
    // subscriber, else 0. Every id of the published protocol answers 0, so a
    // publisher that wants to skip its publications while nobody listens
    // asks this instead. It sits in the subscription class, where no notice
    // is ever numbered, and is answered here, never passed on.
    MSG_SubHasSubscribers = 3845,
};

// The system's notices, sent to the global instance and heard under their
// own ids by the subscribers of each.
enum : uint32_t {
    MSG_NtfDocClosed = 0x1901,     // the document: a drawing document is going away
    MSG_NtfEntReplaced = 0x1902,   // MSGS_NtfEntReplaced*: a copy stands in for an object
    MSG_NtfEntErased = 0x1903,     // the entity: it was erased
    MSG_NtfCmdEnded = 0x1904,      // none: a normal command ended
    MSG_NtfTCmdEnded = 0x1905,     // none: a transparent command ended
};

struct MSGS_SubPublish {
    uint32_t msgId;
    void* parm;
};

struct MSGS_SubAdd {
    uint32_t msgId;          // 0 makes an entry that counts as free
    IMObject* subscriber;
};

// What a subscriber receives with MSG_SubNotify for a publication.
struct MSGS_SubNotify {
    IMObject* hSource;       // the object given to MakeSubscribe
    uint32_t msgId;
    void* parm;
};

struct MSGS_NtfEntReplaced {
    IMObject* document;
    uint32_t id;             // the id the copy carries, the same as the original's
};

class KV_EXPORT ISubscribe : public IMObject {
public:
    void SubPublish(uint32_t msgId, void* parm)
    {
        MSGS_SubPublish m{msgId, parm};
        Msg(MSG_SubPublish, &m);
    }
    void SubAdd(uint32_t msgId, IMObject* subscriber)
    {
        MSGS_SubAdd m{msgId, subscriber};
        Msg(MSG_SubAdd, &m);
    }
    void SubRemove(IMObject* subscriber) { Msg(MSG_SubRemove, subscriber); }
    // Tells the subscribers of a notice.
    void SubNotice(uint32_t notice, void* parm) { Msg(notice, parm); }
    bool SubHasSubscribers() { return MsgBool(Msg(MSG_SubHasSubscribers, nullptr)); }
};

// A new subscription object naming source in every delivery, or null.
BASEKIT_API ISubscribe* MakeSubscribe(IMObject* source);
