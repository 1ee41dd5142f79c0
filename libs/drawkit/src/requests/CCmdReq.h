#pragma once
// What every request shares: it is made as a request of the running
// command, is never repeated by an empty Enter, ends once by releasing
// itself with its result message, and on its way out lets a script that
// waits for it go on and takes its cursor out of the document it drew in.

#include <drawkit.h>

class CCmdReq : public CCmd {
public:
    ~CCmdReq() override;

protected:
    // continuesScript: whether ending sends the script manager MSG_ScriptContinue.
    explicit CCmdReq(bool continuesScript = true);

    // What every request answers alike, after its own messages: aborted or
    // broken off it ends with that message; it is a request, an empty Enter
    // never repeats it and Space is no Enter for it; its parent answers for
    // its work object; other command messages go to the base command, and
    // anything else is ignored.
    void* RequestMsg(MSGDISPATCH);
    // Ends with msg and parm for the parent; the object is gone afterwards.
    void* End(uint32_t msg, void* parm = nullptr);
    // MSG_CmdRestore handed to the parent, whose prompt shows.
    void* RestoreParent();
    // A message the parent answers for the request.
    void* AskParent(uint32_t id, void* parm);

    // For the requests that take a value off a drawing object: a move over
    // a canvas's view draws the request's cursor at the point under the
    // mouse, the mouse leaving erases it, and a press erases it and is
    // answered for the request to act on. A packet without a view or a
    // drawing engine under it is ignored.
    enum class CsrPress { kNone, kLeft, kRight };
    CsrPress FollowCursor(const MOUSEPKT* pkt, GPOINT3D* point);
    // The object under the cursor in the document the cursor is in (kept
    // in hHitEnt).
    enum class PickUnder { kNoDocument, kEmpty, kMissed, kHit };
    PickUnder PickAtCursor(IMObject** hit);
    // The pick box at the cursor point when asked, then the parent's own
    // cursor.
    void* DrawPickCursor(const MSGS_CmdDrawCsr* d, bool withBox);
    // Text typed at a request for one value: a command that runs at once,
    // after which the request keeps waiting; or one value of the scan kind
    // read into `value` (an int32_t or a double, as the kind reads); or no
    // text, or none that reads as such a value.
    enum class Typed { kNone, kImmediate, kValue };
    static Typed ScanOneValue(const char16_t* text, int32_t scanKind, void* value);
    // MSG_CmdRestore for the parent, and the prompt box kept shown.
    void* RestoreKeepingPrompt(void* parm);
    // The document of the current canvas, or null.
    static IMObject* CanvasDocument();

    IMObject* m_csrDoc = nullptr;     // the document it drew a cursor into, not held

private:
    bool m_continuesScript;
};
