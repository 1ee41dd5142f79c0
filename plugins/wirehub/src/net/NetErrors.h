#pragma once
// The socket result codes the plug-in's own code gives, named once. The
// service answers in one numbering (errno and the resolver's results are
// turned into it in NetSocket.cpp, NetErrorText.cpp words every code); the
// codes a requester tests for (NETERR_TIMEDOUT, NETERR_CLOSED …) are
// published in the network protocol header, these stay inside the plug-in.

#include <cstddef>
#include <cstdint>

enum : int32_t {
    kNetBadDescriptor = 10009,   // no file to read, no descriptor
    kNetNotASocket = 10038,      // a call given no socket
    kNetNoBuffers = 10055,       // no memory for what arrived
    kNetNotConnected = 10057,    // a send or receive on a closed connection
    // The resolver's answers.
    kNetHostNotFound = 11001,
    kNetTryAgain = 11002,
    kNetNoRecovery = 11003,
    kNetNoAddress = 11004,
};

// True when no two rows of a code table share a key: the tables that word
// the codes or map errno onto them are searched front to back, so a second
// row for a key would never be read. Checked where each table is compiled.
template <class Row, size_t N, class Key>
constexpr bool KeysOnce(const Row (&rows)[N], Key key)
{
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if (key(rows[i]) == key(rows[j]))
                return false;
    return true;
}
