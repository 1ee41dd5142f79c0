/*
 * Binds scan kind 3, MSG_CmdAWid, s_value and a false flag into CCmdReqValue; StartCmdReqAWid
 * builds one and restores it so its prompt shows.
 */
#include "requests/CCmdReqAWid.h"

namespace {
constexpr int32_t kScanKind = 3;
}  // namespace

double CCmdReqAWid::s_value = 0.0;

CCmdReqAWid::CCmdReqAWid() : CCmdReqValue({kScanKind, MSG_CmdAWid, &s_value, false}) {}

IMObject* StartCmdReqAWid()
{
    auto* req = new CCmdReqAWid();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}
