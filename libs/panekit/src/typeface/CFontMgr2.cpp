/*
 * Serves font requests from layout code. It maps a requested file name to a registered face,
 * opening the face through the type manager registered for its extension. It also finds a font
 * file's bytes in packs, in a given fonts folder or in the application data folder. The number
 * that MSG_SvcFindStr answers for an extension, less one, indexes the type-manager list, and faces
 * get ids counting up from 1. A get-font request leaves its chosen face in m_current, and the
 * make-text handlers turn that face into a font object, so each make follows a get.
 */
#include "typeface/CFontMgr2.h"

#include <string>

#include "panekit/fonts/FontNames.h"
#include "typeface/CFTFontTypeMgr2.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

constexpr uint32_t kExtensionsGrow = 256;
constexpr uint32_t kListsGrow = 64;
// Face ids travel as 16 bits in every glyph key.
constexpr uint32_t kLastFaceId = 0xFFFF;

constexpr char16_t kTrueTypeExt[] = u".ttf";
constexpr char16_t kAppDataFonts[] = u"%AppData/rsc/";

// Compares without regard to case through the services object; with no services object no pair
// matches.
bool SameNameNoCase(const char16_t* a, const char16_t* b)
{
    MSGS_SvcWCmpI m{a, b};
    return KvServices() && MsgI32(KvServices()->Msg(MSG_SvcWCmpI, &m)) == 0;
}

bool ReadWhole(const std::u16string& path, FONTDATA* out)
{
    // Paths of kSvcMaxPath characters or more are refused before any read.
    if (path.size() >= kSvcMaxPath)
        return false;
    void* data = nullptr;
    uint32_t size = 0;
    // A read that succeeds but hands back no data also fails, and out is left untouched on every
    // failure.
    if (!SvcReadFile(path.c_str(), &data, &size) || !data)
        return false;
    out->data = data;
    out->size = size;
    return true;
}

// Collects, from a walk of a folder tree, the first file whose name is the
// one asked for, preferring one that matches its case exactly.
class CFontFileFinder : public IMObject {
public:
    explicit CFontFileFinder(const char16_t* name) : m_name(name) {}

    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_SysFileFound)
            OnFound(static_cast<const MSGS_SysFileFound*>(MPPTR));
        return IM_RTN_NOTHING;
    }

    // The exact-case match wins whenever one was seen, wherever the walk found it; an empty result
    // means neither kind was found.
    const std::u16string& Found() const { return m_exact.empty() ? m_folded : m_exact; }

private:
    void OnFound(const MSGS_SysFileFound* f)
    {
        // Only file entries with a path count; folder entries are skipped.
        if (!f || !(f->bits & SYSFILE_FILE) || !f->path)
            return;
        const std::u16string path = f->path;
        const size_t cut = path.rfind(u'/');
        const std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
        // Only the first match of each kind is kept, so later files of the same name in the tree
        // are ignored.
        if (m_exact.empty() && name == m_name)
            m_exact = path;
        else if (m_folded.empty() && SameNameNoCase(name.c_str(), m_name.c_str()))
            m_folded = path;
    }

    std::u16string m_name;
    std::u16string m_exact;
    std::u16string m_folded;
};

// The fonts folder holds the installed fonts in folders of their families:
// the name directly in it first, then anywhere below it.
bool ReadFromFolder(const char16_t* folder, const char16_t* name, FONTDATA* out)
{
    // The folder string is joined as it stands, so it must end with its separator for this direct
    // path to name a file inside it.
    if (ReadWhole(std::u16string(folder) + name, out))
        return true;
    CFontFileFinder finder(name);
    MSGS_SysEnumFiles walk{&finder, MSG_SysFileFound, folder, name, 1, 0};
    if (KvSystem())
        KvSystem()->SysEnumFiles(&walk);
    return !finder.Found().empty() && ReadWhole(finder.Found(), out);
}

bool ReadFromAppData(const char16_t* name, FONTDATA* out)
{
    const std::u16string folder = SvcExpandedPath(kAppDataFonts);
    return !folder.empty() && ReadWhole(folder + name, out);
}

}  // namespace

IBiDi* hBiDi = nullptr;

CFontMgr2::CFontMgr2(IArray* extensions, IArray* typeMgrs, IArray* faces)
    : m_extensions(extensions), m_typeMgrs(typeMgrs), m_faces(faces)
{
}

void CFontMgr2::Start()
{
    // The global slot and the glyph cache global are set before the type manager is built with
    // this manager.
    pgp[hFontMgr2] = this;
    m_glyphCache.Reset(MakeGlyphCache());
    hGlyphCache = m_glyphCache.Get();
    ObjRef<CFTFontTypeMgr2> trueType(new CFTFontTypeMgr2(this));
    // The ".ttf" manager becomes the first entry of the type list, which is the entry OnGetFont's
    // fallback type 1 reaches.
    FontMgrAddType(trueType.Get(), kTrueTypeExt);
    m_biDi.Reset(MakeBiDi());
    hBiDi = m_biDi.Get();
}

CFontMgr2::~CFontMgr2()
{
    // The current face is dropped before the face list releases its references.
    m_current = nullptr;
    m_faces.Reset();
    m_typeMgrs.Reset();
    m_extensions.Reset();
    // Each global is cleared only while it still points at this manager's object, so a global that
    // now points elsewhere stays as it is.
    if (hGlyphCache == m_glyphCache.Get())
        hGlyphCache = nullptr;
    m_glyphCache.Reset();
    if (hBiDi == m_biDi.Get())
        hBiDi = nullptr;
    m_biDi.Reset();
    if (pgp[hFontMgr2] == this)
        pgp[hFontMgr2] = nullptr;
}

void* CFontMgr2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FontMgrGetFont: return OnGetFont(MPPTR);
    case MSG_FontMgrMakeText: return OnMakeText(MPPTR);
    case MSG_FontMgrMakeTextById: return OnMakeTextById(MPPTR);
    case MSG_FontMgrFillList: return OnFillList(MPPTR);
    case MSG_FontMgrAddType: return OnAddType(MPPTR);
    case MSG_FontMgrAddFace: return OnAddFace(MPPTR);
    case MSG_FontMgrFindFace: return OnFindFace(MPPTR);
    case MSG_FontMgrFaceById: return OnFaceById(MPPTR);
    case MSG_FontMgrLoadFile: return OnLoadFile(MPPTR);
    }
    return IM_RTN_IGNORED;
}

IFontFace2* CFontMgr2::FaceAt(uint32_t i)
{
    auto* slot = static_cast<IMObject**>(m_faces->ArrayAt(i));
    return slot ? static_cast<IFontFace2*>(*slot) : nullptr;
}

IFontFace2* CFontMgr2::FindFace(const char16_t* name)
{
    if (!name)
        return nullptr;
    const uint32_t n = m_faces->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        IFontFace2* face = FaceAt(i);
        // Among faces with the same file name, the one registered first wins.
        if (SameNameNoCase(face->FaceGetFileName(), name))
            return face;
    }
    return nullptr;
}

IFontFace2* CFontMgr2::FaceById(uint32_t id)
{
    const uint32_t n = m_faces->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        IFontFace2* face = FaceAt(i);
        if (face->FaceGetId() == id)
            return face;
    }
    return nullptr;
}

void* CFontMgr2::OnGetFont(MSGP)
{
    MPARMPTR(const MSGS_FontMgrGetFont*, m);
    if (!m)
        return IM_RTN_FALSE;
    // Cleared first, so a failed request leaves no face from an earlier request for the make-text
    // handlers.
    m_current = nullptr;
    // Names come from drawings and scripts: only a bare file name is looked
    // for; anything else gets the substitute face.
    if (!FontNameIsBare(m->name))
        return Substitute(m->name, m->name);

    int32_t result = 1;
    ObjRef<IStr> name(MakeStr(m->name));
    if (!name)
        return IM_RTN_FALSE;
    auto ext = static_cast<const char16_t*>(KvServices()->Msg(MSG_SvcFileExt, const_cast<char16_t*>(name->StrText())));
    // A name without an extension gets ".ttf", so "arial" is looked for as "arial.ttf".
    if (!ext || !*ext) {
        name->StrAppend(kTrueTypeExt);
        ext = static_cast<const char16_t*>(KvServices()->Msg(MSG_SvcFileExt, const_cast<char16_t*>(name->StrText())));
    }
    MSGS_SvcFindStr find{static_cast<const char16_t*>(m_extensions->ArrayData()), ext};
    uint32_t type = MsgU32(KvServices()->Msg(MSG_SvcFindStr, &find));
    // An unregistered extension swaps in the substitute name under type 1 and answers 0 instead of
    // 1 once a face opens. For example, "arial.xyz" yields the substitute face with 0.
    if (type == 0) {
        name->StrSet(kFontMgrSubstitute);
        type = 1;
        result = 0;
    }

    // Faces are registered under the completed name, so that is the one
    // searched for: a short name then finds the face it opened before.
    IFontFace2* face = FindFace(name->StrText());
    if (!face) {
        auto* slot = static_cast<IMObject**>(m_typeMgrs->ArrayAt(type - 1));
        // The type manager receives its own clone through Detach, so name stays usable for the
        // fallback below.
        ObjRef<IStr> attempted(name->StrClone());
        if (slot && attempted) {
            // The registry keeps the face alive; the opener's reference goes.
            ObjRef<IFontFace2> opened(static_cast<IFontTypeMgr2*>(*slot)->FontTypeOpenFace(attempted.Detach()));
            face = opened.Get();
        }
    }
    m_current = face;
    // Passing the completed name lets Substitute stop when that name is already the substitute.
    if (!face)
        return Substitute(m->name, name->StrText());
    if (m->faceId)
        *m->faceId = face->FaceGetId();
    return MRTNVAL(result);
}

void* CFontMgr2::Substitute(const char16_t* requested, const char16_t* attempted)
{
    // When the substitute itself cannot be had there is no face at all.
    m_current = nullptr;
    // Ends the recursion: when the substitute itself cannot be had, m_current stays null.
    if (attempted && SameNameNoCase(attempted, kFontMgrSubstitute))
        return IM_RTN_FALSE;
    MSGS_FontMgrGetFont sub{kFontMgrSubstitute, nullptr};
    // The nested request sets m_current to the substitute face when it can be had.
    OnGetFont(&sub);
    if (m_current && requested)
        m_current->FaceSetName(requested);
    // False is answered even when a substitute face was set, so the caller can tell substitution
    // from success.
    return IM_RTN_FALSE;
}

IMObject* CFontMgr2::MakeTextOnCurrent()
{
    return m_current ? m_current->FaceMakeFont() : nullptr;
}

void* CFontMgr2::OnMakeText(MSGP)
{
    // The get-font answer is dropped; the font is made from whatever face it left current, or null
    // when none.
    OnGetFont(MPPTR);
    return MakeTextOnCurrent();
}

void* CFontMgr2::OnMakeTextById(MSGP)
{
    const uint32_t id = MsgU32(MPPTR);
    IFontFace2* face = FaceById(id);
    // An unknown id falls back to face id 1, the first face registered.
    m_current = face ? face : FaceById(1);
    return MakeTextOnCurrent();
}

void* CFontMgr2::OnFillList(MSGP)
{
    MPARMPTR(IMObject*, target);
    if (target) {
        // The list holds these two names whatever faces are registered.
        target->Msg(MSG_FontMgrListItem, const_cast<char16_t*>(u"unicode.ttf"));
        target->Msg(MSG_FontMgrListItem, const_cast<char16_t*>(u"verdana.ttf"));
    }
    return IM_RTN_NOTHING;
}

void* CFontMgr2::OnAddType(MSGP)
{
    MPARMPTR(const MSGS_FontMgrAddType*, m);
    if (!m || !m->typeMgr || !m->extension || !*m->extension)
        return IM_RTN_NOTHING;
    // The list keeps its closing empty word: the last 0 becomes the new
    // extension's terminator and a new closing 0 follows it.
    const std::u16string ext = m->extension;
    const uint32_t count = m_extensions->ArrayCount();
    // For example, the list ".ttf\0\0" (6 words) is cut to 5, then ".otf" and two zeros follow,
    // giving ".ttf\0.otf\0\0"; an empty list starts at 0.
    const uint32_t at = count ? count - 1 : 0;
    const char16_t zeros[2] = {0, 0};
    m_extensions->ArraySetCount(at);
    m_extensions->ArrayAppend(ext.c_str(), uint32_t(ext.size()));
    m_extensions->ArrayAppend(zeros, 2);
    IMObject* typeMgr = m->typeMgr;
    typeMgr->AddRef();
    // The list holds its own reference; when the append fails, that reference is given back.
    if (!m_typeMgrs->ArrayAppend(&typeMgr, 1))
        typeMgr->Release();
    return IM_RTN_NOTHING;
}

void* CFontMgr2::OnAddFace(MSGP)
{
    MPARMPTR(IMObject*, face);
    // Ids run from 1 to 0xFFFF; once they are used up, every further face is refused.
    if (!face || m_nextFaceId > kLastFaceId)
        return IM_RTN_NULL;
    face->AddRef();
    if (!m_faces->ArrayAppend(&face, 1)) {
        face->Release();
        return IM_RTN_NULL;
    }
    // The face's id is the answer, and the counter advances only after a successful append.
    return MRTNVAL(m_nextFaceId++);
}

void* CFontMgr2::OnFindFace(MSGP)
{
    return FindFace(static_cast<const char16_t*>(MPPTR));
}

void* CFontMgr2::OnFaceById(MSGP)
{
    return FaceById(MsgU32(MPPTR));
}

void* CFontMgr2::OnLoadFile(MSGP)
{
    MPARMPTR(const MSGS_FontMgrLoadFile*, m);
    if (!m || !m->out)
        return IM_RTN_FALSE;
    FONTDATA* out = m->out;
    *out = FONTDATA{nullptr, 0, 1};
    const char16_t* name = m->name ? m->name->StrText() : nullptr;
    // The name is joined to folders and used as a search pattern: only a
    // bare file name is looked for.
    if (!name || !FontNameIsBare(name)) {
        out->shared = 0;
        return IM_RTN_FALSE;
    }
    // A name that stands for a font not shipped is served by its stand-in,
    // after the name itself in each place.
    const char16_t* names[2] = {name, FontAliasFile(name)};

    // The order is packs, then the given folder, then the AppData fonts folder, each trying the
    // name before its alias.
    if (auto* packs = GPObj<IPackMgr>(hPackMgr)) {
        for (const char16_t* n : names) {
            if (!n)
                continue;
            if (const void* data = packs->PackFindAll(nullptr, n, &out->size)) {
                out->data = const_cast<void*>(data);
                return IM_RTN_TRUE;
            }
        }
    }
    *out = FONTDATA{nullptr, 0, 0};
    const char16_t* folder = m->folder ? m->folder->StrText() : nullptr;
    for (const char16_t* n : names)
        if (n && folder && ReadFromFolder(folder, n, out))
            return IM_RTN_TRUE;
    for (const char16_t* n : names)
        if (n && ReadFromAppData(n, out))
            return IM_RTN_TRUE;
    return IM_RTN_FALSE;
}

IFontMgr2* MakeFontMgr2()
{
    ObjRef<IArray> extensions(MakeArray(sizeof(char16_t), kExtensionsGrow, 0));
    ObjRef<IArray> typeMgrs(MakeObjArray(kListsGrow, true));
    ObjRef<IArray> faces(MakeObjArray(kListsGrow, true));
    if (!extensions || !typeMgrs || !faces)
        return nullptr;
    const char16_t closing = 0;
    // The list starts as the single closing 0 that OnAddType writes each new extension over.
    extensions->ArrayAppend(&closing, 1);
    auto* mgr = new CFontMgr2(extensions.Detach(), typeMgrs.Detach(), faces.Detach());
    // Start runs before the manager is handed out; null is answered only when an array cannot be
    // made.
    mgr->Start();
    return mgr;
}
