#pragma once
// A second start of the program hands its document to the instance already
// running and ends. The running instance listens on a socket in a folder
// only its user may enter ($XDG_RUNTIME_DIR/<program>, or without that
// variable /tmp/<program>-<user number>, made 0700; a folder that is another
// user's, a link or open to others is refused and nothing is handed over);
// it takes a message only from a process of the same user, of at most
// kHandOverMaxBytes: the arguments as UTF-8, each ended by a zero byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/core/Export.h"

constexpr size_t kHandOverMaxBytes = 64 * 1024;

// The socket's path for the program name; "" for a name that cannot be a
// folder's.
PANEKIT_API std::string HandOverSocketPath(const char16_t* programName);

// Sends the arguments (the program's own name first left out) to the running
// instance; relative paths are made absolute first. True when that instance
// took them.
PANEKIT_API bool HandOverSend(const char16_t* programName, const std::vector<std::u16string>& args);

// The document a received message names: the last argument not starting
// with "-", which must be an absolute path. False for anything else.
PANEKIT_API bool HandOverPickDocument(const uint8_t* data, size_t size, std::u16string* document);

// Hands this process's first argument and those after it over, when there
// are any and an instance listens.
PANEKIT_API bool ForwardCommandLine(const char16_t* programName);

// Starts listening for later starts of the program: each document handed
// over reaches the document manager (slot 8) as MSG_DMgrLoadDoc {path, 0,
// open 1} from the main loop. The answer stops listening when released;
// null when no socket could be made.
PANEKIT_API IMObject* StartHandOverListener(const char16_t* programName);

// Starts listening as StartHandOverListener does and gives the listener to
// the window manager, which stops it (joining its thread) first when the run
// shuts down, before the queue and the managers it posts to go. False when
// there is no window manager or no socket could be made.
PANEKIT_API bool ListenForHandOvers(const char16_t* programName);
