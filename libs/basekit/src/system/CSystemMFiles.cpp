// The system object's files, folders, drives, modules and programs.

#include <vector>

#include "basekit/core/ObjRef.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "hostkit/Files.h"
#include "hostkit/Machine.h"
#include "hostkit/Modules.h"
#include "hostkit/Processes.h"
#include "system/CSystemM.h"
#include "system/SysText.h"

using sys::HostPath;

namespace {

constexpr char kTempPrefix[] = "KIT";

SysHandle ToHandle(void* parm)
{
    return static_cast<SysHandle>(reinterpret_cast<intptr_t>(parm));
}

bool NameMatches(const char16_t* patterns, const std::u16string& name)
{
    IMObject* svc = pgp[hServices];
    if (!svc || !patterns)
        return false;
    MSGS_SvcMatchList m{patterns, name.c_str()};
    return MsgBool(svc->Msg(MSG_SvcMatchList, &m));
}

} // namespace

// Paths that arrive with path macros are expanded by the services object;
// without one they are taken as they stand.
std::string CSystemM::ExpandedHostPath(const char16_t* spec)
{
    IMObject* svc = pgp[hServices];
    if (!svc || !spec)
        return HostPath(spec);
    // Expanded at any length: a fixed buffer would cut a long folder.
    ObjRef<IStr> out(static_cast<IStr*>(svc->Msg(MSG_SvcExpandPathStr, const_cast<char16_t*>(spec))));
    if (!out)
        return std::string();
    return HostPath(out->StrText());
}

void* CSystemM::OnFileExists(MSGP)
{
    return MRTNVAL(hk::AnyMatchExists(HostPath(static_cast<const char16_t*>(MPPTR))));
}

void* CSystemM::OnDeleteFile(MSGP)
{
    return MRTNVAL(hk::DeleteFile(HostPath(static_cast<const char16_t*>(MPPTR))));
}

void* CSystemM::OnFileSize(MSGP)
{
    uint64_t size = 0;
    if (!hk::FileSize(HostPath(static_cast<const char16_t*>(MPPTR)), &size))
        return IM_RTN_NULL;
    return MRTNVAL(static_cast<uint32_t>(size));   // the low 32 bits
}

void* CSystemM::OnIsReadOnly(MSGP)
{
    const std::string path = HostPath(static_cast<const char16_t*>(MPPTR));
    return MRTNVAL(!hk::PathExists(path) || hk::IsReadOnly(path));
}

void* CSystemM::OnIsFolder(MSGP)
{
    return MRTNVAL(hk::IsFolder(HostPath(static_cast<const char16_t*>(MPPTR))));
}

void* CSystemM::OnOpen(uint32_t id, MSGP)
{
    const char16_t* path = nullptr;
    hk::OpenMode mode = hk::OpenMode::Read;
    if (id == MSG_SysCreateFile) {
        MPARMPTR(MSGS_SysCreateFile*, m);
        path = m ? m->path : nullptr;
        mode = hk::OpenMode::Create;
    } else {
        path = static_cast<const char16_t*>(MPPTR);
        mode = id == MSG_SysOpenRW ? hk::OpenMode::ReadWrite : hk::OpenMode::Read;
    }
    if (!path)
        return IM_RTN_INVALID;
    return MRTNVAL(hk::OpenFile(HostPath(path), mode));
}

void* CSystemM::OnReadFile(MSGP)
{
    MPARMPTR(MSGS_SysFileIO*, m);
    if (!m || !m->buffer || m->file < 0)
        return IM_RTN_NULL;
    int64_t n = hk::ReadFile(static_cast<int>(m->file), m->buffer, m->size);
    return MRTNVAL(n > 0 ? static_cast<uint32_t>(n) : 0u);
}

void* CSystemM::OnWriteFile(MSGP)
{
    MPARMPTR(MSGS_SysFileIO*, m);
    if (!m || m->file < 0 || (!m->buffer && m->size))
        return IM_RTN_FALSE;
    return MRTNVAL(hk::WriteFile(static_cast<int>(m->file), m->buffer, m->size));
}

void* CSystemM::OnSeek(MSGP)
{
    MPARMPTR(MSGS_SysSeek*, m);
    if (!m || m->file < 0)
        return IM_RTN_FALSE;
    const int origin = m->origin == 1 ? 1 : m->origin == 2 ? 2 : 0;
    return MRTNVAL(hk::SeekFile(static_cast<int>(m->file), m->offset, origin));
}

void* CSystemM::OnCloseFile(MSGP)
{
    SysHandle file = ToHandle(MPPTR);
    if (file >= 0)
        hk::CloseFile(static_cast<int>(file));
    return IM_RTN_NOTHING;
}

void* CSystemM::OnGetFileTime(MSGP)
{
    MPARMPTR(MSGS_SysFileTime*, m);
    if (!m || !m->path || !m->time)
        return IM_RTN_FALSE;
    return MRTNVAL(hk::GetFileWriteTime(HostPath(m->path), m->time));
}

void* CSystemM::OnSetFileTime(MSGP)
{
    MPARMPTR(MSGS_SysFileTime*, m);
    if (!m || !m->path || !m->time)
        return IM_RTN_FALSE;
    return MRTNVAL(hk::SetFileWriteTime(HostPath(m->path), *m->time));
}

void* CSystemM::OnMoveFile(MSGP)
{
    MPARMPTR(MSGS_SysMoveFile*, m);
    if (!m || !m->from || !m->to)
        return IM_RTN_FALSE;
    return MRTNVAL(hk::MovePath(HostPath(m->from), HostPath(m->to)));
}

void* CSystemM::OnTempFileName(MSGP)
{
    MPARMPTR(char16_t*, out);
    std::string path;
    if (!out || !hk::MakeTempFile(kTempPrefix, &path))
        return IM_RTN_FALSE;
    if (!sys::CopyOut(sys::FromHost(path), out, kSysPathMax)) {
        hk::DeleteFile(path);   // a name the caller cannot hold is of no use
        return IM_RTN_FALSE;
    }
    return IM_RTN_TRUE;
}

void* CSystemM::OnGetCurDir()
{
    m_curDir = sys::FromHost(hk::CurrentFolder());
    return const_cast<char16_t*>(m_curDir.c_str());
}

void* CSystemM::OnSetCurDir(MSGP)
{
    return MRTNVAL(hk::SetCurrentFolder(HostPath(static_cast<const char16_t*>(MPPTR))));
}

void* CSystemM::OnCreateDir(MSGP)
{
    return MRTNVAL(hk::CreateFolder(HostPath(static_cast<const char16_t*>(MPPTR))));
}

void* CSystemM::OnRemoveDir(MSGP)
{
    return MRTNVAL(hk::RemoveFolder(HostPath(static_cast<const char16_t*>(MPPTR))));
}

void* CSystemM::OnEnumFiles(MSGP)
{
    MPARMPTR(MSGS_SysEnumFiles*, m);
    if (!m)
        return IM_RTN_NULL;
    if (!m->target || !m->folder)
        return MRTNVAL(m->level);
    // Only the folder the caller names is expanded: the walk's own folders
    // below it are names as found, never expanded again (a name holding "\\"
    // or ".." would otherwise lead the walk elsewhere).
    // A folder that expands to nothing is walked nowhere, never as "/".
    const std::string folder = ExpandedHostPath(m->folder);
    if (!folder.empty())
        WalkFolder(*m, folder, m->level);
    return MRTNVAL(m->level);
}

void CSystemM::WalkFolder(const MSGS_SysEnumFiles& m, std::string folder, int32_t level)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::vector<hk::FolderEntry> entries;
    hk::ListFolder(folder, [&](const hk::FolderEntry& e) { entries.push_back(e); });

    const std::u16string folder16 = sys::FromHost(folder);
    for (const hk::FolderEntry& e : entries) {
        const std::u16string name = sys::FromHost(e.name);
        const std::u16string full = folder16 + name;
        const uint32_t bits = (e.system ? SYSFILE_SYSTEM : 0u) | (e.hidden ? SYSFILE_HIDDEN : 0u)
            | (e.readOnly ? SYSFILE_READONLY : 0u);
        // A link is reported as a file even when it names a folder: a walk
        // never leaves the tree through one, and a delete removes the link.
        if (e.isFolder && !e.isLink) {
            MSGS_SysFileFound start{full.c_str(), bits + SYSFILE_FOLDER_START, level};
            m.target->Msg(m.msg, &start);
            if (m.recursive)
                WalkFolder(m, folder + e.name, level + 1);
            MSGS_SysFileFound end{full.c_str(), bits + SYSFILE_FOLDER_END, level};
            m.target->Msg(m.msg, &end);
        } else if (NameMatches(m.patterns, name)) {
            MSGS_SysFileFound file{full.c_str(), bits + SYSFILE_FILE, level};
            m.target->Msg(m.msg, &file);
        }
    }
}

void* CSystemM::OnEnumDrives(MSGP)
{
    MPARMPTR(IMObject*, target);
    if (!target)
        return IM_RTN_FALSE;
    for (const hk::Mount& mount : hk::Mounts()) {
        const std::u16string root = sys::FromHost(mount.root);
        MSGS_SysDriveFound found{root.c_str(), static_cast<uint32_t>(mount.kind)};
        target->Msg(MSG_SysDriveFound, &found);
    }
    return IM_RTN_TRUE;
}

void* CSystemM::OnLoadLibrary(MSGP)
{
    MPARMPTR(const char16_t*, path);
    if (!path)
        return IM_RTN_NULL;
    // A path that starts with a path macro is expanded; any other is a file
    // as found (a folder walk's answer), loaded as it stands: expanding it
    // again would turn a name holding "\" and ".." into another path.
    return hk::LoadModule(path[0] == u'%' ? ExpandedHostPath(path) : hk::Utf16ToUtf8(path));
}

void* CSystemM::OnFreeLibrary(MSGP)
{
    hk::FreeModule(MPPTR);
    return IM_RTN_NOTHING;
}

void* CSystemM::OnRunProgram(MSGP)
{
    MPARMPTR(MSGS_SysRunProgram*, m);
    if (!m || !m->path)
        return IM_RTN_FALSE;
    // The arguments become an argument vector; no shell reads them and the
    // program runs with the user's own rights.
    std::vector<std::string> args;
    if (m->args)
        args = hk::SplitArguments(hk::Utf16ToUtf8(m->args));
    return MRTNVAL(hk::RunProgram(HostPath(m->path), args, m->wait != 0));
}
