#pragma once
// MAKEFACTORY: an object factory from two picks. A copy of the first pick
// becomes the prototype the factory hands out, a copy of the second the
// figure the factory shows; each copy takes its object's place and id, and
// both become the factory's children. The command marks its own undo step
// before the first copy, so that a failure (a pick without an origin point,
// a document that refuses factories, Esc) takes back its copies alone and
// never what the command before it made; an empty Enter leaves the copies.

#include <cstdint>

#include <drawkit.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdMakeFactory final : public CCmd {
public:
    CCmdMakeFactory();
    ~CCmdMakeFactory() override;

    void Begin();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdEnt(MSGP) override;
    // Takes back the copies made so far and ends the command.
    void* OnAbort(MSGP) override;
    // An empty Enter: the copies made so far stay.
    void* OnCmdBreak(MSGP) override;
    void Build();

    int32_t m_state = 0;
    bool m_marked = false;             // the command's own undo step is open
    IMObject* m_proto = nullptr;       // counted while held
    IMObject* m_display = nullptr;     // counted while held
    GPOINT3D m_protoOrigin{};
    GPOINT3D m_displayOrigin{};
};

IMObject* StartCmdMakeFactory();
