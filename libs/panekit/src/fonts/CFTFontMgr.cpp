/*
 * Owns one TrueType engine instance for the internal-font manager. The constructor starts the
 * engine and records the system fonts folder. MSG_FTMgrLoadFace asks the manager in slot
 * hIntFontMgr for a font file's bytes and opens a face over them. MSG_FTMgrMakeFont wraps a loaded
 * face in a UI font object. Faces keep the engine handle, so the destructor closes their engine
 * faces before it shuts the engine down.
 */
#include "fonts/CFTFontMgr.h"

#include "fonts/CFTFace.h"
#include "fonts/CFTFont.h"
#include "panekit/fonts/IIntFontMgr.h"

// m_engine is declared before m_startError, so its nullptr default is set before FT_Init_FreeType
// writes the handle into it.
CFTFontMgr::CFTFontMgr(uint32_t kind) : m_kind(kind), m_startError(FT_Init_FreeType(&m_engine))
{
    // With no engine no folder is made, so Folder() stays null and OnLoadFace refuses every name.
    if (m_startError) {
        m_engine = nullptr;
        return;
    }
    auto* system = GPObj<ISystem>(hSystem);
    // The folder ends with a slash.
    m_folder = MakeStr(system ? system->SysNamedPath(u"%Fonts") : u"");
    if (m_folder)
        m_folder->StrAppend(u"/");
}

CFTFontMgr::~CFTFontMgr()
{
    if (m_folder)
        m_folder->Release();
    if (!m_engine)
        return;
    // Faces that outlive the engine would close their engine faces after it
    // is gone: close them now, while it still stands.
    if (IDbObject* list = GPObj<IDbObject>(hIntFaceList)) {
        if (ObjRef<IDbEnumObj> e(list->DbGetEnum()); e) {
            while (IDbObject* o = e->DbEnumNext()) {
                // Only faces of the internal face type that were opened by this engine are closed;
                // other list members are passed over.
                if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == kIntFaceOType &&
                    static_cast<CFTFace*>(o)->Engine() == m_engine)
                    static_cast<CFTFace*>(o)->CloseEngineFace();
            }
        }
    }
    FT_Done_FreeType(m_engine);
}

void* CFTFontMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FTMgrMakeFont: return OnMakeFont(MPPTR);
    case MSG_FTMgrLoadFace: return OnLoadFace(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CFTFontMgr::OnMakeFont(MSGP)
{
    MPARMPTR(CFTFace*, face);
    if (!face)
        return IM_RTN_NULL;
    // The font takes over the caller's reference to the face.
    return new CFTFont(face, m_kind);
}

void* CFTFontMgr::OnLoadFace(MSGP)
{
    MPARMPTR(const char16_t*, name);
    IMObject* fonts = pgp[hIntFontMgr];
    if (!m_engine || !name || !fonts)
        return IM_RTN_NULL;
    ObjRef<IStr> fileName(MakeStr(name));
    if (!fileName)
        return IM_RTN_NULL;
    // shared starts at 1; OnFind clears it when the bytes were read into a buffer that the
    // receiver must free, and leaves it set for bytes borrowed from a pack.
    INTFONTFILE file{fileName.Get(), nullptr, 0, 1};
    MSGS_IntFontFind find{&file, m_folder};
    if (!MsgBool(fonts->Msg(MSG_IntFontFind, &find)))
        return IM_RTN_NULL;
    FT_Face face = nullptr;
    // When the face cannot be opened, a read buffer is freed here, while pack bytes are left
    // alone; on success the face gets the buffer only when it was read, and null for pack bytes.
    if (FT_New_Memory_Face(m_engine, static_cast<const FT_Byte*>(file.data), FT_Long(file.size), 0, &face)) {
        if (!file.shared)
            GPObj<ISystem>(hSystem)->SysFree(file.data);
        return IM_RTN_NULL;
    }
    // The face keeps the name.
    return new CFTFace(m_engine, fileName.Detach(), face, file.shared ? nullptr : file.data);
}
