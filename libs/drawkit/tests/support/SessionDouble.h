#pragma once
// A session manager that hands out a session record the test sets.

#include <drawkit.h>

class SessionDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_SessGetData ? &data : nullptr; }
    SESSIONDATA data{};
};
