/*
 * Binds scan kind 2, MSG_CmdBrng, s_value and a true flag into CCmdReqValue; StartCmdReqBrng
 * builds one and restores it so its prompt shows.
 */
#include "requests/CCmdReqBrng.h"

namespace {
constexpr int32_t kScanKind = 2;
}  // namespace

double CCmdReqBrng::s_value = 0.0;

CCmdReqBrng::CCmdReqBrng() : CCmdReqValue({kScanKind, MSG_CmdBrng, &s_value, true}) {}

IMObject* StartCmdReqBrng()
{
    auto* req = new CCmdReqBrng();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}
