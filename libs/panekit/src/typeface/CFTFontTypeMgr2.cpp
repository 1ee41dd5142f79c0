#include "typeface/CFTFontTypeMgr2.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "typeface/CFTFontFace2.h"

namespace {

// The engine every face of the layout fonts is opened on, shared by the
// process; it runs while any type manager (and so any face, each holding its
// type manager) lives.
FT_Library s_engine = nullptr;
uint32_t s_engineUsers = 0;

int32_t StartEngine()
{
    if (s_engineUsers == 0) {
        const FT_Error error = FT_Init_FreeType(&s_engine);
        if (error != 0) {
            s_engine = nullptr;
            return error;
        }
    }
    ++s_engineUsers;
    return 0;
}

void StopEngine()
{
    if (--s_engineUsers == 0) {
        FT_Done_FreeType(s_engine);
        s_engine = nullptr;
    }
}

}  // namespace

CFTFontTypeMgr2::CFTFontTypeMgr2(IFontMgr2* mgr) : m_mgr(mgr), m_error(StartEngine())
{
    if (m_error != 0 || !KvSystem())
        return;
    m_folder.Reset(MakeStr(KvSystem()->SysNamedPath(u"%Fonts")));
    if (m_folder)
        m_folder->StrAppendChar(u'/');
}

CFTFontTypeMgr2::~CFTFontTypeMgr2()
{
    m_folder.Reset();
    if (m_error == 0)
        StopEngine();
}

void* CFTFontTypeMgr2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FontTypeFolder: return m_folder.Get();
    case MSG_FontTypeOpenFace: return OnOpenFace(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CFTFontTypeMgr2::OnOpenFace(MSGP)
{
    // The name passes to the face; without a face it goes here.
    ObjRef<IStr> name(static_cast<IStr*>(static_cast<IMObject*>(MPPTR)));
    if (!name || m_error != 0)
        return IM_RTN_NULL;
    FONTDATA data{};
    if (!m_mgr->FontMgrLoadFile(name.Get(), m_folder.Get(), &data))
        return IM_RTN_NULL;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(s_engine, static_cast<const FT_Byte*>(data.data), FT_Long(data.size), 0, &face) != 0) {
        if (!data.shared)
            SysFree(data.data);
        return IM_RTN_NULL;
    }
    return CFTFontFace2::Open(this, m_mgr, data, name.Detach(), face);
}
