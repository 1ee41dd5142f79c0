#pragma once
// The drawing plug-in's own texts: the type names and listing formats that
// its objects show, on every floor. They are texts of the plug-in's resource
// script, numbered from the plug-in's text base (the plug-in number the
// plug-in manager gave the plug-in's id, shifted left by 16 bits). The base
// is kept here, below every object that reads a text; the plug-in object
// sets it when it is made.

#include <cstdint>

// The text base in use: 0 until the plug-in object sets it.
uint32_t& KvwTextBase();

// The plug-in's own text n (its text base plus n).
const char16_t* KvwText(uint32_t n);
