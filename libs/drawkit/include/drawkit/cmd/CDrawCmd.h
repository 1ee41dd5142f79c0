#pragma once
// The base of the commands that build drawing objects from the points a user
// gives. Flat and spatial commands take the same steps with another point,
// so the base is one template over the point type its requests give
// (GPOINT2D or GPOINT3D).
//
// A command is a row of data (DrawCmdRow), a moving point (DrawCmdMoving)
// when the base is to move one of its object's points, and the handlers
// that really differ. The base owns what every drawing command does alike:
// - the state (0 before the first answer) and three of CCmd's handlers:
//   OnCmdRestore (the state's prompt), OnCmdDrawCsr (the cross-hair and,
//   with a moving point, that point and the object drawn at once) and the
//   request's point result, copied and handed to OnPoint; every other id
//   keeps CCmd's answer (MSG_CmdGetWorkEnt: the object in slot 103);
// - the start: StartDrawCmd makes the command, marks the undo step when the
//   row says so, and starts the row's request;
// - the object under construction: the first one after the container check
//   and, where the row says, the undo mark; the next ones without either;
//   its point fields; its hand-over. The base keeps what it made and asserts
//   that slot 103 still holds it whenever it uses it.
// A derived class overrides the On… handlers it answers differently.

#include <cstdint>
#include <new>
#include <span>
#include <type_traits>

#include <basekit.h>

#include "drawkit/cmd/CCmd.h"
#include "drawkit/cmd/DrawCmdSteps.h"
#include "drawkit/core/Export.h"

// Where a drawing command marks the undo step its objects belong to.
enum class DrawCmdUndo : uint8_t {
    AtFirstObject,   // once the document took the kind: a refusal leaves no step
    AtStart,         // in the start function, before the first request
};

// How the moving point is set once the user gives it; while the cursor
// moves it, it is always set by key.
enum class DrawCmdEnd : uint8_t {
    ByKey,           // through the metadata manager, as the cursor sets it
    BySetter,        // through the object's own setter, which keeps its derived data in step
};

// What one drawing command is, as data.
struct DrawCmdRow {
    uint32_t kind;                       // the object made: 0x60000 | record type
    uint32_t field;                      // metadata type code of its point fields
    const char16_t* request;             // the request started for every point
    DrawCmdUndo undo;
    CmdTextFn text;
    std::span<const uint32_t> prompts;   // text number by state; 0 or a state past the end has none
};

// The point of the object under construction that follows the cursor, for
// a command that leaves it to the base: the base's cursor drawing moves it,
// and SetMovingPoint sets it once the user gives it.
struct DrawCmdMoving {
    const char16_t* key;                 // the point that follows the cursor
    int32_t index;                       // that point's index for the object's setter
    DrawCmdEnd end;
};

template <class Cmd, class... Args>
IMObject* StartDrawCmd(Args... args);

template <class Pt>
class DRAWKIT_API CDrawCmd : public CCmd {
    static_assert(std::is_same_v<Pt, GPOINT2D> || std::is_same_v<Pt, GPOINT3D>,
                  "a drawing command takes flat or spatial points");

protected:
    // The row and the moving point are kept by reference: they are
    // constants of the plug-in. Without a moving point the command draws
    // the object it builds itself (its own OnCmdDrawCsr).
    explicit CDrawCmd(const DrawCmdRow& row, const DrawCmdMoving* moving = nullptr);

    // MSG_CmdRestore: the prompt of the current state.
    void* OnCmdRestore(MSGP) override;
    // MSG_CmdDrawCsr: the cross-hair through the cursor in every state;
    // while the command holds the object it builds and has a moving point,
    // that point follows the cursor and the object alone is drawn at once.
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    // The point the request ended with, copied (the request that held it is
    // going): the derived class hands it to its handler for the state.
    virtual void OnPoint(const Pt& p) = 0;
    // Every other handler is CCmd's; a command overrides what it takes.

    // The first object of a run: the container check, the undo mark where
    // the row puts it, the object made temporary into slot 103. Null when
    // the command has ended (refused, or nothing made): the caller returns
    // at once without touching the command again.
    IMObject* MakeFirst();
    // A further object of the run, into the container the check chose, with
    // no check and no undo mark; null as for MakeFirst.
    IMObject* MakeNext();
    // A point field of the object under construction, by key.
    void SetPoint(const char16_t* key, const Pt& p);
    // The moving point, given: set as its record says (a command with a
    // moving point only).
    void SetMovingPoint(const Pt& p);
    // The object under construction is complete: it leaves slot 103 and
    // becomes part of the drawing.
    void HandOver();
    // Starts the row's request; with a base point the point continues from
    // the one just given.
    void Ask(bool fromBasePoint);
    // The object under construction, or null before it is made and after
    // it was handed over.
    IMObject* Made() const { return m_made; }
    // The object under construction leaves the command's hands without a
    // hand-over (the command released it, or another took it on).
    void Forget() { m_made = nullptr; }

    int32_t state = 0;

private:
    template <class Cmd, class... Args>
    friend IMObject* StartDrawCmd(Args... args);

    static constexpr uint32_t kResultMsg = std::is_same_v<Pt, GPOINT2D> ? MSG_CmdGPoint2 : MSG_CmdGPoint3;
    static constexpr uint32_t kPointField = std::is_same_v<Pt, GPOINT2D> ? MDT_PT2 : MDT_PT3;

    // What the start function does once the command is current.
    void Begin();
    // The request's point result: the one of the command's point type is
    // copied and handed to OnPoint, the other is CCmd's unexpected result.
    void* OnCmdGPoint2(MSGP) final;
    void* OnCmdGPoint3(MSGP) final;
    void* OnResult(MSGP);
    // The object under construction: the one made, still in slot 103.
    IMObject* Work() const;

    const DrawCmdRow& m_row;
    const DrawCmdMoving* m_moving;
    IMObject* m_made = nullptr;   // not counted: slot 103 holds it until it is handed over
};

// A drawing command's start function: the command (current, waiting for its
// first answer), or null when it could not be made. The arguments go to the
// command's constructor (one class, started in more than one way).
template <class Cmd, class... Args>
IMObject* StartDrawCmd(Args... args)
{
    auto* cmd = new (std::nothrow) Cmd(args...);
    if (!cmd)
        return nullptr;
    cmd->Begin();
    return cmd;
}

// Both instances are compiled in drawkit and exported from there. The point
// types are hidden outside their library, which would hide the instances
// too: each names its export itself.
extern template class DRAWKIT_API CDrawCmd<GPOINT2D>;
extern template class DRAWKIT_API CDrawCmd<GPOINT3D>;
