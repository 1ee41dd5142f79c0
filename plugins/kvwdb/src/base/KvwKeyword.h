#pragma once
// Whether a script's text is one of an object's keywords: the keywords are
// one list of names, each ending in ';', the list ending in an empty name.
// The system's string service finds it when it stands; without it (a
// drawing read by a tool, a test) a text equal to the list's only keyword,
// in any case, is one.

bool KvwIsKeyword(const char16_t* keywords, const char16_t* text);
