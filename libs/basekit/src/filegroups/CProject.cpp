#include "filegroups/CProject.h"

#include <new>
#include <utility>

#include "basekit/core/GPTable.h"
#include "basekit/settings/ISettingsMgr.h"

namespace {

// Only files that carry the maker's name belong to the framework's sources.
constexpr const char16_t* kMakerText = u"Brightmoor Labs";

// Where the framework's sources are kept is the developer's setting, read
// from the settings manager in slot 59 (a missing key is added, empty).
constexpr const char16_t* kSourceSection = u"Source";
constexpr const char16_t* kSourceKey = u"Folder";

const char16_t* SourceFolderSetting()
{
    ISettingsMgr* settings = GPObj<ISettingsMgr>(hSettingsMgr);
    return settings ? settings->StgGetText(kSourceSection, kSourceKey, u"") : nullptr;
}

} // namespace

CProject* CProject::Make(const char16_t* path)
{
    ObjRef<IStr> p(MakeStr(path));
    ObjRef<IFileGroup> headers(MakeFileGroup());
    ObjRef<IFileGroup> sources(MakeFileGroup());
    if (!p || !headers || !sources)
        return nullptr;
    return new (std::nothrow) CProject(std::move(p), std::move(headers), std::move(sources));
}

CProject::CProject(ObjRef<IStr> path, ObjRef<IFileGroup> headers, ObjRef<IFileGroup> sources)
    : m_path(std::move(path)), m_headers(std::move(headers)), m_sources(std::move(sources))
{
}

void* CProject::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ProjIs: return IM_RTN_TRUE;
    case MSG_ProjHeaders: return OnGroup(m_headers.Get(), &m_headersBuilt, u"/*.h", MPPTR);
    case MSG_ProjSources: return OnGroup(m_sources.Get(), &m_sourcesBuilt, u"/*.cpp", MPPTR);
    case MSG_ProjSave: return OnSave(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CProject::OnGroup(IFileGroup* group, bool* built, const char16_t* pattern, MSGP)
{
    if (*built)
        return group;
    // Without the folder switch, or without a source folder set, the group
    // gets no spec: a bare pattern would walk the whole file system.
    const char16_t* folder = MPPTR ? SourceFolderSetting() : nullptr;
    if (folder && *folder) {
        if (ObjRef<IStr> spec(MakeStr(folder)); spec) {
            spec->StrAppend(pattern);
            group->FGrpAddSpec(spec->StrText());
        }
    }
    group->FGrpAddText(kMakerText);
    group->FGrpBuild();
    *built = true;
    return group;
}

void* CProject::OnSave(MSGP)
{
    MPARMPTR(MSGS_ProjSave*, pmsg);
    if (!pmsg || !pmsg->path || !pmsg->text)
        return IM_RTN_FALSE;
    FGRPENTRY* entry = m_headers->FGrpFind(pmsg->path);
    if (!entry)
        entry = m_sources->FGrpFind(pmsg->path);
    if (entry)
        entry->text->StrSetStr(pmsg->text);
    return pmsg->text->StrAppendToFile(pmsg->path->StrText()) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

IProject* MakeProject(const char16_t* path)
{
    return CProject::Make(path);
}
