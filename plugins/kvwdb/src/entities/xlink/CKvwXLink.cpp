/*
 * Implements the external link box, which shows a label and a picture in one of three modes: boxed
 * text with an icon at its left, the picture alone, or the picture over a label. The picture comes
 * from the file named by image_name, from a web fetch through the network service, or from a
 * file's shell icon. A fetch's reply is matched by a reference-list number. The picture is handed
 * to the document's object cache, whose index the record stores. m_image, m_ownsImage and
 * m_cacheIndex together say who holds the picture: the link alone while m_ownsImage is set, or the
 * cache once it gives an index. The data change drives loading and caching, and only once the link
 * has a database id.
 */
#include "entities/xlink/CKvwXLink.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/CommonFields.h"
#include "base/KvwText.h"
#include "basekit/attributes/IRefList.h"
#include "basekit/protocol/NetMsgs.h"
#include "basekit/services/SvcExpandedPath.h"
#include "entities/KvwEntityRecord.h"
#include "entities/image/CKvwImageObj.h"
#include "entities/xlink/KvwLinkAddress.h"
#include "hostkit/Files.h"
#include "hostkit/Utf.h"
#include "tables/CKvwTableItem.h"

namespace {

constexpr KvwBoxKind kKind{KVWREC_XLINK, 112, 197, 198};
constexpr uint32_t kBodyFixed = 62;
constexpr uint32_t kEditColor = 0xFF0000FF;
constexpr uint32_t kFrameLine = 0xFFEE0000;
constexpr uint32_t kFrameFill = 0xAFEE673B;
constexpr uint32_t kCentreHandle = 0x100;
constexpr uint32_t kDividerHandle = 0x101;
// A fetched icon is this many text heights tall, so a text height of 0.138 gives about 0.30.
constexpr double kIconPerText = 2.2;
// This is 67,108,864 bytes, the most read for a named image.
constexpr uint64_t kMaxNamedImageBytes = 64u << 20;
// These are the choice texts for display_as, matched by position to values that end in -1.
constexpr char16_t kModeTexts[] = u"Boxed Link\0Image Only\0Icon with Label\0";
constexpr int32_t kModeValues[] = {0, 1, 2, -1};
// Script commands are found by their position in kCommands, the first being 1, and these values
// follow that order.
constexpr char16_t kCommands[] = u"TXEDIT;\0CVT2IMAGE;\0CLIPIMG;\0";
enum : uint32_t { kCmdTxEdit = 1, kCmdToImage, kCmdClipImage };
// The file name of an image object made from a link's picture that has none.
constexpr char16_t kUnnamedImage[] = u"$image.png";

const char16_t* TextOf(IStr* s)
{
    return s ? s->StrText() : u"";
}

bool IsEmpty(IStr* s)
{
    return !s || s->StrLength() == 0;
}

} // namespace

CKvwXLink::CKvwXLink(IMObject* doc, IMObject* owner) : CKvwBoxEntity(doc, owner, kKind), m_text(MakeStr())
{
    // A new link is a 2 by 1 box with text 0.138 high in the document's text colour; the data
    // change then sorts the box.
    m_box.origin = {0.0, 0.0};
    m_box.size = {2.0, 1.0};
    m_box.txHeight = 0.138;
    m_box.textColor = MsgU32(MsgTo(doc, MSG_EntGetColor, MsgParm(COLORSEL_TEXT)));
    Msg(MSG_EntSetProps, nullptr);
    Msg(MSG_EntDataChanged, nullptr);
}

CKvwXLink::~CKvwXLink()
{
    // A reply that comes later finds nobody under the number.
    if (m_pending)
        MsgTo(pgp[hRefList], MSG_RefListRemove, MsgParm(m_pending));
    if (m_ownsImage && m_image)
        m_image->Release();
    if (m_text)
        m_text->Release();
    if (m_imageName)
        m_imageName->Release();
}

IMObject* MakeKvwXLink(IMObject* doc, IMObject* owner)
{
    return new CKvwXLink(doc, owner);
}

KvwBoxDrag& CKvwXLink::Drag()
{
    return KvwBoxDragOf<CKvwXLink>();
}

void* CKvwXLink::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntRemapToDoc: return OnRemap(MPPTR);
    case MSG_EntTxEdit: StartTextEdit(m_text, false); return IM_RTN_NULL;
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntEditNewText: return IM_RTN_NULL;
    case MSG_DocPostLoad: {
        void* r = CKvwBoxEntity::Msg(MSGID, MPPTR);
        // An index that names no item of the cache reads as none.
        if (m_cacheIndex && !m_image)
            m_cacheIndex = 0;
        return r;
    }
    case MSG_ObjCacheClaim:
        // The link's cache item is reported to the document as kept.
        if (m_cacheIndex)
            MsgTo(Document(), MSG_ObjCacheKeep, &m_cacheIndex);
        return IM_RTN_TRUE;
    case MSG_EntCheckResize: return OnCheckResize(MPPTR);
    case MSG_EntPrepResize: return OnPrepResize(MPPTR);
    case MSG_EntGetLinkPt:
        // A link point exists wherever a key point does.
        return MsgParmBool(Msg(MSG_EntGetKeyPoint, MPPTR) != nullptr);
    case MSG_DocLinkIconUrl: return OnIconUrl(MPPTR);
    case MSG_DocLinkFetchIcon: return OnFetch(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_MDMEnumObjDataAlt: return ShortFields(MPPTR, {{u"text", {&m_text, MDT_STR}}});
    case MSG_ScriptRunText: return OnScript(MPPTR);
    case MSG_NetReply: return OnReply(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwBoxEntity::Msg(MSGID, MPPTR);
}

// ---- images and the cache -------------------------------------------------

void CKvwXLink::ImageAspect(double* w, double* h) const
{
    *w = *h = 1.0;
    // Without an image, or with a side of zero, the aspect is 1:1, which keeps the ratios below
    // defined.
    if (!m_image)
        return;
    if (const IMGBITS* bits = m_image->ImgGetBits(); bits && bits->width && bits->height) {
        *w = bits->width;
        *h = bits->height;
    }
}

void CKvwXLink::SetImageName(const char16_t* text)
{
    if (!m_imageName)
        m_imageName = MakeStr(text);
    else
        m_imageName->StrSet(text);
}

// Hands the image to the document's cache under key (null: no key). An
// item that already has the key is shared: the link shows that one and
// lets its own go.
static uint32_t AddToCache(IMObject* doc, IImage* image, const char16_t* key, const char16_t* name)
{
    MSGS_ObjCacheAdd add{image, key, name, 1, 2};
    return MsgU32(MsgTo(doc, MSG_ObjCacheAdd, &add));
}

void CKvwXLink::CacheImage(const void* changed)
{
    IMObject* doc = Document();
    // The image name serves as the cache key, so links that name the same file share one item.
    const char16_t* key = m_imageName && m_imageName->StrLength() ? m_imageName->StrText() : nullptr;
    if (m_cacheIndex && !m_image) {
        // While a drawing is read its cache may come after the link: the
        // index is checked once the whole drawing is in.
        m_image = static_cast<IImage*>(MsgTo(doc, MSG_ObjCacheGet, MsgParm(m_cacheIndex)));
        m_ownsImage = false;
    } else if (!m_cacheIndex && m_image) {
        // An image set directly through the image field is cached without a key, so it is not
        // matched to a named one.
        const uint32_t n = AddToCache(doc, m_image, changed == &m_image ? nullptr : key, nullptr);
        if (n) {
            auto* held = static_cast<IImage*>(MsgTo(doc, MSG_ObjCacheGet, MsgParm(n)));
            // When the cache already held an item under the key, the link's own image is released
            // and the cache's one is shown.
            if (held && held != m_image && m_ownsImage)
                m_image->Release();
            m_image = held ? held : m_image;
            m_ownsImage = false;
            m_cacheIndex = n;
        }
    } else if (m_cacheIndex && m_image && m_ownsImage) {
        // A new image for the item: the item takes it over and releases
        // the one it held.
        MSGS_ObjCacheSetItem set{m_cacheIndex, m_image, kObjCacheKeepWord, kObjCacheKeepWord};
        MsgTo(doc, MSG_ObjCacheSetItem, &set);
        m_ownsImage = false;
    }
}

// An image named by a path: read through the bounded reader, so that a
// device, a pipe or a huge file named by a drawing never blocks or floods.
static IImage* LoadImageFile(const char16_t* name)
{
    // The path is expanded first; web addresses are not read as files.
    const std::u16string path = SvcExpandedPath(name);
    if (path.empty() || KvwIsWebAddress(path.c_str()))
        return nullptr;
    std::vector<uint8_t> bytes;
    // An empty or unreadable file gives no image.
    if (!hk::ReadPlainFile(hk::Utf16ToUtf8(path), kMaxNamedImageBytes, &bytes) || bytes.empty())
        return nullptr;
    return MakeImage(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void CKvwXLink::LoadNamedImage(const void* changed)
{
    if (IsEmpty(m_imageName))
        return;
    // An image already present is kept unless image_name itself has just changed.
    const bool renamed = changed == &m_imageName;
    if (m_image && !renamed)
        return;
    IImage* fresh = LoadImageFile(m_imageName->StrText());
    if (!fresh)
        return;
    // The old image: one the cache holds stays the cache's, it is only no
    // longer claimed by this link; one only the link held goes.
    if (m_image && m_ownsImage)
        m_image->Release();
    m_image = fresh;
    m_ownsImage = true;
    // The index is dropped so that CacheImage adds the new picture under its name.
    m_cacheIndex = 0;
    CacheImage(nullptr);
}

bool CKvwXLink::MayFetch()
{
    // A link made in this session may always fetch; one read from a file waits until the document
    // allows events.
    return !m_fromFile || MsgBool(MsgTo(Document(), MSG_DocEventsAllowed, nullptr));
}

void CKvwXLink::AskForIcon()
{
    // The address comes from the double-click event, else from the left-click one; a link with
    // neither asks for nothing.
    IAttribute* event = DbFindEvent(EVT_DBLCLICK, nullptr);
    if (!event)
        event = DbFindEvent(EVT_LEFTCLICK, nullptr);
    if (!event)
        return;
    const char16_t* url = event->AtrGetText();
    if (url && *url) {
        // A link from a file asks no server until its drawing is trusted;
        // a later data change asks again.
        if (KvwIsWebAddress(url) && !MayFetch()) {
            m_waiting = 1;
            return;
        }
        const std::u16string target(url);
        // OnIconUrl either starts a fetch or sets a file's shell icon at once.
        Msg(MSG_DocLinkIconUrl, const_cast<char16_t*>(target.c_str()));
    }
    if (!m_image) {
        // If there is no picture yet, as while a fetch is pending, the flag stops the link asking
        // again until a successful reply clears it.
        m_flags |= kXLinkIconAsked;
        return;
    }
    CacheImage(nullptr);
    double w = 1.0, h = 1.0;
    ImageAspect(&w, &h);
    // The icon takes four fifths of the box height, so 0.8 for a box 1 high.
    m_imageHeight = m_imageWidth = 0.8 * m_box.size.cy;
    RedrawSelf();
}

void* CKvwXLink::OnDataChanged(MSGP)
{
    // The box is sorted and the shadow bit mirrored into m_flags before any image work.
    KvwOrderBox(&m_box.origin, &m_box.size);
    m_flags = m_shadow ? (m_flags | kXLinkShadowBit) : (m_flags & ~kXLinkShadowBit);
    // With a database id of 0 no image work is done.
    if (DbId() != 0) {
        CacheImage(MPPTR);
        // In image-only mode the named image is read from disk first, and is fetched when that
        // fails.
        if (m_mode == kXLinkImageOnly && !m_image && !m_cacheIndex && !IsEmpty(m_imageName)) {
            LoadNamedImage(nullptr);
            if (!m_image && !m_pending) {
                if (MayFetch())
                    Msg(MSG_DocLinkFetchIcon, const_cast<char16_t*>(m_imageName->StrText()));
                else
                    m_waiting = 1;
            }
        }
        // A boxed link asks once for a site or file icon; the asked flag and a pending fetch keep
        // it from asking twice.
        if (m_mode == kXLinkBoxed && !m_image && !(m_flags & kXLinkIconAsked) && !m_pending)
            AskForIcon();
        if (!m_pending)
            LoadNamedImage(MPPTR);
        // An image set through its field gets a cache item of its own, with no key.
        if (m_image && MPPTR == &m_image)
            CacheImage(&m_image);
    }
    return CKvwBoxEntity::Msg(MSG_EntDataChanged, MPPTR);
}

// ---- the site icon ---------------------------------------------------------

void* CKvwXLink::OnIconUrl(MSGP)
{
    MPARMPTR(const char16_t*, url);
    if (!url)
        return IM_RTN_NULL;
    // A web address that has an icon address starts a fetch of that icon.
    const std::u16string icon = KvwLinkIconAddress(url);
    if (!icon.empty()) {
        Msg(MSG_DocLinkFetchIcon, const_cast<char16_t*>(icon.c_str()));
        return IM_RTN_NULL;
    }
    if (KvwIsWebAddress(url))
        return IM_RTN_NULL;
    // A file or folder: its shell icon, at once.
    const std::u16string path = SvcExpandedPath(url);
    if (path.empty())
        return IM_RTN_NULL;
    // The window manager's icon replaces the link's picture, and the link owns it until it is
    // cached.
    if (auto* icon = static_cast<IImage*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetFileIcon,
                                                const_cast<char16_t*>(path.c_str())))) {
        if (m_image && m_ownsImage)
            m_image->Release();
        m_image = icon;
        m_ownsImage = true;
    }
    return IM_RTN_NULL;
}

// One fetch at a time: none starts while one is pending, and only web
// addresses are asked for.
void* CKvwXLink::OnFetch(MSGP)
{
    MPARMPTR(const char16_t*, url);
    if (!url || m_pending || !KvwIsWebAddress(url))
        return IM_RTN_NULL;
    // When the address is the name's own text, the name is not set from itself.
    if (url != (m_imageName ? m_imageName->StrText() : nullptr))
        SetImageName(url);
    m_imageHeight = m_box.txHeight * kIconPerText;
    IMObject* net = pgp[hWirehub];
    IMObject* refs = pgp[hRefList];
    if (!net || !refs || !m_imageName)
        return IM_RTN_NULL;
    IData* result = MakeData();
    if (!result)
        return IM_RTN_NULL;
    // The link enters the reference list, and the number it gets is the key the reply comes back
    // with; a nonzero number marks a fetch in flight.
    m_pending = MsgU32(refs->Msg(MSG_RefListAdd, static_cast<IMObject*>(this)));
    if (!m_pending) {
        // Without a number the result is released here, since the service never gets it.
        result->Release();
        return IM_RTN_NULL;
    }
    m_flags |= kXLinkIconAsked;
    // The service takes over the result and hands it back with the reply.
    MSGS_NetHTTPGet get{m_imageName->StrText(), nullptr, result, m_pending};
    net->Msg(MSG_NetHTTPGet, &get);
    return IM_RTN_NULL;
}

void* CKvwXLink::OnReply(MSGP)
{
    auto* result = static_cast<IData*>(MPPTR);
    // The number is freed before anything else, so a new fetch may start even when the reply
    // fails.
    if (m_pending) {
        MsgTo(pgp[hRefList], MSG_RefListRemove, MsgParm(m_pending));
        m_pending = 0;
    }
    if (!result)
        return IM_RTN_NULL;
    // A nonzero code releases an owned picture, and the pointer is cleared only when the link has
    // no cache index.
    if (result->DataGetCode() != 0) {
        if (m_ownsImage && m_image)
            m_image->Release();
        if (!m_cacheIndex)
            m_image = nullptr;
        m_ownsImage = false;
    } else if (result->DataGetKind() == DT_IMAGE) {
        // The reply's image is taken over, the asked flag cleared, the image cached under its name
        // and the document redrawn.
        if (IImage* image = result->DataTakeImage()) {
            if (m_ownsImage && m_image)
                m_image->Release();
            m_image = image;
            m_ownsImage = true;
            m_cacheIndex = 0;
            m_flags &= ~kXLinkIconAsked;
            CacheImage(nullptr);
            MsgTo(Document(), MSG_DocRedraw, nullptr);
        }
    }
    // The result is released whatever its kind.
    result->Release();
    return IM_RTN_NULL;
}

// ---- drawing ---------------------------------------------------------------

void CKvwXLink::DrawShadow(IMObject* gp)
{
    // The shadow is drawn only when gp has a nonzero fill colour.
    if (m_shadow && MsgU32(gp->Msg(MSG_GPGetFillColor, nullptr)) != 0)
        Rect(gp, MSG_GPStyledRect2);
}

void CKvwXLink::DrawImage(IMObject* gp, double x0, double y0, double x1, double y1)
{
    MSGS_GPImage2 m{m_image, {x0, y0}, {x1, y1}};
    gp->Msg(MSG_GPImage2, &m);
}

void CKvwXLink::DrawBoxed(IMObject* gp)
{
    const double x0 = m_box.origin.x, x1 = m_box.origin.x + m_box.size.cx;
    const double y0 = m_box.origin.y - m_box.size.cy, y1 = m_box.origin.y;
    DrawShadow(gp);
    FillBox(gp);
    // The margin is a quarter of the text height, so 0.138 gives 0.0345, and the text box starts
    // two margins below the top.
    const double m = 0.25 * m_box.txHeight;
    double box[4] = {x0 + m, y1 - 2 * m, x1 - m, y0 + m};
    // The icon is never taller than the box.
    m_imageHeight = std::min(m_imageHeight, y1 - y0);
    const double iconBottom = y1 - m_imageHeight;
    if (m_image) {
        double w = 1.0, h = 1.0;
        ImageAspect(&w, &h);
        // The width follows the picture's aspect: 0.3 high for a 200 by 100 picture is 0.6 wide,
        // and the text then starts one margin to the right of it.
        m_imageWidth = m_imageHeight * w / h;
        box[0] = x0 + m_imageWidth + m;
        // The divider handle sits on the icon's right edge at mid-height.
        m_divider = {x0 + m_imageWidth, m_box.origin.y - m_box.size.cy / 2};
    }
    double need = 0.0;
    MSGS_GPFontTextExt2 measure{m_box.font, m_box.txHeight, TextOf(m_text), box, &need};
    gp->Msg(MSG_GPFontTextExt2, &measure);
    const double room = box[1] - box[3];
    // Spare height centres the text: a room of 0.8 and a need of 0.2 lower its top by 0.3, and a
    // text that needs more starts at the top.
    if (need > 0.0 && need < room)
        box[1] -= (room - need) / 2;
    gp->Msg(MSG_GPSetTextColor, MsgParm(m_box.textColor));
    // An empty label is drawn only while it is being edited.
    if (Editing() || !IsEmpty(m_text))
        DrawText(gp, m_text, box, 0);
    if (m_image)
        DrawImage(gp, x0, y1, x0 + m_imageWidth, iconBottom);
}

void CKvwXLink::DrawImageOnly(IMObject* gp)
{
    DrawShadow(gp);
    DrawImage(gp, m_box.origin.x, m_box.origin.y, m_box.origin.x + m_box.size.cx, m_box.origin.y - m_box.size.cy);
}

void CKvwXLink::DrawIconLabel(IMObject* gp)
{
    DrawShadow(gp);
    double w = 1.0, h = 1.0;
    ImageAspect(&w, &h);
    const double x0 = m_box.origin.x, y0 = m_box.origin.y - m_box.size.cy, y1 = m_box.origin.y;
    const double cx = x0 + m_box.size.cx / 2, t = m_box.txHeight;
    // The picture fills the height above one text line and is centred across, so cy 1 and text
    // 0.138 give 0.862.
    const double ih = std::max(0.0, m_box.size.cy - t);
    const double iw = ih * w / h;
    DrawImage(gp, cx - iw / 2, y1, cx + iw / 2, y0 + t);
    gp->Msg(MSG_GPSetTextColor, MsgParm(m_box.textColor));
    // The label box starts at the picture's left edge and runs to 1.4 picture widths past the
    // centre.
    const double box[4] = {cx - iw / 2, y0 + t, cx + 1.4 * iw, y0};
    DrawText(gp, m_text, box, 0);
}

void* CKvwXLink::OnDraw(MSGP)
{
    IMObject* gp = BeginBoxDraw(MPPTR, PickAs::Fill);
    if (!gp)
        return IM_RTN_NULL;
    // A link read from a file asks for its icon once its drawing is trusted.
    if (m_waiting && MayFetch()) {
        m_waiting = 0;
        Msg(MSG_EntDataChanged, nullptr);
    }
    // Without a picture, every mode draws as a boxed link.
    if (!m_image || m_mode == kXLinkBoxed)
        DrawBoxed(gp);
    else if (m_mode == kXLinkImageOnly)
        DrawImageOnly(gp);
    else
        DrawIconLabel(gp);
    // The outline is left off only for an icon-with-label link that has a picture and is not being
    // edited.
    if (m_mode != kXLinkIconLabel || Editing() || !m_image) {
        if (Editing())
            gp->Msg(MSG_GPSetLineColor, MsgParm(kEditColor));
        Rect(gp, MSG_GPRect2);
    }
    if (MsgBool(Msg(MSG_DbResizeFrame, nullptr))) {
        gp->Msg(MSG_GPSetLineColor, MsgParm(kFrameLine));
        gp->Msg(MSG_GPSetFillColor, MsgParm(kFrameFill));
        // Boxed and pictureless links get edge handles, plus the divider when there is a picture;
        // image modes get a single centre handle.
        if (m_mode == kXLinkBoxed || !m_image) {
            DrawBoxHandles(gp, m_box.origin, m_box.size);
            if (m_image) {
                GPOINT2D at = m_divider;
                gp->Msg(MSG_GPDrawHandle, &at);
                GLINE2D line{{m_divider.x, m_box.origin.y}, {m_divider.x, m_box.origin.y - m_box.size.cy}};
                gp->Msg(MSG_GPLine2, &line);
            }
        } else {
            GPOINT2D centre{m_box.origin.x + m_box.size.cx / 2, m_box.origin.y - m_box.size.cy / 2};
            gp->Msg(MSG_GPDrawHandle, &centre);
        }
    }
    return IM_RTN_NULL;
}

// ---- picking, clicks and commands ---------------------------------------------

void* CKvwXLink::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    // Any point inside the box picks the link, whatever the mode.
    return m && KvwInBox(m_box.origin, m_box.size, m->pt) ? static_cast<IMObject*>(this) : IM_RTN_NULL;
}

void* CKvwXLink::OnDblClick(MSGP)
{
    // A factory link takes no double-click.
    if (m_box.factory)
        return IM_RTN_FALSE;
    // Without Shift the base's double-click handling goes first, and the text edit starts only
    // when that does nothing.
    if (!ShiftDown() && CDbEntity::Msg(MSG_EntDblClick, MPPTR))
        return IM_RTN_TRUE;
    StartTextEdit(m_text, false);
    return IM_RTN_TRUE;
}

void* CKvwXLink::OnScript(MSGP)
{
    MPARMPTR(const char16_t*, text);
    MSGS_SvcFindStr find{kCommands, text ? text : u""};
    // A null text is treated as no match and goes to the base.
    switch (text ? MsgU32(MsgTo(pgp[hServices], MSG_SvcFindStr, &find)) : 0) {
    case kCmdTxEdit: StartTextEdit(m_text, false); return IM_RTN_TRUE;
    case kCmdClipImage:
        // A copy of the picture is handed to the window manager's clipboard message.
        if (m_image)
            if (ObjRef<IImage> copy{MakeImage(m_image)})
                MsgTo(pgp[hWinMgr], MSG_WinMgrCopyImage, copy.Get());
        return IM_RTN_TRUE;
    case kCmdToImage: ConvertToImage(); return IM_RTN_TRUE;
    }
    return CKvwBoxEntity::Msg(MSG_ScriptRunText, MPPTR);
}

// The link gives its place to an image object of its picture, over the
// box's width and centred in it, which takes the link's children along; one
// undo step brings the link back. A link without a picture stays.
void CKvwXLink::ConvertToImage()
{
    if (!m_image)
        return;
    IMObject* doc = Document();
    // The undo mark comes before any change, so the new image and the erase fall in one step.
    MsgTo(pgp[hDbMasterList], MSG_DbMLMarkUndo);
    MsgTo(doc, MSG_DocSetModified, IM_RTN_TRUE);
    const GPOINT3D centre{m_box.origin.x + m_box.size.cx / 2, m_box.origin.y - m_box.size.cy / 2, 0.0};
    // The point on the right edge at the centre's height gives the image object the box's width.
    const GPOINT3D right{m_box.origin.x + m_box.size.cx, centre.y, 0.0};
    ObjRef<IStr> name(MakeStr(IsEmpty(m_imageName) ? kUnnamedImage : m_imageName->StrText()));
    // The image object gets its own copy of the picture, named after image_name or $image.png.
    auto* image = dynamic_cast<IEntity*>(MakeImageObjAt(doc, centre, right, m_image->ImgCopy(), name.Get()));
    if (!image)
        return;
    image->Msg(MSG_DbInsAfter, static_cast<IMObject*>(this));
    MSGS_EntCopySL children{this, 1, 1};
    image->Msg(MSG_EntCopySL, &children);
    // The erase may drop the last other reference to the link.
    AddRef();
    ObjRef<IMObject> hold(this);
    const uint32_t id = DbId();
    Msg(MSG_DbErase, IM_RTN_TRUE);
    MSGS_IndexSet forget{id, nullptr};
    // The erased link's id is mapped to nothing in the document index.
    MsgTo(doc, MSG_IndexReplace, &forget);
    MsgTo(doc, MSG_DocRedraw);
}

// ---- resizing ----------------------------------------------------------------

void* CKvwXLink::OnCheckResize(MSGP)
{
    MPARMPTR(const MOUSEPKT*, mouse);
    KvwBoxDrag& drag = Drag();
    // Resizing needs the canvas under the mouse for its hit boxes around handles.
    if (!mouse || !mouse->control)
        return IM_RTN_FALSE;
    auto* gp = static_cast<IMObject*>(mouse->control->Msg(MSG_CanvasGetGDraw, nullptr));
    if (!gp)
        return IM_RTN_FALSE;
    auto near = [&](GPOINT2D p) {
        MSGS_GPPointNear in{&p, mouse->x, mouse->y};
        return MsgBool(gp->Msg(MSG_GPPointInBox, &in));
    };
    // The drag starts from the cursor point when the host gives one, else from the handle itself.
    const auto* cursor3 = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt0]);
    const GPOINT2D cursorAt = cursor3 ? GPOINT2D{cursor3->x, cursor3->y} : GPOINT2D{};
    const GPOINT2D* cursor = cursor3 ? &cursorAt : nullptr;
    // Image modes with a picture offer only the centre handle.
    if (m_image && m_mode != kXLinkBoxed) {
        const GPOINT2D centre{m_box.origin.x + m_box.size.cx / 2, m_box.origin.y - m_box.size.cy / 2};
        if (!near(centre))
            return IM_RTN_FALSE;
        drag.handle = kCentreHandle;
        drag.last = cursor ? *cursor : centre;
        return IM_RTN_TRUE;
    }
    if (m_image && near(m_divider)) {
        drag.handle = kDividerHandle;
        drag.last = cursor ? *cursor : m_divider;
        return IM_RTN_TRUE;
    }
    // Otherwise the box edges resize as for any box entity.
    return KvwBoxCheckResize(drag, MPPTR, KvwEdgesFromOrigin(m_box.origin, m_box.size), pCsrPt0);
}

void* CKvwXLink::OnPrepResize(MSGP)
{
    MPARMPTR(const GPOINT2D*, p);
    KvwBoxDrag& drag = Drag();
    if (!p)
        return IM_RTN_NULL;
    double w = 1.0, h = 1.0;
    ImageAspect(&w, &h);
    if (drag.handle == kDividerHandle) {
        const double dx = p->x - drag.last.x;
        drag.last = *p;
        // Only a boxed link moves its divider, but the last point is still updated so that a later
        // drag starts from the right place.
        if (m_mode != kXLinkBoxed)
            return IM_RTN_NULL;
        m_imageWidth += dx;
        // The height follows the aspect and is capped at the box: with a 200 by 100 picture, a
        // width of 1.0 plus 0.2 gives a height of 0.6, and a box 0.5 high caps it at 0.5 with a
        // width of 1.0.
        m_imageHeight = m_imageWidth * h / w;
        if (m_imageHeight > m_box.size.cy) {
            m_imageHeight = m_box.size.cy;
            m_imageWidth = m_box.size.cy * w / h;
        }
        Msg(MSG_EntDataChanged, nullptr);
        return IM_RTN_NULL;
    }
    if (drag.handle == kCentreHandle && m_image && m_mode != kXLinkBoxed) {
        // An image keeps its proportions about a fixed centre.
        const double dx = p->x - drag.last.x, dy = p->y - drag.last.y;
        drag.last = *p;
        const GPOINT2D centre{m_box.origin.x + m_box.size.cx / 2, m_box.origin.y - m_box.size.cy / 2};
        // The larger movement drives, and each side grows by twice it because the centre stays: dx
        // 0.1 with dy 0.02 widens the box by 0.2, and the height follows the aspect.
        if (std::fabs(dx) <= std::fabs(dy)) {
            m_box.size.cy += 2 * dy;
            m_box.size.cx = m_box.size.cy * w / h;
        } else {
            m_box.size.cx += 2 * dx;
            m_box.size.cy = m_box.size.cx * h / w;
        }
        // The origin is the top-left corner, so it is put back around the kept centre.
        m_box.origin = {centre.x - m_box.size.cx / 2, centre.y + m_box.size.cy / 2};
        Msg(MSG_EntDataChanged, nullptr);
        return IM_RTN_NULL;
    }
    return KvwBoxPrepResize(this, drag, MPPTR, KvwBoxRule::MovesOrigin, &m_box.origin, &m_box.size);
}

// ---- copies, transforms, reports ---------------------------------------------

void* CKvwXLink::OnDuplicate(MSGP)
{
    CKvwXLink* copy = BeginCopy(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_imageHeight = m_imageHeight;
    copy->m_imageWidth = m_imageWidth;
    // The copy asks for its own icon again.
    copy->m_flags = m_flags & ~kXLinkIconAsked;
    copy->m_mode = m_mode;
    copy->m_shadow = m_shadow;
    copy->m_fromFile = m_fromFile;
    if (copy->m_text)
        copy->m_text->StrSetStr(m_text);
    if (m_imageName)
        copy->SetImageName(m_imageName->StrText());
    // Both show the same cached image; one the cache does not hold yet is
    // copied, so that each link releases its own.
    copy->m_cacheIndex = m_cacheIndex;
    if (m_cacheIndex || !m_image) {
        copy->m_image = m_image;
    } else {
        copy->m_image = MakeImage(m_image);
        copy->m_ownsImage = copy->m_image != nullptr;
    }
    return EndCopy(copy, MPPTR, copy->m_text);
}

void* CKvwXLink::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TFormP2(m, &m_box.origin);
    TFormSZ2(m, &m_box.size);
    double h = m_box.txHeight;
    // The text height is transformed as a length along y.
    TFormD(m, 0.0, 1.0, 0.0, &h);
    m_box.txHeight = h;
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwXLink::OnRemap(MSGP)
{
    // In another document the cache index means nothing, so the picture is copied and added to the
    // new document's cache; the link keeps ownership only if the cache returns no index.
    void* r = CKvwBoxEntity::Msg(MSG_EntRemapToDoc, MPPTR);
    if (m_image) {
        IImage* copy = MakeImage(m_image);
        if (m_ownsImage)
            m_image->Release();
        m_image = copy;
        m_ownsImage = copy != nullptr;
        m_cacheIndex = 0;
        if (copy) {
            MSGS_ObjCacheAdd add{copy, nullptr, nullptr, 1, 2};
            m_cacheIndex = MsgU32(MsgTo(Document(), MSG_ObjCacheAdd, &add));
            m_ownsImage = m_cacheIndex == 0;
        }
    }
    return r;
}

void* CKvwXLink::OnEnumData(MSGP)
{
    // image is hidden from the user, and display_as takes the mode choice texts.
    return KvwEnumFields(this, MPPTR, u"External_Link",
        {{u"origin", &m_box.origin, MDT_PT2}, {u"size", &m_box.size, MDT_SIZE2}, {u"text", &m_text, MDT_STR},
            {u"txheight", &m_box.txHeight, MDT_LENGTH}, {u"txcolor", &m_box.textColor, MDT_COLOR},
            {u"font", &m_box.fontId, MDT_REF66}, {u"flags", &m_flags, MDT_HEX},
            {u"image", &m_image, MDT_OBJ, nullptr, nullptr, MDF_HIDDEN},
            {u"image_name", &m_imageName, MDT_STR}, {u"image_height", &m_imageHeight, MDT_LENGTH},
            {u"display_as", &m_mode, MDT_ENUM, kModeTexts, kModeValues}, {u"drop_shadow", &m_shadow, MDT_BOOL},
            {u"factory", &m_box.factory, MDT_BOOL}});
}

void* CKvwXLink::OnListText(MSGP)
{
    const char16_t* mode = m_mode == kXLinkImageOnly ? u"Image Only"
                           : m_mode == kXLinkIconLabel ? u"Icon with Label"
                                                       : u"Boxed Link";
    // The image name is listed as KvwShownAddress gives it, not as stored.
    const std::u16string name = KvwShownAddress(TextOf(m_imageName));
    return KvwListText(this, MPPTR, KvwText(198), u"ppsdxsdxsn", &m_box.origin, reinterpret_cast<GPOINT2D*>(&m_box.size),
        TextOf(m_text), m_box.txHeight, m_box.textColor, name.c_str(), m_imageHeight, m_flags, mode, m_cacheIndex);
}

// ---- the record ----------------------------------------------------------------

void* CKvwXLink::OnReadRec(MSGP)
{
    ObjRef<IStr> text(MakeStr());
    ObjRef<IStr> name(MakeStr());
    void* r = KvwReadRecord(this, MPPTR, [&](CBlockReader& in, uint32_t version) {
        // All fields are staged in locals and committed only after both strings have been read.
        KvwBoxRecord box = m_box;
        uint16_t body = 0;
        box.ReadShortHead(in, &body);
        box.textColor = in.Get32();
        const uint32_t flags = in.Get32();
        box.fontId = in.Get32();
        uint32_t cache = 0, mode = 0;
        // A head whose body value is zero has no cache index or mode, and both then read as 0.
        if (body != 0) {
            cache = in.Get32();
            mode = in.Get32();
        }
        if (!in.Ok() || !text || !name || !KvwReadRecStr(text.Get(), in, version) ||
            !KvwReadRecStr(name.Get(), in, version))
            return false;
        m_box = box;
        // The asked flag never survives a read, so a loaded link asks again; the shadow setting
        // comes from its bit.
        m_flags = flags & ~kXLinkIconAsked;
        m_shadow = (flags & kXLinkShadowBit) ? 1 : 0;
        m_cacheIndex = cache;
        // A mode beyond icon-with-label reads as boxed.
        m_mode = mode <= kXLinkIconLabel ? mode : kXLinkBoxed;
        m_text->StrSetStr(text.Get());
        if (name->StrLength())
            SetImageName(name->StrText());
        // The factory setting lives in the property flags, not in the body.
        m_box.factory = (Props()[ENTPROP_FLAGS] & ENTFLAG_FACTORY) ? 1 : 0;
        // Marked as read from a file, the link fetches only once its document allows events.
        m_fromFile = 1;
        return true;
    });
    // The font is cleared and the data change runs even when the read failed.
    m_box.font = nullptr;
    Msg(MSG_EntDataChanged, nullptr);
    return r;
}

void* CKvwXLink::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    const uint32_t version = w ? w->version : 0;
    // factory and drop_shadow are copied into the property flags and m_flags before the body is
    // written.
    if (m_box.factory)
        Props()[ENTPROP_FLAGS] |= ENTFLAG_FACTORY;
    else
        Props()[ENTPROP_FLAGS] &= ~ENTFLAG_FACTORY;
    m_flags = m_shadow ? (m_flags | kXLinkShadowBit) : (m_flags & ~kXLinkShadowBit);
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        // A body value of 1 is always written, so the cache index and mode always follow.
        m_box.WriteShortHead(out, 1);
        out.Put32(m_box.textColor);
        out.Put32(m_flags);
        out.Put32(m_box.fontId);
        out.Put32(m_cacheIndex);
        out.Put32(m_mode);
        KvwWriteRecStr(m_text, out, version);
        KvwWriteRecStr(m_imageName, out, version);
    });
}

void* CKvwXLink::OnRecSize(MSGP)
{
    const uint32_t version = MsgU32(MPPTR);
    // The size is the fixed part plus both strings at the record's version.
    return MRTNVAL(kBodyFixed + KvwRecStrSize(m_text, version) + KvwRecStrSize(m_imageName, version));
}
