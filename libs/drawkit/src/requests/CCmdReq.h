#pragma once
// The rung of every request: it is made as a request of the running
// command, is never repeated by an empty Enter, ends once by releasing
// itself with its result message, and on its way out lets a script that
// waits for it go on and takes its cursor out of the document it drew in.
//
// It answers what every request answers alike (CCmd's one handler
// dispatches): Esc or an empty Enter ends it with that message; it is a
// request, an empty Enter never repeats it and Space is no Enter for it;
// MSG_CmdRestore shows the parent's prompt; its parent answers for its
// work object; other command ids have CCmd's answers and ids of any other
// class are ignored. A request overrides the On… handlers it answers
// differently.

#include <drawkit.h>

class CCmdReq : public CCmd {
public:
    ~CCmdReq() override;

protected:
    // continuesScript: whether ending sends the script manager MSG_ScriptContinue.
    explicit CCmdReq(bool continuesScript = true);

    void* OnAbort(MSGP) override;            // ends with MSG_CmdAbort
    void* OnCmdBreak(MSGP) override;         // ends with MSG_CmdBreak
    void* OnCmdRestore(MSGP) override;       // the parent's prompt
    void* OnCmdGetWorkEnt(MSGP) override;    // the parent's work object
    // The three questions every request answers (MSG_CmdIsRequest,
    // MSG_CmdIsRepeatable, MSG_CmdSpaceIsEnter), then CCmd's answers to
    // command ids; any other id is ignored.
    void* OnOther(MSGDISPATCH) override;
    // Ends with msg and parm for the parent; the object is gone afterwards.
    void* End(uint32_t msg, void* parm = nullptr);
    // MSG_CmdRestore handed to the parent, whose prompt shows.
    void* RestoreParent();
    // A message the parent answers for the request.
    void* AskParent(uint32_t id, void* parm);
    // The cursor the parent draws, at the point the request draws it.
    void* ParentDrawCsr(const MSGS_CmdDrawCsr* d);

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
