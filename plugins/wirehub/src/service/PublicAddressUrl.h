#pragma once
// The address of the outside service that answers a client's public IPv4
// address: a value of the installation, empty in this build, in which case
// the look-up answers 0 at once and sends nothing.

#include <string>

std::u16string PublicAddressUrl();
