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

    // Ends with msg and parm for the parent; the object is gone afterwards.
    void* End(uint32_t msg, void* parm = nullptr);
    // MSG_CmdRestore handed to the parent, whose prompt shows.
    void* RestoreParent();
    // A message the parent answers for the request.
    void* AskParent(uint32_t id, void* parm);

    IMObject* m_csrDoc = nullptr;     // the document it drew a cursor into, not held

private:
    bool m_continuesScript;
};
