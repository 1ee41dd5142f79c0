#pragma once
// The source project behind IProject.

#include "basekit/core/MsgVocab.h"
#include "basekit/filegroups/IProject.h"
#include "basekit/strings/IStr.h"

class CProject final : public IProject {
public:
    // A project that cannot work (no groups) is never handed out.
    static CProject* Make(const char16_t* path);
    ~CProject() override;

    void* Msg(MSGDISPATCH) override;

private:
    CProject(IStr* path, IFileGroup* headers, IFileGroup* sources);

    void* OnGroup(IFileGroup* group, bool* built, const char16_t* pattern, MSGP);
    void* OnSave(MSGP);

    IStr* m_path;
    IFileGroup* m_headers;
    bool m_headersBuilt = false;
    IFileGroup* m_sources;
    bool m_sourcesBuilt = false;
};
