#pragma once
// The control maker: keywords by name and by type id, and the template
// runner.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IMakeMgr.h"

class CMakeMgr : public IMakeMgr {
public:
    CMakeMgr();
    ~CMakeMgr() override;

    void* Msg(MSGDISPATCH) override;

    void* OnRunScript(MSGP);
    void* OnAddKeyword(MSGP);
    void* OnTypeId(uint32_t id, void* parm);

    // The parent stack: the given parent and at most 63 levels of "{".
    static constexpr size_t kStackDepth = 64;

private:
    IMObject* Run(IMObject* parent, const char16_t* text);

    INameTree* m_names = nullptr;   // keyword -> maker
    IIndex* m_types = nullptr;      // type id - 4096 -> maker
    uint32_t m_nextFree = CTLTYPE_FIRSTFREE;
};
