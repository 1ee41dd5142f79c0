#pragma once
// What a family of commands needs to be known by name: its table of rows,
// the one registrar that sends them to the command manager, and, for a
// command plug-in, the record of the loaded library (its texts by number)
// and the start-up that makes the plug-in object when the library loads.
// drawkit's own families and every command plug-in register through it.

#include <cstddef>
#include <cstdint>
#include <new>

#include <basekit.h>

#include "drawkit/cmd/CmdRecords.h"
#include "drawkit/core/Export.h"

// One command of a family's table. Rows carry their fixed number in the
// family's full table, so a command added later goes in at its place and the
// order of the registered names never changes.
struct CmdRow {
    uint32_t row;           // place in the full table, 1-based
    const char16_t* name;
    CmdStartFn start;
    bool variantOnly;       // left out in the sibling variant
};

// Whether the rows are numbered 1 to fullTable in rising order, each once:
// the tables check themselves with it at compile time.
template <size_t N>
constexpr bool CmdRowsInOrder(const CmdRow (&rows)[N], uint32_t fullTable = UINT32_MAX)
{
    for (size_t i = 0; i < N; ++i) {
        if (rows[i].row < 1 || rows[i].row > fullTable)
            return false;
        if (i > 0 && rows[i - 1].row >= rows[i].row)
            return false;
    }
    return true;
}

// How a table is registered: into which of the manager's two registries
// (MSG_CmdMgrRegister or, for commands that run inside any other,
// MSG_CmdMgrRegisterImm), and whether the application is asked which variant
// it is. With variant flags the system object is asked once, just before the
// first row past askAfterRow (after the last row when there is none), and
// the variant-only rows are left out when it has any of the flags; without
// a system object the application counts as the main variant.
struct CmdRegistration {
    uint32_t msg = MSG_CmdMgrRegister;
    ISystem* system = nullptr;
    uint32_t variantFlags = 0;      // 0: the question is never asked
    uint32_t askAfterRow = 0;
};

// The registration of a family of commands that run inside any command.
constexpr CmdRegistration kCmdImmediate{MSG_CmdMgrRegisterImm};

// Sends the registration message for each row in order; the answers are not
// looked at. Without a command manager nothing is sent (the variant question
// is still asked).
DRAWKIT_API void RegisterCmdRows(IMObject* cmdMgr, const CmdRow* rows, size_t count, const CmdRegistration& how);

template <size_t N>
void RegisterCmdRows(IMObject* cmdMgr, const CmdRow (&rows)[N], const CmdRegistration& how = {})
{
    RegisterCmdRows(cmdMgr, rows, N, how);
}

// A command plug-in's library-wide values, set once by its plug-in object
// while the library loads and kept for the life of the process: the module
// handle, the plug-in object, the plug-in number the plug-in manager gave
// its id and the text base of its own resource script (that number shifted
// left by 16 bits).
struct CmdPluginLib {
    void* module = nullptr;
    IMObject* plugin = nullptr;
    int32_t slot = -1;
    uint32_t textBase = 0;

    // The plug-in's own text n (its text base plus n).
    const char16_t* Text(uint32_t n) const { return RscText(textBase + n); }
};

// The start-up file of a command plug-in: when the start-up script loads the
// library, the plug-in object (made from the module handle) is put into the
// plug-in list, and registers its commands, before the loader returns. The
// host looks nothing up in the library; a failure is logged with the tag and
// the text and leaves no command registered. Nothing here starts a thread.
// Written once, at file scope, in the one source that defines the library's
// pointer table.
#define KV_CMD_PLUGIN_ATTACH(PluginClass, logTag, failureText)                  \
    KV_DEFINE_PGP()                                                             \
    namespace {                                                                 \
    struct CmdPluginAttach {                                                    \
        CmdPluginAttach()                                                       \
        {                                                                       \
            static int anchor;                                                  \
            if (!pgp)                                                           \
                return;                                                         \
            /* Without the plug-in list the object would belong to nothing. */ \
            if (!pgp[hXPList] || !new (std::nothrow) PluginClass(&anchor))      \
                KvLogStr(logTag, failureText);                                  \
        }                                                                       \
    } cmdPluginAttach;                                                          \
    }
