/*
 * Caches images by name in a name tree, the cache holding one reference to each stored image.
 * MSG_ImgMgrGet answers a cached or newly made image with a reference for the caller.
 * MSG_ImgMgrSet replaces the image under a name and saves it. MSG_ImgMgrRelease drops one
 * reference and removes the entry first when no other reference would be left.
 */
#include "images/CImageMgr.h"

CImageMgr::CImageMgr(INameTree* names) : m_names(names) {}

CImageMgr::~CImageMgr()
{
    // Each stored non-null image gives up the cache's reference.
    const uint32_t n = m_names->NameCount();
    for (uint32_t i = 0; i < n; ++i)
        if (auto* image = static_cast<IImage*>(m_names->NameValueAt(i)))
            image->Release();
}

void* CImageMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ImgMgrFind: return OnFind(MPPTR);
    case MSG_ImgMgrGet: return OnGet(MPPTR);
    case MSG_ImgMgrSet: return OnSet(MPPTR);
    case MSG_ImgMgrRelease: return OnRelease(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CImageMgr::OnFind(MSGP)
{
    MPARMPTR(const char16_t*, name);
    // Find answers the stored image without AddRef.
    return name ? m_names->NameGet(name) : IM_RTN_NULL;
}

void* CImageMgr::OnGet(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name || !name[0])
        return IM_RTN_NULL;
    if (auto* cached = static_cast<IImage*>(m_names->NameGet(name))) {
        cached->AddRef();
        return cached;
    }
    // A failed load stores null, so that the next request tries again.
    IImage* image = MakeImage(name);
    // The reference MakeImage answers stays with the cache, and the caller gets another.
    m_names->NameSet(name, image);
    if (image)
        image->AddRef();
    return image;
}

void* CImageMgr::OnSet(MSGP)
{
    MPARMPTR(const MSGS_ImgMgrSet*, m);
    if (!m || !m->name || !m->image)
        return IM_RTN_NOTHING;
    auto* old = static_cast<IImage*>(m_names->NameGet(m->name));
    // Storing the same image again changes no reference counts.
    if (old != m->image) {
        m->image->AddRef();
        m_names->NameSet(m->name, m->image);
        if (old)
            old->Release();
    }
    // The image is saved under its name on every call, even when it was already stored.
    m->image->ImgSaveFile(m->name);
    return IM_RTN_NOTHING;
}

void* CImageMgr::OnRelease(MSGP)
{
    auto* image = static_cast<IImage*>(static_cast<IMObject*>(MPPTR));
    if (!image)
        return IM_RTN_NOTHING;
    // A count of one or less means this release is the last, so the entry leaves the tree first
    // and no stale pointer stays in it.
    if (image->RefCount() <= 1) {
        const int32_t at = m_names->NameIndexOfValue(image);
        if (at >= 0)
            m_names->NameRemoveAt(uint32_t(at));
    }
    image->Release();
    return IM_RTN_NOTHING;
}

IImageMgr* MakeImageMgr()
{
    INameTree* names = MakeNameTree();
    if (!names)
        return nullptr;
    return new CImageMgr(names);
}
