#pragma once
// The plug-in's registration table: every command name with its start
// function, in the order the names are registered. Rows carry their fixed
// number in the full table, so that a command added later goes in its place
// and the order of the registered names never changes. Rows marked as
// variant rows are registered only when the application is not the sibling
// variant; the application is asked once, between rows 70 and 71.

#include <cstddef>
#include <cstdint>

#include <drawkit.h>

// The table, in registration order.
const CmdRow* KvwCmdRows(size_t* count);

// The last row registered before the application is asked which variant it is.
constexpr uint32_t kKvwVariantTestAfterRow = 70;
// The identity flags that mark the sibling variant.
constexpr uint32_t kKvwVariantFlags = 5;

// Sends MSG_CmdMgrRegister for each row in order; the answers are not looked
// at. Without a system object the application counts as the main variant.
void RegisterKvwCommands(IMObject* cmdMgr, ISystem* system);
