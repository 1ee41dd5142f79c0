#pragma once
// LIKE and KEEP: pick an entity while another command builds one; the
// entity being built takes the picked one's properties and fill, and KEEP
// also makes them the drawing's current ones.

#include <drawkit.h>

class CCmdLike : public CCmd {
public:
    explicit CCmdLike(bool keep);

    void* Msg(MSGDISPATCH) override;

    // Runs the pick request.
    void Begin();

private:
    void* OnRestore();
    void* OnEntity(MSGP);

    uint8_t m_keep;
};

// Registers LIKE and KEEP in the command manager's immediate registry.
void RegisterLikeCmds();
