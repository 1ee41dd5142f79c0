/*
 * Starts the 3-D window request and at once runs the point request for its first corner.
 */
#include "requests/CCmdReqWin3.h"

CCmdReqWin3::CCmdReqWin3() : CCmdReqWin(true) {}

IMObject* StartCmdReqWin3()
{
    auto* req = new CCmdReqWin3();
    req->AskCorner();
    return req;
}
