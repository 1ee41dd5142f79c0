#pragma once
// A source project: two file groups over the framework's own source tree, one
// of header files and one of source files, each built on its first use. The
// code tools search them; the text editor saves a file through the project so
// that the in-memory copy follows the file.
//
// The source folder is the setting "Folder" of the section "Source" in the
// settings manager (slot 59). Without a settings manager, or with the setting
// empty, the groups stay empty.

#include <cstdint>

#include "basekit/filegroups/IFileGroup.h"
#include "basekit/protocol/ProjectMsgs.h"

struct MSGS_ProjSave {              // 0x3FFF00CC
    IStr* path;
    IStr* text;
};

class KV_EXPORT IProject : public IMObject {
public:
    bool ProjIs() { return MsgBool(Msg(MSG_ProjIs, nullptr)); }
    // The groups are borrowed: the project keeps them.
    IFileGroup* ProjHeaders(bool useFolder) { return static_cast<IFileGroup*>(Msg(MSG_ProjHeaders, MsgParmBool(useFolder))); }
    IFileGroup* ProjSources(bool useFolder) { return static_cast<IFileGroup*>(Msg(MSG_ProjSources, MsgParmBool(useFolder))); }
    bool ProjSave(IStr* path, IStr* text)
    {
        MSGS_ProjSave m{path, text};
        return MsgBool(Msg(MSG_ProjSave, &m));
    }
};

// A new source project for the given path (kept with the project); null when
// memory runs out.
BASEKIT_API IProject* MakeProject(const char16_t* path);
