#pragma once
// What a source project answers: the code tools ask it for its file groups,
// the text editor saves a file through it. Declared here only; the project
// is in basekit/filegroups.

#include <cstdint>

enum : uint32_t {
    MSG_ProjIs = 0x3FFF00C8,             // -: 1
    MSG_ProjHeaders = 0x3FFF00C9,        // folder switch (non-null: use the source folder): IFileGroup*
    MSG_ProjSources = 0x3FFF00CA,        // folder switch: IFileGroup*
    // The save has two names, the text editor's (first) and the project's:
    // one message to one object, with the same record ({IStr* path, IStr* text}).
    MSG_ProjectSaveFile = 0x3FFF00CC,    // MSGS_ProjectSaveFile*: 1 written, 0 failed
    MSG_ProjSave = MSG_ProjectSaveFile,  // MSGS_ProjSave*
};
