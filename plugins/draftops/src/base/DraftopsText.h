#pragma once
// The ground floor of the CAD editing plug-in, below every command folder:
// the record of the loaded library (filled by the plug-in object while the
// library loads and kept for the life of the process) and the plug-in's own
// texts by number. The commands read only the texts; their fields, the
// objects they make and their drawing go through drawkit's command steps.

#include <cstdint>

#include <drawkit.h>

// The one record of the loaded library.
CmdPluginLib& DraftopsLibrary();

// The plug-in's own text n (its text base plus n).
const char16_t* DraftopsText(uint32_t n);
