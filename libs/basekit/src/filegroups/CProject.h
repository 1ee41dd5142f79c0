#pragma once
// The source project behind IProject.

#include "basekit/core/MsgVocab.h"
#include "basekit/core/ObjRef.h"
#include "basekit/filegroups/IProject.h"
#include "basekit/strings/IStr.h"

class CProject final : public IProject {
public:
    // A project that cannot work (no groups) is never handed out.
    static CProject* Make(const char16_t* path);

    void* Msg(MSGDISPATCH) override;

private:
    CProject(ObjRef<IStr> path, ObjRef<IFileGroup> headers, ObjRef<IFileGroup> sources);

    void* OnGroup(IFileGroup* group, bool* built, const char16_t* pattern, MSGP);
    void* OnSave(MSGP);

    // Let go of in the reverse order: sources, headers, path.
    ObjRef<IStr> m_path;
    ObjRef<IFileGroup> m_headers;
    bool m_headersBuilt = false;
    ObjRef<IFileGroup> m_sources;
    bool m_sourcesBuilt = false;
};
