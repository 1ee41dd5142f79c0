/*
 * Binds scan kind 4 and MSG_CmdInt with no value pointer into CCmdReqValue; StartCmdReqInt builds
 * one and restores it so its prompt shows.
 */
#include "requests/CCmdReqInt.h"

namespace {
constexpr int32_t kScanKind = 4;
}  // namespace

CCmdReqInt::CCmdReqInt() : CCmdReqValue({kScanKind, MSG_CmdInt, nullptr, false}) {}

IMObject* StartCmdReqInt()
{
    auto* req = new CCmdReqInt();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}
