/*
 * Returns the public-address service's address as set by KV_PUBLIC_ADDRESS_URL when building, else
 * empty.
 */
#include "service/PublicAddressUrl.h"

#ifndef KV_PUBLIC_ADDRESS_URL
#define KV_PUBLIC_ADDRESS_URL u""
#endif

std::u16string PublicAddressUrl() { return KV_PUBLIC_ADDRESS_URL; }
