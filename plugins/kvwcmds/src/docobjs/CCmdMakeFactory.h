#pragma once
// MAKEFACTORY: an object factory from two picks. A copy of the first pick
// becomes the prototype the factory hands out, a copy of the second the
// figure the factory shows; each copy takes its object's place and id, and
// both become the factory's children. The command marks its own undo step
// before the first copy, so that a failure (a pick without an origin point,
// a document that refuses factories, Esc) takes back its copies alone and
// never what the command before it made; an empty Enter leaves the copies.
//
// It stands on the editing rung: its prompts are the row's by state and its
// one undo step is the rung's, marked by the command at the first pick
// (not by the start) and rolled back when the run is abandoned.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CEditCmd.h>

class CCmdMakeFactory final : public CEditCmd {
public:
    CCmdMakeFactory();
    ~CCmdMakeFactory() override;

    // Asks for the first pick; nothing is marked yet.
    void AskFirst();

private:
    void* OnCmdEnt(MSGP) override;
    // Takes back the copies made so far and ends the command.
    void* OnAbort(MSGP) override;
    // An empty Enter: the copies made so far stay.
    void* OnCmdBreak(MSGP) override;
    void Build();

    IMObject* m_proto = nullptr;       // counted while held
    IMObject* m_display = nullptr;     // counted while held
    GPOINT3D m_protoOrigin{};
    GPOINT3D m_displayOrigin{};
};

IMObject* StartCmdMakeFactory();
