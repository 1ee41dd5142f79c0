#include "document/KvwDropCarry.h"

#include <optional>
#include <string>

#include "document/KvwDocSend.h"
#include "document/KvwDropPlan.h"

using kvwdoc::ObjOf;
using kvwdoc::Send;

namespace {

// The folder shape a bookmark import makes, and how its links stand.
constexpr GSIZE2 kFolderSize = {1.0, 0.7};
constexpr double kLinkStep = 0.6;
constexpr GSIZE2 kLinkSize = {5.0, 0.504};
constexpr double kLinkTextHeight = 0.12;
constexpr double kLinkImageHeight = 0.504;

// The paste kinds.
constexpr uint32_t kPasteText = 0;
constexpr uint32_t kPasteImage = 1;
constexpr uint32_t kPasteLink = 2;

using Text = std::optional<std::u16string>;

Text TextOf(IStr* s)
{
    if (!s)
        return std::nullopt;
    const char16_t* t = s->StrText();
    return t ? std::u16string(t, s->StrLength()) : std::u16string();
}

// One format of the dropped data, as text.
Text DropText(IMObject* wm, IMObject* data, uint32_t slot)
{
    MSGS_WinMgrDropGet get{data, slot};
    ObjRef<IStr> s(static_cast<IStr*>(wm->Msg(MSG_WinMgrDropGetText, &get)));
    return TextOf(s.Get());
}

Text DropText(IMObject* wm, IMObject* data, uint32_t slot, uint32_t otherwise)
{
    Text t = DropText(wm, data, slot);
    return t ? t : DropText(wm, data, otherwise);
}

// What the window manager reads from dropped HTML.
Text DropHtmlPart(IMObject* wm, IMObject* data, uint32_t id)
{
    ObjRef<IStr> s(static_cast<IStr*>(wm->Msg(id, data)));
    return TextOf(s.Get());
}

IStr* NewStr(const Text& t)
{
    return t ? MakeStr(t->c_str(), static_cast<uint32_t>(t->size())) : nullptr;
}

GPOINT3D SlotPoint(GPSlot slot)
{
    const auto* p = reinterpret_cast<const GPOINT3D*>(pgp[slot]);
    return p ? *p : GPOINT3D{0, 0, 0};
}

// Where a new object of the drawing goes: the list of the view under the
// cursor, else the drawing's own list; in the drawing's own list, its
// current sheet.
IMObject* NewObjectPlace(IMObject* doc)
{
    auto* entities = ObjOf(doc->Msg(MSG_DocGetEntList, nullptr));
    IMObject* owner = entities;
    if (IMObject* view = pgp[hCsrView])
        if (IMObject* list = ObjOf(view->Msg(MSG_DocGetEntList, nullptr)))
            owner = list;
    if (owner == entities)
        if (IMObject* sheet = ObjOf(doc->Msg(MSG_DocGetCurSheetObj, nullptr)))
            owner = sheet;
    return owner;
}

// An object takes one id: the makers number what they make, a folder
// shape comes without one.
void Number(IMObject* doc, IMObject* obj)
{
    if (MsgU32(obj->Msg(MSG_DbId, nullptr)) == 0)
        doc->Msg(MSG_DocAssignId, obj);
}

void SetField(IMObject* obj, const char16_t* key, const void* value, uint32_t type)
{
    MSGS_MDMObjData m{obj, key, const_cast<void*>(value), type};
    Send(pgp[hMetadata], MSG_MDMObjSetData, &m);
}

// The dropped object joins the drawing: numbered, told it changed and that
// it was dropped (which selects it), and drawn at once.
void Register(IMObject* doc, IMObject* obj)
{
    Number(doc, obj);
    obj->Msg(MSG_EntDataChanged, nullptr);
    obj->Msg(MSG_EntNewDrop, nullptr);
    IMObject* redraw = obj;
    obj->Msg(MSG_EntChgDraws, &redraw);
    if (redraw && !MsgBool(redraw->Msg(MSG_DbAskIsSheet, nullptr))) {
        MSGS_DocDrawEnt d{redraw, 1};
        doc->Msg(MSG_DocDrawEnt, &d);
    } else {
        doc->Msg(MSG_DocRedraw, nullptr);
    }
}

void MarkUndo()
{
    Send(pgp[hDbMasterList], MSG_DbMLMarkUndo);
}

// Whether the row the plan needs is there; a bookmark folder of one link
// needs no folder shape.
bool HasMaker(const KvwDropPlan& plan, const KvwDropMakers& makers, size_t bookmarkLinks)
{
    switch (plan.make) {
    case KvwDropMake::kNothing: return true;
    case KvwDropMake::kBookmarks: return makers.link && (bookmarkLinks < 2 || makers.folder);
    case KvwDropMake::kLink: return makers.link != nullptr;
    case KvwDropMake::kImage: return makers.image != nullptr;
    case KvwDropMake::kText: return makers.text != nullptr;
    }
    return false;
}

// The image of a dropped file: its name with the web escapes decoded, as
// the image manager finds it; null for a file that is no image.
IImage* FileImage(Text* fileName)
{
    ObjRef<IStr> name(NewStr(*fileName));
    name->StrUnescapeWeb();
    *fileName = TextOf(name.Get());
    return static_cast<IImage*>(Send(pgp[hImageMgr], MSG_ImgMgrGet, const_cast<char16_t*>(name->StrText())));
}

IMObject* MakePlanned(IMObject* doc, const KvwDropPlan& plan, const KvwDropData& data, ObjRef<IImage>& image,
                      const GPOINT3D& at, const KvwDropMakers& makers)
{
    ObjRef<IStr> title(NewStr(plan.title));
    ObjRef<IStr> fileName(NewStr(plan.fileName));
    ObjRef<IStr> url(NewStr(plan.url));
    ObjRef<IStr> sourceUrl(NewStr(data.sourceUrl));
    ObjRef<IStr> imageSource(NewStr(data.imageSource));
    switch (plan.make) {
    case KvwDropMake::kLink: {
        IImage* withImage = plan.withImage ? image.Detach() : nullptr;
        KvwLinkData link{title.Get(), fileName.Get(), url.Get(), sourceUrl.Get(), withImage, imageSource.Get()};
        return makers.link(doc, at, link);
    }
    case KvwDropMake::kImage: return makers.image(doc, at, fileName.Get(), imageSource.Get(), image.Detach());
    case KvwDropMake::kText: {
        // Nothing usable in the data asks the text maker without a text.
        ObjRef<IStr> text(NewStr(data.text));
        return makers.text(doc, at, sourceUrl.Get(), text.Get());
    }
    case KvwDropMake::kNothing:
    case KvwDropMake::kBookmarks: break;
    }
    return nullptr;
}

} // namespace

bool KvwCarryDrop(IMObject* doc, const MSGS_WinDrop* drop, const KvwDropMakers& makers)
{
    IMObject* wm = pgp[hWinMgr];
    if (!doc || !drop || !drop->data || !wm)
        return false;
    IMObject* data = drop->data;
    // The cursor point as the drop arrives.
    const GPOINT3D at = SlotPoint(pCsrPt);
    const GPOINT3D unprojected = SlotPoint(pCsrPt0);

    KvwDropData d;
    d.html = DropText(wm, data, CLIP_TEXTHTML);
    d.bookmarkPlace = d.html && DropText(wm, data, CLIP_MOZPLACE).has_value();
    KvwDropPlan plan = PlanDrop(d);
    ObjRef<IImage> image;
    std::optional<KvwBookmarkFolder> bookmarks;
    if (plan.make == KvwDropMake::kBookmarks) {
        bookmarks = ReadBookmarks(*d.html);
    } else {
        MSGS_WinMgrDropGet dib{data, CLIP_DIB};
        image.Reset(static_cast<IImage*>(wm->Msg(MSG_WinMgrDropGetImage, &dib)));
        d.text = DropText(wm, data, CLIP_UNICODETEXT, CLIP_TEXT);
        d.fileName = DropText(wm, data, CLIP_FILENAMEW, CLIP_FILENAME);
        d.url = DropText(wm, data, CLIP_URLW, CLIP_URL);
        d.mail = DropText(wm, data, CLIP_MOZMESSAGE);
        d.sourceUrl = DropHtmlPart(wm, data, MSG_WinMgrDropGetSourceURL);
        d.imageSource = DropHtmlPart(wm, data, MSG_WinMgrDropGetImgSrc);
        d.imageAlt = DropHtmlPart(wm, data, MSG_WinMgrDropGetImgAlt);
        // A file name that is an address is no file; any other file may
        // be a picture.
        plan = PlanDrop(d);
        if (!image && plan.fileName && !d.mail) {
            image.Reset(FileImage(&d.fileName));
        }
        d.image = image.Get() != nullptr;
        plan = PlanDrop(d);
    }
    if (!HasMaker(plan, makers, bookmarks ? bookmarks->links.size() : 0))
        return false;

    doc->Msg(MSG_DocSetModified, MsgParm(1));
    if (plan.make == KvwDropMake::kNothing)
        return true;
    MarkUndo();
    IMObject* made = bookmarks ? KvwImportBookmarks(doc, *d.html, at, {unprojected.x, unprojected.y}, makers)
                               : MakePlanned(doc, plan, d, image, at, makers);
    if (made)
        Register(doc, made);
    return true;
}

IMObject* KvwCarryPaste(IMObject* doc, const MSGS_DocPasteObj* paste, const KvwDropMakers& makers)
{
    if (!paste)
        return nullptr;
    // Whatever happens, the data is the document's now.
    ObjRef<IMObject> data(paste->data);
    if (!doc || !paste->point || !data)
        return nullptr;
    const GPOINT3D& at = *paste->point;
    switch (paste->kind) {
    case kPasteText:
        return makers.text ? makers.text(doc, at, nullptr, static_cast<IStr*>(data.Get())) : nullptr;
    case kPasteImage:
        return makers.image ? makers.image(doc, at, nullptr, nullptr, static_cast<IImage*>(data.Detach())) : nullptr;
    case kPasteLink:
        if (!makers.link)
            return nullptr;
        auto* url = static_cast<IStr*>(data.Get());
        return makers.link(doc, at, KvwLinkData{url, nullptr, url, nullptr, nullptr, nullptr});
    }
    return nullptr;
}

IMObject* KvwImportBookmarks(IMObject* doc, std::u16string_view html, const GPOINT3D& at, const GPOINT2D& centre,
                             const KvwDropMakers& makers)
{
    const KvwBookmarkFolder read = ReadBookmarks(html);
    if (read.links.empty() || !doc || !makers.link)
        return nullptr;
    IMObject* folder = nullptr;
    if (read.links.size() > 1 && makers.folder) {
        // The maker takes the box's lower-right corner.
        const GPOINT2D corner{centre.x + kFolderSize.cx / 2, centre.y - kFolderSize.cy / 2};
        folder = makers.folder(doc, corner, kFolderSize);
        if (folder) {
            if (IMObject* place = NewObjectPlace(doc))
                place->Msg(MSG_DbAppend, folder);
            if (!read.title.empty()) {
                // A text field takes the address of the string it copies.
                ObjRef<IStr> label(MakeStr(read.title.c_str(), static_cast<uint32_t>(read.title.size())));
                IStr* text = label.Get();
                SetField(folder, u"label", &text, MDT_STR);
            }
        }
    }
    IMObject* last = nullptr;
    GPOINT3D p = at;
    for (const KvwBookmark& b : read.links) {
        p.y -= kLinkStep;
        ObjRef<IStr> url(MakeStr(b.url.c_str(), static_cast<uint32_t>(b.url.size())));
        ObjRef<IStr> name(MakeStr(b.name.c_str(), static_cast<uint32_t>(b.name.size())));
        url->StrUnescapeWeb();
        name->StrUnescapeWeb();
        IMObject* link = makers.link(doc, p, KvwLinkData{name.Get(), nullptr, url.Get(), nullptr, nullptr, nullptr});
        if (!link)
            continue;
        SetField(link, u"size", &kLinkSize, MDT_SIZE2);
        SetField(link, u"txheight", &kLinkTextHeight, MDT_LENGTH);
        SetField(link, u"image_height", &kLinkImageHeight, MDT_LENGTH);
        if (folder)
            folder->Msg(MSG_DbAppend, link);
        link->Msg(MSG_EntDataChanged, nullptr);
        Number(doc, link);
        last = link;
    }
    return folder ? folder : last;
}
