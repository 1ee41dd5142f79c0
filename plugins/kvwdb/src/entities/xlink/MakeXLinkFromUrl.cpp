/*
 * Builds a link entity from whatever was dropped, pasted or named. The document makes and numbers
 * the link, and it starts boxed at 6 by 0.5. The label is the given label, else the address
 * without user info, else the file title. An image switches the link to image-only, or to
 * icon-with-label when the file's own icon was looked up. Double-click events and a tooltip are
 * then hung on it. The image argument is always owned: it is released when no link can be made,
 * otherwise kept with m_ownsImage set.
 */
#include "entities/xlink/CKvwXLink.h"

#include <string>

#include "basekit/services/SvcExpandedPath.h"
#include "basekit/strings/NoCase.h"
#include "entities/xlink/KvwLinkAddress.h"

namespace {

// Null and empty strings are both treated as not given.
bool Given(IStr* s)
{
    return s && s->StrLength() != 0;
}

// The file name of a path without its extension.
void SetFileTitle(IStr* out, IStr* path)
{
    // The services object names the file within the path; without an answer the whole path is used
    // as the title.
    auto* name = static_cast<const char16_t*>(MsgTo(pgp[hServices], MSG_SvcFileName,
                                                    const_cast<char16_t*>(path->StrText())));
    ObjRef<IStr> title(MakeStr(name ? name : path->StrText()));
    if (!title)
        return;
    title->StrStripExt();
    out->StrSetStr(title.Get());
}

IImage* FileIcon(const char16_t* path)
{
    return static_cast<IImage*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetFileIcon, const_cast<char16_t*>(path)));
}

} // namespace

IMObject* MakeXLinkFromUrl(IMObject* doc, const GPOINT2D* origin, IStr* label, IStr* url, IStr* path, IStr* source,
                           IImage* image, IStr* imageName)
{
    MSGS_DocMakeEnt make{OBJKIND_XLINK, nullptr};
    CKvwXLink* link = doc ? CKvwXLink::From(static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make))) : nullptr;
    // The image was handed over, so it is released even though no link exists.
    if (!link) {
        if (image)
            image->Release();
        return nullptr;
    }
    doc->Msg(MSG_DocAssignId, static_cast<IMObject*>(link));
    link->m_box.origin = origin ? *origin : GPOINT2D{};
    link->m_box.size = {6.0, 0.5};
    link->m_box.txHeight = 0.22;
    link->m_mode = kXLinkBoxed;

    // The label; an address is shown without any user name or password.
    bool fileIcon = false;
    if (Given(label)) {
        link->m_text->StrSetStr(label);
    } else if (Given(url)) {
        link->m_text->StrSet(KvwShownAddress(url->StrText()).c_str());
    } else if (Given(path)) {
        SetFileTitle(link->m_text, path);
        if (!image) {
            // fileIcon is set only when this lookup finds an icon, so an image from the caller
            // never gets icon-label mode.
            image = FileIcon(SvcExpandedPath(path->StrText()).c_str());
            fileIcon = image != nullptr;
        }
    }

    bool picture = false;
    bool followsUrl = Given(url);
    if (image) {
        link->m_image = image;
        link->m_ownsImage = true;
        if (Given(imageName))
            link->SetImageName(imageName->StrText());
        double w = 1.0, h = 1.0;
        // The box keeps the image's proportions. For example, a 32 by 16 image in image-only mode
        // gives a 2.0 by 1.0 box.
        link->ImageAspect(&w, &h);
        if (fileIcon) {
            link->m_mode = kXLinkIconLabel;
            link->m_box.txHeight = 0.18;
            link->m_box.size = {0.8, 0.8 * h / w};
        } else {
            link->m_mode = kXLinkImageOnly;
            link->m_box.size = {2.0, 2.0 * h / w};
        }
        // When the image name matches the address in any case, the address is the picture's own
        // source. No follow-link event is made, though the tooltip still shows the address.
        if (Given(imageName) && Given(url) && kvtext::EqualNoCase(imageName->StrText(), url->StrText()))
            followsUrl = false;
        picture = true;
    } else if (!Given(url) && Given(path)) {
        if (IImage* icon = FileIcon(path->StrText())) {
            link->m_image = icon;
            link->m_ownsImage = true;
            link->m_imageHeight = 2.2 * 0.22;
        }
    }

    // What a double click offers, in this order.
    std::u16string tooltip;
    // The tooltip takes the first of these: the address, the source, the image name.
    bool haveTip = false;
    if (followsUrl) {
        // Without a label the menu entry reads "Follow Link".
        MakeAtrEvent(link, EVT_DBLCLICK, ACT_OPENURL, url->StrText(), Given(label) ? label->StrText() : u"Follow Link");
        tooltip = KvwShownAddress(url->StrText());
        haveTip = true;
    }
    if (Given(path))
        MakeAtrEvent(link, EVT_DBLCLICK, ACT_OPENDOC, path->StrText(), u"Open File");
    if (!haveTip && Given(url)) {
        tooltip = KvwShownAddress(url->StrText());
        haveTip = true;
    }
    if (Given(source))
        MakeAtrEvent(link, EVT_DBLCLICK, ACT_OPENURL, source->StrText(), u"Go To Source");
    if (!haveTip && Given(source)) {
        tooltip = KvwShownAddress(source->StrText());
        haveTip = true;
    }
    if (!haveTip && Given(imageName)) {
        tooltip = KvwShownAddress(imageName->StrText());
        haveTip = true;
    }
    if (haveTip && !tooltip.empty())
        MakeAtrTooltip(link, tooltip.c_str());
    // Picture links also take drops into a container and can open one.
    if (picture) {
        MakeAtrEvent(link, EVT_DROPRCV, static_cast<ACTIONTYPE>(ACT_MOVETOCONTAINER), nullptr, nullptr);
        MakeAtrEvent(link, EVT_DBLCLICK, static_cast<ACTIONTYPE>(ACT_OPENCONTAINER), nullptr, u"Open Container");
    }
    // Sent only once every field and attribute is set.
    link->Msg(MSG_EntDataChanged, nullptr);
    return link;
}
