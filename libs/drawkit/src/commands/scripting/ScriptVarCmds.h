#pragma once
// LISTVARS and CLEARVARS: the script variables listed into a report file
// and shown, or all removed. Both act at once and leave no command behind.

#include <drawkit.h>

IMObject* StartCmdListVars();
IMObject* StartCmdClearVars();

// The listing's file, in the user's documents folder.
constexpr char16_t kListVarsFile[] = u"listvars.txt";
