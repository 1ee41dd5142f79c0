#pragma once
// The end of every request a worker runs (HTTP, mail, name look-ups): the
// result's code set and the result posted to the requester through the main
// message queue.

#include <basekit.h>

#include <cstdint>

namespace netreply {

// Sets the code and posts MSG_NetReply to replyTo, or to the object that
// ref names in the reference list when the reply is delivered; with
// neither, or when that number names nobody then, the result is released.
void Post(IData* result, int32_t code, IMObject* replyTo, uint32_t ref);

} // namespace netreply
