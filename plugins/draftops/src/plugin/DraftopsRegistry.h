#pragma once
// The plug-in's registration table: every command name with its start
// function, in the order the names are registered. Rows carry their fixed
// number in the full table of 27, so that a command added later goes in its
// place and the order of the registered names never changes.

#include <cstddef>
#include <cstdint>

#include <drawkit.h>

// The number of rows of the full table.
constexpr uint32_t kDraftopsFullTable = 27;

// The table, in registration order.
const CmdRow* DraftopsRows(size_t* count);

// Sends MSG_CmdMgrRegister for each row in order, with no condition on any
// row; the answers are not looked at.
void RegisterDraftopsCommands(IMObject* cmdMgr);
