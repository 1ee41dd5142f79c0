#pragma once
// What a link does with the addresses it is given: the address its site
// icon is asked for, and the address as it may be shown. Both come from
// outside (a drawing, the clipboard, a drop), so both are strict: only
// "http" and "https" addresses give an icon address, over the scheme the
// link itself uses, and a user name or password in an address is never
// shown or sent along.

#include <string>

// Whether the address starts with "http://" or "https://" (any case).
bool KvwIsWebAddress(const char16_t* url);

// "<scheme>://<host>/favicon.ico" for a web address, the host without any
// "user:password@" part; empty for every other text and for an empty host.
std::u16string KvwLinkIconAddress(const char16_t* url);

// The address with any "user:password@" part of its host removed; any
// other text unchanged.
std::u16string KvwShownAddress(const char16_t* url);
