#pragma once
// The command "TEST": a name the command line and scripts can run to see
// that the command manager answers. It does nothing and is done at once.

#include <basekit.h>

constexpr char16_t kTestCommand[] = u"TEST";

IMObject* StartCmdTest();
