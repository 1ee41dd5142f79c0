/*
 * Serves as the internal-font manager. It registers itself in slot hIntFontMgr, builds the
 * program's font list and loads the start faces through its own MSG_IntFontLoad. A load checks
 * that the name is bare, adds ".ttf" when it has no extension, reuses a face already in the face
 * list, or else has the engine owner open a new face. The engine owner gets the bytes back through
 * MSG_IntFontFind, which tries the packs, then the user's and the system fonts folders, then the
 * resource folders. A refused or failed load answers the default face with a new reference.
 */
#include "fonts/CIntFontMgr.h"

#include "fonts/CFTFace.h"
#include "fonts/CFTFontMgr.h"
#include "panekit/fonts/FontNames.h"
#include "panekit/fonts/IFTFont.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/session/ISessionMgr.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

// The program's own font files, in the order of the session's index.
constexpr const char16_t* kFontList[] = {u"unicode.ttf", u"verdana.ttf", u"arial.ttf",
                                         u"trebuc.ttf", u"DejaVuSans.ttf", u"DejaVuSansMono.ttf"};
// Loaded at start, each becoming the default face in turn.
constexpr const char16_t* kStartFaces[] = {u"unicode.ttf", u"verdana.ttf", u"DejaVuSansMono.ttf", u"arial.ttf"};
// Loaded on a resource reload only when no default face exists.
constexpr char16_t kReloadFace[] = u"DejaVuSans.ttf";
constexpr char16_t kDefaultExtension[] = u".ttf";
// The program's resource folders, after the packs and the fonts folders.
constexpr const char16_t* kRscFolders[] = {u"%AppData/rsc/", u"%RscPath/"};
// The system fonts folder, searched after the user's.
constexpr char16_t kSystemFonts[] = u"/usr/share/fonts";
// No font file is larger than this; a bigger file is not read at all.
constexpr uint32_t kMaxFontFileBytes = 64u << 20;

// Null when there is no session manager.
const char16_t* SessionDefaultFont()
{
    IMObject* session = pgp[hSessionMgr];
    return session ? static_cast<const char16_t*>(session->Msg(MSG_SessGetDfltFont, nullptr)) : nullptr;
}

// A null or empty name becomes the session's default font name.
const char16_t* NameOrDefault(const char16_t* name)
{
    return (name && *name) ? name : SessionDefaultFont();
}

}  // namespace

CIntFontMgr::CIntFontMgr() : m_list(MakeStrList())
{
    if (m_list)
        for (const char16_t* name : kFontList)
            m_list->StrListAdd(name);
    // The slot is set before the start faces load: LoadDefault and OnLoadFace both reach this
    // manager through it, and OnLoadFace answers null while the slot is empty.
    pgp[hIntFontMgr] = this;
    m_engineOwner = new CFTFontMgr(1);
    for (const char16_t* name : kStartFaces)
        LoadDefault(name);
    // The session syncs its default font only after the start faces are loaded.
    if (IMObject* session = pgp[hSessionMgr])
        session->Msg(MSG_SessSyncDfltFont, nullptr);
}

CIntFontMgr::~CIntFontMgr()
{
    // Faces go with their list when it went first.
    if (pgp[hIntFaceList])
        for (IMObject* face : m_kept)
            face->Release();
    // The engine owner goes after the kept faces, and its destructor closes the engine faces of
    // any face still in the list.
    m_engineOwner->Release();
    if (m_list)
        m_list->Release();
    // The slot is cleared only while it still points here.
    if (pgp[hIntFontMgr] == this)
        pgp[hIntFontMgr] = nullptr;
}

void* CIntFontMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_IntFontGetFont: return OnGetFont(MPPTR);
    // The list is answered as it is, with no AddRef.
    case MSG_IntFontGetList: return m_list;
    case MSG_IntFontLoad: return OnLoad(MPPTR);
    case MSG_IntFontFind: return OnFind(MPPTR);
    case MSG_IntFontGet: return OnGet(MPPTR);
    case MSG_WinMgrReloadResources: return OnReload();
    case MSG_SysFileFound: return OnFileFound(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CIntFontMgr::LoadDefault(const char16_t* name)
{
    // The answer carries one reference, which m_kept holds. A failed start face answers the
    // current default again, so that default keeps its place and m_kept holds it twice.
    auto* face = static_cast<IMObject*>(pgp[hIntFontMgr]->Msg(MSG_IntFontLoad, const_cast<char16_t*>(name)));
    if (face)
        m_kept.push_back(face);
    // m_default is borrowed and stays null only while no face has loaded.
    m_default = face;
}

void* CIntFontMgr::OnReload()
{
    if (!m_default)
        LoadDefault(kReloadFace);
    return IM_RTN_NOTHING;
}

void* CIntFontMgr::OnGetFont(MSGP)
{
    MPARMPTR(const char16_t*, name);
    auto* face = static_cast<CFTFace*>(pgp[hIntFontMgr]->Msg(MSG_IntFontLoad, const_cast<char16_t*>(name)));
    if (!face)
        return IM_RTN_NULL;
    // The font takes the face reference that OnLoad gave; when no font is made, that reference is
    // released here.
    void* font = m_engineOwner->Msg(MSG_FTMgrMakeFont, face);
    if (!font)
        face->Release();
    return font;
}

void* CIntFontMgr::OnLoad(MSGP)
{
    MPARMPTR(const char16_t*, requested);
    const char16_t* name = NameOrDefault(requested);
    // Names come from drawings and the session and become paths and search
    // patterns: anything but a bare file name gets the default face.
    if (name && FontNameIsBare(name)) {
        // For example, "verdana" becomes "verdana.ttf", while "verdana.ttf" keeps its name.
        std::u16string full(name);
        auto* ext = static_cast<const char16_t*>(pgp[hServices]->Msg(MSG_SvcFileExt, const_cast<char16_t*>(name)));
        if (!ext || !*ext)
            full += kDefaultExtension;
        // MSG_IntFontGet answers a borrowed face, so a reference is added for the caller.
        if (auto* found = static_cast<IMObject*>(pgp[hIntFontMgr]->Msg(MSG_IntFontGet, full.data()))) {
            found->AddRef();
            return found;
        }
        // A face from the engine owner already comes with the caller's reference.
        if (void* face = m_engineOwner->Msg(MSG_FTMgrLoadFace, full.data()))
            return face;
    }
    // The fallback is null while no default face has loaded.
    if (m_default)
        m_default->AddRef();
    return m_default;
}

void* CIntFontMgr::OnGet(MSGP)
{
    MPARMPTR(const char16_t*, requested);
    // Only a null name becomes the session default; an empty name is searched as it is. The first
    // face whose name matches without regard to case is answered, without AddRef.
    const char16_t* name = requested ? requested : SessionDefaultFont();
    IDbObject* list = GPObj<IDbObject>(hIntFaceList);
    if (!name || !list)
        return IM_RTN_NULL;
    ObjRef<IDbEnumObj> e(list->DbGetEnum());
    if (!e)
        return IM_RTN_NULL;
    IMObject* match = nullptr;
    while (!match) {
        IDbObject* o = e->DbEnumNext();
        if (!o)
            break;
        auto* faceName = static_cast<IStr*>(o->Msg(MSG_FontGetFaceName, nullptr));
        if (faceName && faceName->StrCompareNoCase(name) == 0)
            match = o;
    }
    return match;
}

void* CIntFontMgr::OnFileFound(MSGP)
{
    MPARMPTR(const MSGS_SysFileFound*, m);
    // Folders and entries without a path answer true and leave m_found as it is. Each file
    // overwrites m_found and answers false.
    if (!m || !m->path || !(m->bits & SYSFILE_FILE))
        return IM_RTN_TRUE;
    m_found = m->path;
    return IM_RTN_FALSE;
}

bool CIntFontMgr::ReadFile(const char16_t* path, INTFONTFILE* file)
{
    // The size is checked before anything is read: an empty file or one over 64 MiB (67108864
    // bytes) is refused.
    const std::u16string expanded = SvcExpandedPath(path);
    const uint32_t size = GPObj<ISystem>(hSystem)->SysFileSize(expanded.c_str());
    if (size == 0 || size > kMaxFontFileBytes)
        return false;
    void* data = nullptr;
    uint32_t got = 0;
    // The buffer comes from SvcReadFile, and FindFile has already cleared shared, so the face
    // loader frees it.
    if (!SvcReadFile(expanded.c_str(), &data, &got) || !data)
        return false;
    file->data = data;
    file->size = got;
    return true;
}

bool CIntFontMgr::FindFile(const char16_t* name, INTFONTFILE* file)
{
    // Pack bytes stay owned by the pack manager, so shared keeps the 1 that the caller set.
    if (auto* packs = GPObj<IPackMgr>(hPackMgr)) {
        uint32_t size = 0;
        if (const void* data = packs->PackFindAll(nullptr, name, &size)) {
            file->data = const_cast<void*>(data);
            file->size = size;
            return true;
        }
    }
    // Every source tried after the packs reads into a new buffer.
    file->shared = 0;
    // The user's fonts folder, then the system's: the last match of a folder
    // and its subfolders wins.
    std::u16string folders[] = {m_engineOwner->Folder() ? m_engineOwner->Folder()->StrText() : u"", kSystemFonts};
    for (const std::u16string& folder : folders) {
        // Empty folders are skipped, and so is the system folder when its text equals the user's
        // folder, so the same folder is not walked twice.
        if (folder.empty() || (&folder != folders && folder == folders[0]))
            continue;
        m_found.clear();
        MSGS_SysEnumFiles walk{this, MSG_SysFileFound, folder.c_str(), name, 1, 0};
        GPObj<ISystem>(hSystem)->SysEnumFiles(&walk);
        // Only the first folder that has a match is read; if reading that file fails, the answer
        // is false and no later folder is tried.
        if (!m_found.empty())
            return ReadFile(m_found.c_str(), file);
    }
    // Resource folders are tried by joining the folder and the name, with no folder walk.
    for (const char16_t* folder : kRscFolders) {
        const std::u16string path = std::u16string(folder) + name;
        if (ReadFile(path.c_str(), file))
            return true;
    }
    return false;
}

void* CIntFontMgr::OnFind(MSGP)
{
    MPARMPTR(MSGS_IntFontFind*, m);
    if (!m || !m->file)
        return IM_RTN_FALSE;
    INTFONTFILE* file = m->file;
    // The outputs are reset so that a refused name answers with no bytes.
    file->data = nullptr;
    file->size = 0;
    file->shared = 1;
    const char16_t* name = file->name ? file->name->StrText() : nullptr;
    if (!name || !FontNameIsBare(name) || !pgp[hSystem] || !pgp[hServices])
        return IM_RTN_FALSE;
    // A name with an alias is looked for under its own name first, so that
    // a font the user installed under that name is preferred.
    if (FindFile(name, file))
        return IM_RTN_TRUE;
    // For example, "unicode.ttf" that is found nowhere is looked for as "DejaVuSans.ttf". shared
    // is set again because the first search may have cleared it.
    const char16_t* alias = FontAliasFile(name);
    file->shared = 1;
    return MRTNVAL(alias && FindFile(alias, file) ? 1 : 0);
}

IMObject* MakeIntFontMgr()
{
    // Answers null while a manager already holds the slot, so at most one is made this way.
    if (!pgp || pgp[hIntFontMgr])
        return nullptr;
    return new CIntFontMgr();
}
