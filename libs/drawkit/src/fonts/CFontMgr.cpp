#include "fonts/CFontMgr.h"

#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/lists/ILList.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "fonts/CGFont0.h"
#include "fonts/CGFont2.h"
#include "fonts/CGFont3.h"

namespace {

constexpr char16_t kDefaultFont[] = u"arial.ttf";
// The extensions that pick a vector font, 1-based as the list search
// answers; every other extension is a TrueType face.
constexpr char16_t kExtensions[] = u".FNT\0.SHX\0.TTF\0";
constexpr uint32_t kExtFnt = 1;
constexpr uint32_t kExtShx = 2;

uint32_t ExtensionKind(const char16_t* name)
{
    IMObject* svc = pgp[hServices];
    if (!svc)
        return 0;
    auto* ext = static_cast<const char16_t*>(svc->Msg(MSG_SvcFileExt, const_cast<char16_t*>(name)));
    if (!ext || !*ext)
        return 0;
    MSGS_SvcFindStr find{kExtensions, ext};
    return MsgU32(svc->Msg(MSG_SvcFindStr, &find));
}

} // namespace

CFontMgr::CFontMgr() : m_list(MakeLList()) {}

CFontMgr::~CFontMgr()
{
    if (pgp[hFontMgr] == this)
        pgp[hFontMgr] = nullptr;
    // The head releases every font it holds.
    if (m_list)
        m_list->Release();
}

void* CFontMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FontMgrLoad:
    case MSG_FontMgrGet: return OnLoad(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// The caller gets a reference of its own; the list keeps the first one.
void* CFontMgr::OnLoad(MSGP)
{
    MPARMPTR(const char16_t*, name);
    CGFont* font = nullptr;
    if (!name)
        font = m_list ? AsView<CGFont>(m_list->Next()) : nullptr;
    else if (!(font = Find(name)))
        font = Make(name);
    if (font)
        font->AddRef();
    return font;
}

// Names are compared whole without regard to case: a name with a folder in
// front is another font.
CGFont* CFontMgr::Find(const char16_t* name)
{
    for (ILList* item = m_list ? m_list->Next() : nullptr; item; item = item->Next()) {
        auto* font = AsView<CGFont>(item);
        auto* fontName = static_cast<const char16_t*>(font->Msg(MSG_FontName, nullptr));
        MSGS_SvcWCmpI cmp{fontName, name};
        if (fontName && pgp[hServices] && MsgI32(pgp[hServices]->Msg(MSG_SvcWCmpI, &cmp)) == 0)
            return font;
    }
    return nullptr;
}

// The new font appends itself to the list before it loads, so a font whose
// data is missing is listed and found again without another attempt.
CGFont* CFontMgr::Make(const char16_t* name)
{
    if (!m_list)
        return nullptr;
    switch (ExtensionKind(name)) {
    case kExtFnt: return new (std::nothrow) CGFont0(m_list, name);
    case kExtShx: return new (std::nothrow) CGFont2(m_list, name);
    }
    return new (std::nothrow) CGFont3(m_list, name);
}

IMObject* MakeFontMgr()
{
    if (pgp[hFontMgr])
        return nullptr;
    auto* mgr = new (std::nothrow) CFontMgr();
    if (!mgr)
        return nullptr;
    if (!mgr->IsUsable() || !new (std::nothrow) CGFont3(mgr->List(), kDefaultFont)) {
        mgr->Release();
        return nullptr;
    }
    pgp[hFontMgr] = mgr;
    return mgr;
}
