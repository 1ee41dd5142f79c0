/*
 * Binds scan kind 0, MSG_CmdDbl, s_value and a false flag into CCmdReqValue; StartCmdReqDbl builds
 * one and restores it so its prompt shows.
 */
#include "requests/CCmdReqDbl.h"

namespace {
constexpr int32_t kScanKind = 0;
}  // namespace

double CCmdReqDbl::s_value = 0.0;

CCmdReqDbl::CCmdReqDbl() : CCmdReqValue({kScanKind, MSG_CmdDbl, &s_value, false}) {}

IMObject* StartCmdReqDbl()
{
    auto* req = new CCmdReqDbl();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}
