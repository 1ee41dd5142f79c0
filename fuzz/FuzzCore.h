#pragma once
// The core objects the fuzz targets need, made once per process: the
// system and services objects, the object tree, the plug-in and pack managers.
#include <basekit.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// A broken promise of the code under test is a finding: stop the run, saying
// which promise it was (the checks are inlined out of the stack trace).
inline void FuzzCheck(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!ok) {
        std::fprintf(stderr, "broken check at %s:%d\n", file, line);
        std::abort();
    }
}

// A new folder of its own under $TMPDIR ("<prefix>.XXXXXX") for a target
// that reads files, removed with everything in it when the run ends. A
// memory folder as $TMPDIR keeps the writes fast.
inline std::string FuzzScratchFolder(const char* prefix)
{
    struct Folder {
        std::string path;
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder folder;
    FuzzCheck(folder.path.empty());   // one per run
    folder.path = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
    FuzzCheck(mkdtemp(folder.path.data()) != nullptr);
    return folder.path;
}

// Only the system and services objects, made at the first call: enough for
// targets that parse or draw without the object tree and the packs.
inline void FuzzCoreObjects()
{
    if (pgp && pgp[hServices])
        return;
    GetGPAdr();
    InitGPPtrs();
    MakeSystemObject(0);
    pgp[hServices] = MakeServices();
}

struct FuzzCore {
    FuzzCore()
    {
        GetGPAdr();
        InitGPPtrs();
        MakeSystemObject(0);
        pgp[hServices] = MakeServices();
        DbInitMasterList();
        pgp[hXPMgr] = MakeXPMgr();
        pgp[hPackMgr] = MakePackMgr();
    }
};
