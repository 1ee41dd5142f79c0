#pragma once
// The start of a new object's in-place text editor, posted through the main
// queue so that it comes once the command that made the object has ended.
// The queue keeps no reference to what it delivers to, and the object may be
// gone before the post comes: UNDO erased it, it was deleted, its document
// was closed or released. So the post names no object: the relay keeps the
// object's document and id under a ticket number, posts the number to
// itself, and looks the object up only when the queue delivers it. An id
// that has left the document's index (erased and destroyed objects leave
// it), a document that has gone meanwhile (it tells the system's notices as
// it goes, and the relay listens while anything waits) or one whose views
// have all closed since lets the post go.
//
// Every command that leaves a new object for the user to type into posts
// through it: the drawing commands' shared steps and the drag that drops a
// new object from a factory. The relay is the library's, so the program has
// exactly one, whichever plug-in posts.
//
// Interface (stable):
//   static bool CNewTextRelay::Post(IMObject* object);

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "drawkit/core/Export.h"

class DRAWKIT_API CNewTextRelay final : public IMObject {
public:
    void* Msg(MSGDISPATCH) override;
    // One relay for the process, never destroyed: a post may wait in the
    // queue past any command and any document.
    void Release() override {}
    void AddRef() override {}

    // Posts MSG_EntEditNewText for the object. False when nothing was
    // posted: no main queue, no system notices to hear a document go by, an
    // object without a document or an id, or the queue refused the post.
    static bool Post(IMObject* object);

private:
    struct Waiting {
        uint32_t ticket;
        IMObject* doc;   // not counted: dropped when the document goes
        uint32_t id;
        bool viewed;     // the document showed in a view when the post was made
    };

    // The ticket the object waits under, or 0 when it cannot wait.
    uint32_t Wait(IMObject* object);
    void Forget(uint32_t ticket);
    // Listens to the system notices that stand now; false without them.
    bool Listen();
    // Stops listening and lets the notices go.
    void StopListening();
    void* OnDeliver(uint32_t ticket);
    void* OnDocClosed(IMObject* doc);

    std::vector<Waiting> m_waiting;
    uint32_t m_lastTicket = 0;
    IMObject* m_notices = nullptr;   // the notices listened to, held while anything waits
};
