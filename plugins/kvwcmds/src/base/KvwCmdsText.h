#pragma once
// The ground floor of the drawing-commands plug-in, below every command
// folder: the record of the loaded library (filled by the plug-in object
// while the library loads and kept for the life of the process) and the
// plug-in's own texts by number. The commands read only the texts.

#include <cstdint>

#include <drawkit.h>

// The one record of the loaded library.
CmdPluginLib& KvwCmdsLibrary();

// The plug-in's own text n (its text base plus n).
const char16_t* KvwCmdsText(uint32_t n);
