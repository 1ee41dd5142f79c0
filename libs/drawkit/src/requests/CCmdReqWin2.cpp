/*
 * Starts the 2-D window request and at once runs the point request for its first corner.
 */
#include "requests/CCmdReqWin2.h"

CCmdReqWin2::CCmdReqWin2() : CCmdReqWin(false) {}

IMObject* StartCmdReqWin2()
{
    auto* req = new CCmdReqWin2();
    req->AskCorner();
    return req;
}
