#pragma once
// The system object. Its state is the process's view of the platform: the
// named paths, the main thread, the timer resolution and the run flags.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/system/ISystem.h"

class CSystemM : public ISystem {
public:
    explicit CSystemM(int32_t instance);
    ~CSystemM() override;

    void* Msg(uint32_t id, void* parm) override;

private:
    void* OnAlloc(MSGP);
    void* OnRealloc(MSGP);
    void* OnFree(MSGP);

    int32_t m_instance;
    int32_t m_inputLang = 1;
};
