/*
 * Places a raster picture as a drawing entity, boxed by a centre point (m_origin) and a right-side
 * point (m_right) whose distance is half the width and whose direction is the turn. OnDataChanged
 * derives width, height, angle, corners and extents from those points and the picture's aspect,
 * and every edit (transform, snap, resize) ends there. The picture comes either from the stored
 * name, through the image manager with its shared-copy accounting, or from a local copy carried in
 * the record as raw pixels or PNG; a copy that cannot be decoded is kept as bytes and written
 * back. Read, size and write of the record must agree byte for byte, and Png() caches the encoded
 * copy between the size query and the write.
 */
#include "entities/image/CKvwImageObj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <basekit/services/SvcExpandedPath.h>

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "fills/FillImageFile.h"
#include "tables/CKvwTableItem.h"

namespace {

constexpr uint32_t kObjectMenuKind = 122;
constexpr uint32_t kTypeNameText = 159;
constexpr uint32_t kListText = 160;
// Reserved word, two points, scale and factory byte before the file name.
constexpr uint32_t kBodyFixed = 55;
// The local-copy kind byte; with a copy the five words and the 0 byte.
constexpr uint32_t kCopyHead = 21;
constexpr uint8_t kCopyNone = 0;
constexpr uint8_t kCopyRaw = 1;
constexpr uint8_t kCopyPng = 2;
constexpr int32_t kTipDx = 12;
constexpr int32_t kTipDy = 23;
constexpr uint32_t kFrameColor = 0xFF0000FF;
constexpr uint32_t kHandleLine = 0xFFEE0000;
constexpr uint32_t kHandleFill = 0xAFEE673B;
// The question asked before a drawing not yet trusted opens a file.
constexpr uint32_t kRscAskTitle = 1120;
constexpr uint32_t kRscAskQuestion = 1121;
constexpr uint32_t kRscAskAllow = 1122;
constexpr uint32_t kRscAskCancel = 1123;

// Which handle a resize drags; one drag at a time for every image object.
enum class ResizeMode { None, Centre, Right };
ResizeMode g_resize = ResizeMode::None;

bool IsWebName(const std::u16string& name)
{
    auto starts = [&name](const char16_t* prefix) {
        size_t i = 0;
        for (; prefix[i]; ++i) {
            // A name shorter than the prefix cannot match.
            if (i >= name.size())
                return false;
            char16_t c = name[i];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    return starts(u"http://") || starts(u"https://");
}

// A picture's reference count is 16-bit: a drawing of more pictures of one
// file than it can count (a large drawing, or one made to overflow it and
// free the picture under the others) shares the cached picture up to this
// many references and then copies of it, each shared as far.
constexpr int kShareLimit = INT16_MAX - 256;

// The copies in use, by expanded name; each holds no reference here: the
// last object to give one back takes it off the list.
std::map<std::u16string, std::vector<IImage*>>& SharedCopies()
{
    static std::map<std::u16string, std::vector<IImage*>> copies;
    return copies;
}

IImage* SharedPicture(const std::u16string& path)
{
    IMObject* mgr = pgp[hImageMgr];
    auto* cached = static_cast<IImage*>(MsgTo(mgr, MSG_ImgMgrFind, const_cast<char16_t*>(path.c_str())));
    // A picture not yet cached, or cached with fewer than kShareLimit (32511) references, is taken
    // straight from the manager; only a crowded one goes to the copies.
    if (!cached || cached->RefCount() < kShareLimit)
        return static_cast<IImage*>(MsgTo(mgr, MSG_ImgMgrGet, const_cast<char16_t*>(path.c_str())));
    std::vector<IImage*>& copies = SharedCopies()[path];
    // The first copy still under the limit takes one more reference; a new copy is made only when
    // every listed copy is full, and it joins the list.
    for (IImage* copy : copies) {
        if (copy->RefCount() < kShareLimit) {
            copy->AddRef();
            return copy;
        }
    }
    // A failed copy returns null, which LoadNamed answers by trying LoadFillImage.
    IImage* copy = cached->ImgCopy();
    if (copy)
        copies.push_back(copy);
    return copy;
}

// Before the last reference to a shared copy goes, it leaves the list.
void ForgetSharedCopy(IImage* image)
{
    auto& all = SharedCopies();
    // Only a picture at its last reference is taken off; with more holders, or no copies at all,
    // nothing changes.
    if (all.empty() || image->RefCount() > 1)
        return;
    // Only the picture is known, so every name's list is searched; an emptied list is dropped so
    // the map keeps no empty names.
    for (auto it = all.begin(); it != all.end(); ++it) {
        auto at = std::find(it->second.begin(), it->second.end(), image);
        if (at == it->second.end())
            continue;
        it->second.erase(at);
        if (it->second.empty())
            all.erase(it);
        return;
    }
}

// The picture of a stored name: web addresses are never read as files;
// "\\" separates folders as "/"; the expanded name goes to the image
// manager (which reads regular files of bounded size only), and a name
// whose folder is not there is looked for by its last part beside the
// drawing.
IImage* LoadNamed(IMObject* doc, IStr* name)
{
    // A missing name or text reads as empty, which loads nothing.
    std::u16string stored = name && name->StrText() ? name->StrText() : u"";
    if (stored.empty() || IsWebName(stored))
        return nullptr;
    for (char16_t& c : stored)
        if (c == u'\\')
            c = u'/';
    // Example: "pics\\a.png" becomes "pics/a.png" before expansion, and that converted text is
    // also what LoadFillImage gets when the expanded path yields no picture.
    const std::u16string path = SvcExpandedPath(stored.c_str());
    if (!path.empty())
        if (IImage* image = SharedPicture(path))
            return image;
    return LoadFillImage(doc, stored.c_str());
}

void OpenTarget(const std::u16string& target)
{
    // The document manager is asked first; only when it returns null does the window manager open
    // the target through the shell.
    MSGS_DMgrLoadDoc m{target.c_str(), nullptr, 1};
    if (!MsgTo(pgp[hDocMgr], MSG_DMgrLoadDoc, &m))
        MsgTo(pgp[hWinMgr], MSG_WinMgrShellOpen, const_cast<char16_t*>(target.c_str()));
}

const char16_t* RscTextOf(uint32_t id)
{
    // A missing resource manager or text gives an empty string, so callers never pass null text to
    // the dialog.
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* t = rsc ? rsc->RscText(id) : nullptr;
    return t ? t : u"";
}

// The question before a picture's file opens from a drawing whose events
// are not allowed: it keeps the drawing and the target until the box
// reports, once, and lets go of itself then.
class CImageOpenAsk : public IMObject {
public:
    static void Open(IMObject* doc, const std::u16string& target)
    {
        // A target holding a carriage return or line feed gets no question and is never opened, so
        // the name cannot add lines to the question text.
        if (target.find_first_of(u"\r\n") != std::u16string::npos)
            return;
        // The asker owns itself: it is released here if no box can be made, otherwise in Msg when
        // the box reports.
        auto* asker = new CImageOpenAsk(doc, target);
        ObjRef<IStr> question(MakeStr(RscTextOf(kRscAskQuestion)));
        if (question) {
            question->StrAppendLF();
            question->StrAppend(target.c_str());
        }
        IDialog* box = MakeDlgAsk(asker, nullptr, RscTextOf(kRscAskTitle), question ? question->StrText() : u"");
        if (!box) {
            asker->Release();
            return;
        }
        // Button 130 is the answer Msg treats as allow; button 120 cancels.
        box->DlgAskSetup(DLGASKITEM_BUTTON130, RscTextOf(kRscAskAllow));
        box->DlgAskSetup(DLGASKITEM_BUTTON120, RscTextOf(kRscAskCancel));
    }

    void* Msg(MSGDISPATCH) override
    {
        // Any message other than the dialog's result is ignored and leaves the asker alive.
        if (MSGID != MSG_DlgAskResult)
            return IM_RTN_IGNORED;
        MPARMPTR(const MSGS_DlgAskResult*, r);
        // A null result or any answer but allow just ends the asker without opening anything.
        if (r && r->code == DLGASK_BUTTON130) {
            if (m_doc)
                m_doc->Msg(MSG_DocAllowEvents, MsgParm(1));
            OpenTarget(m_target);
        }
        Release();
        return IM_RTN_NOTHING;
    }

private:
    CImageOpenAsk(IMObject* doc, const std::u16string& target) : m_target(target)
    {
        // The document takes a reference here, handed to m_doc, so it stays reachable while the
        // question is open.
        if (doc)
            doc->AddRef();
        m_doc.Reset(doc);
    }

    ObjRef<IMObject> m_doc;
    std::u16string m_target;
};

} // namespace

// The constructor appends the object, then runs the data-changed step, which with the empty name
// loads no picture and marks the object missing.
CKvwImageObj::CKvwImageObj(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr), m_fileName(MakeStr())
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    Msg(MSG_EntDataChanged, nullptr);
}

CKvwImageObj::~CKvwImageObj()
{
    if (m_fileName)
        m_fileName->Release();
    ReleaseImage();
}

IMObject* MakeKvwImageObj(IMObject* doc, IMObject* owner)
{
    return new CKvwImageObj(doc, owner);
}

// ForgetSharedCopy runs first because it reads the reference count that the release lowers; the
// manager's release is used when a manager exists, otherwise the picture's own Release.
void CKvwImageObj::ReleaseImage()
{
    if (!m_image)
        return;
    ForgetSharedCopy(m_image);
    if (IMObject* mgr = pgp[hImageMgr])
        mgr->Msg(MSG_ImgMgrRelease, m_image);
    else
        m_image->Release();
    m_image = nullptr;
}

void* CKvwImageObj::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_IMAGE);
    case MSG_EntType: return MRTNVAL(KVWREC_IMAGE);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntMakeRsc: return OnMakeRsc(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    // Any non-null parameter sets the factory flag, null clears it.
    case MSG_EntSetFactory: m_factory = MPPTR ? 1 : 0; return IM_RTN_NULL;
    case MSG_EntIsFactory: return MRTNVAL(m_factory);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntCheckResize: return OnCheckResize(MPPTR);
    case MSG_EntPrepResize: return OnPrepResize(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_CtlTooltip: return OnTooltip(MPPTR);
    case MSG_DlgFileResult: return OnFileResult(MPPTR);
    case MSG_ScriptRunText: return OnScript(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// The old picture goes first, so a failed load leaves no picture and the object marked missing.
bool CKvwImageObj::LoadByName()
{
    ReleaseImage();
    m_image = LoadNamed(Document(), m_fileName);
    m_missing = m_image ? 0 : 1;
    return m_image != nullptr;
}

void* CKvwImageObj::OnDataChanged(MSGP)
{
    // A null parameter, or the address of m_fileName, reloads by name; a local copy keeps its
    // picture and is only marked present here.
    if (!MPPTR || MPPTR == static_cast<void*>(&m_fileName)) {
        if (m_localCopy)
            m_missing = 0;
        else
            LoadByName();
    }
    // The aspect is height over width of the current bits; with no bits, or zero width, the
    // previous aspect stays.
    if (IMGBITS* bits = m_image ? m_image->ImgGetBits() : nullptr) {
        if (bits->width > 0)
            m_aspect = static_cast<double>(bits->height) / bits->width;
        m_missing = 0;
    }
    // Worked: origin (0,0), right (5,0) and aspect 0.5 give width 10, angle 0, height 5, and
    // corners (-5,-2.5), (5,-2.5), (5,2.5), (-5,2.5).
    m_width = 2.0 * Dist2Pts3(&m_origin, &m_right);
    const GPOINT2D o{m_origin.x, m_origin.y};
    const GPOINT2D r{m_right.x, m_right.y};
    m_angle = Ang2Pts(&o, &r);
    m_height = m_aspect * m_width;
    const double s = std::sin(m_angle);
    const double c = std::cos(m_angle);
    const double hw = m_width / 2;
    const double hh = m_height / 2;
    const GPOINT2D unturned[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i) {
        double x = unturned[i].x;
        double y = unturned[i].y;
        SinCosRotate(s, c, &x, &y);
        m_corners[i] = {m_origin.x + x, m_origin.y + y};
    }
    // The fifth corner repeats the first so Outline can pass a closed five-point list.
    m_corners[4] = m_corners[0];
    // Extents are cleared, then taken from the four turned corners; they are marked valid even
    // when no extents processor is made, leaving the cleared record.
    m_ext = GEXT3REC{};
    if (ObjRef<IGeoProc> ext{MakeGExtents()}) {
        for (int i = 0; i < 4; ++i)
            ext->Msg(MSG_GPPoint2, &m_corners[i]);
        if (const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr)))
            m_ext = *box;
    }
    m_ext.valid = 1;
    // Every change drops the cached PNG, so the next size query or write encodes the current
    // picture.
    m_pngReady = false;
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

void CKvwImageObj::Outline(IGeoProc* gp, uint32_t primitive)
{
    MSGS_GPPointList2 pts{5, m_corners};
    gp->Msg(primitive, &pts);
}

void* CKvwImageObj::OnDraw(MSGP)
{
    auto* gp = static_cast<IGeoProc*>(MPPTR);
    // With no processor, or when SOWinDraw reports true, nothing is drawn.
    if (!gp || SOWinDraw(gp))
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::NoRecord);
    // The picture turns with an enclosing symbol reference.
    GPOINT2D o{m_origin.x, m_origin.y};
    GPOINT2D r{m_right.x, m_right.y};
    if (auto* tm = static_cast<IMObject*>(gp->Msg(MSG_GPGetTMStack, nullptr))) {
        tm->Msg(MSG_TMXformP2, &o);
        tm->Msg(MSG_TMXformP2, &r);
    }
    // The rotated draw uses this angle from the transformed points, while the stored m_angle stays
    // in drawing space.
    const double angle = Ang2Pts(&o, &r);
    // A box wholly outside the view is skipped before any picture work.
    if (m_ext.valid && MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext)))
        return IM_RTN_NULL;
    // When the object is marked missing, has no picture, or the processor reports it is not
    // drawing, only the outline goes out.
    if (m_missing || !m_image || !MsgBool(gp->Msg(MSG_GPIsDraw, nullptr))) {
        Outline(gp, MSG_GPPolygon2);
        return IM_RTN_NULL;
    }
    // An erased object shows as a filled outline instead of the picture.
    if (MsgBool(Msg(MSG_DbIsErased, nullptr))) {
        Outline(gp, MSG_GPFillPolygon2);
        return IM_RTN_NULL;
    }
    IMObject* pal = pgp[hPaletteMgr];
    // The dim state is read before a visual reference turns dimming on, and dimming is turned off
    // afterwards only if it was off to begin with.
    const bool dimmed = MsgBool(MsgTo(pal, MSG_PalIsDim));
    if (MsgBool(Msg(MSG_DbIsVisRef, nullptr)))
        MsgTo(pal, MSG_PalDimOn);
    // A non-zero scale draws the picture at that scale from the origin; zero fits it into the
    // computed width, height and angle.
    if (m_scale != 0) {
        MSGS_GPImageRec2 rec{m_image, m_origin.x, m_origin.y, m_scale};
        gp->Msg(MSG_GPImageRec2, &rec);
    } else {
        MSGS_GPImageRot2 rot{m_image, m_origin.x, m_origin.y, m_width, m_height, angle};
        gp->Msg(MSG_GPImageRot2, &rot);
    }
    if (!dimmed)
        MsgTo(pal, MSG_PalDimOff);
    // A set colour property outlines the picture in the current line colour; without one, an
    // outline is drawn only for a drag frame, in kFrameColor.
    if (Props()[ENTPROP_COLOR] != 0) {
        Outline(gp, MSG_GPPolygon2);
    } else if (MsgBool(Msg(MSG_DbDragFrame, nullptr))) {
        gp->Msg(MSG_GPSetLineColor, MsgParm(kFrameColor));
        Outline(gp, MSG_GPPolygon2);
    }
    // Handles go on the right-side point and the centre, the two points OnCheckResize tests.
    if (MsgBool(Msg(MSG_DbResizeFrame, nullptr))) {
        gp->Msg(MSG_GPSetLineColor, MsgParm(kHandleLine));
        gp->Msg(MSG_GPSetFillColor, MsgParm(kHandleFill));
        GPOINT2D handles[2] = {{m_right.x, m_right.y}, {m_origin.x, m_origin.y}};
        for (GPOINT2D& h : handles)
            gp->Msg(MSG_GPDrawHandle, &h);
    }
    return IM_RTN_NULL;
}

// The point turned back about the centre against the unturned box.
void* CKvwImageObj::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    if (!m)
        return IM_RTN_NULL;
    GPOINT2D p{m->pt.x, m->pt.y};
    const GPOINT2D centre{m_origin.x, m_origin.y};
    // Example: at angle 90 degrees a point above the centre turns back to one beside it, so only
    // the unturned box needs testing.
    Rotate2(&p, -m_angle, &centre);
    const GPOINT2D corner{m_origin.x - m_width / 2, m_origin.y + m_height / 2};
    const GSIZE2 size{m_width, m_height};
    return PtInRect2(&p, &corner, &size) ? static_cast<IMObject*>(this) : IM_RTN_NULL;
}

void* CKvwImageObj::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    KvwListText(this, out, KvwText(kListText), u"szddb", m_fileName ? m_fileName->StrText() : u"", &m_origin, 2 * m_width,
                2 * m_height, m_angle);
    ListSublistEnts(out);
    return IM_RTN_NULL;
}

void* CKvwImageObj::OnDuplicate(MSGP)
{
    CKvwImageObj* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_origin = m_origin;
    copy->m_right = m_right;
    copy->m_scale = m_scale;
    copy->m_factory = m_factory;
    copy->m_localCopy = m_localCopy;
    copy->m_aspect = m_aspect;
    // m_kept goes along so a local copy that did not decode is written back by the duplicate too.
    copy->m_kept = m_kept;
    if (copy->m_fileName && m_fileName)
        copy->m_fileName->StrSetStr(m_fileName);
    copy->ReleaseImage();
    // The picture is copied rather than shared, so each object releases its own.
    if (m_image)
        copy->m_image = m_image->ImgCopy();
    // For an object without a local copy this step reloads the picture by name, replacing the copy
    // made above; only a local copy keeps it.
    copy->Msg(MSG_EntDataChanged, nullptr);
    return static_cast<IEntity*>(copy);
}

void* CKvwImageObj::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (m) {
        // Both points move with the matrix; size, turn and box follow from them in OnDataChanged.
        TFormP3(m, &m_origin);
        TFormP3(m, &m_right);
    }
    return OnDataChanged(nullptr);
}

void* CKvwImageObj::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    // Bit 1 of the flags offers the centre; the right-side point is offered only when bits 1, 2
    // and 8 are all set.
    if (m && m->collector && (m->flags & 1) != 0) {
        m->collector->Msg(MSG_GridSnap3, &m_origin);
        if ((m->flags & 0xB) == 0xB)
            m->collector->Msg(MSG_GridSnap3, &m_right);
    }
    return OnDataChanged(nullptr);
}

// A grabbed handle first levels the picture (its turn undone) at the same
// width.
void* CKvwImageObj::OnCheckResize(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    // The mode is reset on every check; OnPrepResize treats None like Right.
    g_resize = ResizeMode::None;
    auto* canvas = pkt ? static_cast<IMObject*>(pkt->control) : nullptr;
    auto* engine = canvas ? static_cast<IMObject*>(canvas->Msg(MSG_CanvasGetGDraw, nullptr)) : nullptr;
    if (!engine)
        return IM_RTN_NULL;
    GPOINT2D o{m_origin.x, m_origin.y};
    GPOINT2D r{m_right.x, m_right.y};
    MSGS_GPPointNear onOrigin{&o, pkt->x, pkt->y};
    MSGS_GPPointNear onRight{&r, pkt->x, pkt->y};
    // The centre handle is tested first, so where the two overlap the centre wins.
    if (MsgBool(engine->Msg(MSG_GPPointInBox, &onOrigin)))
        g_resize = ResizeMode::Centre;
    else if (MsgBool(engine->Msg(MSG_GPPointInBox, &onRight)))
        g_resize = ResizeMode::Right;
    if (g_resize == ResizeMode::None)
        return IM_RTN_NULL;
    // Example: origin (0,0) and right (3,4) give d = 5, and right becomes (5,0): same width, turn
    // zero.
    const double d = Dist2Pts3(&m_origin, &m_right);
    m_right.x = m_origin.x + d;
    m_right.y = m_origin.y;
    OnDataChanged(nullptr);
    return IM_RTN_TRUE;
}

void* CKvwImageObj::OnPrepResize(MSGP)
{
    MPARMPTR(const GPOINT3D*, pt);
    if (!pt)
        return IM_RTN_NULL;
    // Dragging the centre keeps the picture level and sets half its width to the distance from the
    // centre to the pointer; any other mode puts the right-side point at the pointer, setting size
    // and turn together.
    if (g_resize == ResizeMode::Centre) {
        const double d = Dist2Pts3(&m_origin, pt);
        m_right.x = m_origin.x + d;
        m_right.y = m_origin.y;
    } else {
        m_right = *pt;
    }
    return OnDataChanged(nullptr);
}

void* CKvwImageObj::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    // Both the origin and the centre codes answer with m_origin, since the stored origin is the
    // box's centre.
    if (m && m->out && (m->code == EGI_ORG_PT || m->code == EGI_CEN_PT)) {
        *static_cast<GPOINT3D*>(m->out) = m_origin;
        return IM_RTN_TRUE;
    }
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

// Opening the stored name reaches outside the drawing: unless the drawing's
// events are allowed the user is asked first, the target named; a yes
// allows them, as for the drawing's own events. Only a registered type opens
// as a document, anything else through the shell's open rule.
void* CKvwImageObj::OnDblClick(MSGP)
{
    // A click the base class handles is not opened here.
    if (CKvwEntity::Msg(MSG_EntDblClick, MPPTR))
        return IM_RTN_NULL;
    // A palette item's double click is the palette's, not a picture's.
    if (m_factory)
        return IM_RTN_NULL;
    // An empty name is reported handled without doing anything.
    if (!m_fileName || m_fileName->StrLength() == 0)
        return IM_RTN_TRUE;
    std::u16string stored = m_fileName->StrText();
    if (!IsWebName(stored))
        for (char16_t& c : stored)
            if (c == u'\\')
                c = u'/';
    // Web names go out unchanged; file names are expanded, and an empty expansion opens nothing.
    const std::u16string target = IsWebName(stored) ? stored : SvcExpandedPath(stored.c_str());
    if (target.empty())
        return IM_RTN_TRUE;
    IMObject* doc = Document();
    if (doc && MsgBool(doc->Msg(MSG_DocEventsAllowed, nullptr)))
        OpenTarget(target);
    else
        CImageOpenAsk::Open(doc, target);
    return IM_RTN_TRUE;
}

void* CKvwImageObj::OnTooltip(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, m);
    // A tooltip the base gives wins, and an object without a name shows none.
    if (MsgBool(CKvwEntity::Msg(MSG_CtlTooltip, MPPTR)) || !m || !m_fileName || m_fileName->StrLength() == 0)
        return IM_RTN_NULL;
    IMObject* docs = pgp[hDocMgr];
    auto* canvas = docs ? dynamic_cast<IControl*>(static_cast<IMObject*>(docs->Msg(MSG_DMgrGetCurCanvas, nullptr))) : nullptr;
    // The tip is placed kTipDx, kTipDy (12, 23) from the pointer, on the document manager's
    // current canvas.
    if (canvas)
        MakeTooltip(canvas, m->x + kTipDx, m->y + kTipDy, m_fileName->StrText());
    return IM_RTN_NULL;
}

void* CKvwImageObj::OnFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, m);
    // This answers the save dialog opened by Extract: the picture is saved to the chosen path, and
    // a null path or a missing picture saves nothing.
    if (m && m->path && m_image)
        m_image->Msg(MSG_ImgSaveFile, m->path);
    return IM_RTN_NULL;
}

void CKvwImageObj::Extract()
{
    MsgTo(pgp[hWinMgr], MSG_WinMgrCancelPopups);
    std::u16string name = m_fileName && m_fileName->StrText() ? m_fileName->StrText() : u"";
    // An empty, too-long or web name falls back to the expanded "$screen.png" as the suggested
    // file.
    if (name.empty() || name.size() >= kFileDlgPathMax || IsWebName(name))
        name = SvcExpandedPath(u"$screen.png");
    char16_t buffer[kFileDlgPathMax] = {};
    // The copy stops one short of the buffer, so the zero-filled buffer stays terminated.
    for (size_t i = 0; i < name.size() && i + 1 < kFileDlgPathMax; ++i)
        buffer[i] = name[i];
    MSGS_DMgrFileNameDlg dlg{};
    dlg.owner = this;
    dlg.nameBuffer = buffer;
    dlg.initialPath = buffer;
    dlg.kind = FDLG_SAVEAS;
    // The filter choice lives in m_dlgWord, so it carries over between saves from this object.
    dlg.filterIndex = &m_dlgWord;
    dlg.document = Document();
    MsgTo(pgp[hDocMgr], MSG_DMgrFileNameDlg, &dlg);
}

void* CKvwImageObj::OnScript(MSGP)
{
    auto* text = static_cast<const char16_t*>(MPPTR);
    IMObject* svc = pgp[hServices];
    if (!text || !svc)
        return CKvwEntity::Msg(MSG_ScriptRunText, MPPTR);
    MSGS_SvcFindStr find{u"ZOBJWIN;\0IMGRELOAD;\0IMGEXTRACT;\0CLIPIMG;\0", text};
    switch (MsgI32(svc->Msg(MSG_SvcFindStr, &find))) {
    case 1:
        // Shows the picture in a document view whose default placement is sized to the picture's
        // pixels when bits are present.
        if (m_image) {
            WINPLACE place{};
            MsgTo(pgp[hDocMgr], MSG_DMgrDefaultWinRect, &place);
            if (IMGBITS* bits = m_image->ImgGetBits()) {
                place.width = static_cast<int32_t>(bits->width);
                place.height = static_cast<int32_t>(bits->height);
            }
            MSGS_DocShowView show{&place, 1, this};
            MsgTo(Document(), MSG_DocShowView, &show);
        }
        return IM_RTN_TRUE;
    case 2:
        // Reloading applies only to a local copy: the picture is read by name and the old one is
        // released only after the new one loads, so a failed load keeps the old picture; the
        // object stays a local copy and is marked present either way.
        if (m_localCopy && m_image) {
            IImage* kept = m_image;
            m_image = LoadNamed(Document(), m_fileName);
            if (m_image) {
                ForgetSharedCopy(kept);
                if (IMObject* mgr = pgp[hImageMgr])
                    mgr->Msg(MSG_ImgMgrRelease, kept);
                else
                    kept->Release();
                OnDataChanged(nullptr);
                MsgTo(Document(), MSG_DocRedraw, nullptr);
            } else {
                m_image = kept;
            }
            m_missing = 0;
        }
        return IM_RTN_TRUE;
    case 3: Extract(); return IM_RTN_TRUE;
    case 4:
        // The window manager only reads the copy it is handed.
        if (m_image)
            if (ObjRef<IImage> copy{MakeImage(m_image)})
                MsgTo(pgp[hWinMgr], MSG_WinMgrCopyImage, copy.Get());
        return IM_RTN_TRUE;
    }
    return CKvwEntity::Msg(MSG_ScriptRunText, MPPTR);
}

// The line's name is quoted with its quotes and line breaks escaped, so
// that no stored name adds lines to the script.
void* CKvwImageObj::OnMakeRsc(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    // The rectangle stays zero when there is no parent to fill it.
    int32_t rect[4] = {};
    struct {
        double x, y, w, h;
        int32_t* rect;
    } ask{m_origin.x, m_origin.y, m_right.x - m_origin.x, (m_right.x - m_origin.x) * m_aspect, rect};
    if (auto* parent = static_cast<IMObject*>(Msg(MSG_DbParent, nullptr)))
        parent->Msg(MSG_EntRscRect, &ask);
    ObjRef<IStr> line(MakeStr());
    if (!line)
        return IM_RTN_NULL;
    StrFormat(line.Get(), u"iiiii", u"LABEL,%01,PARENT,%02,%03,%04,%05,0,", m_scale, rect[0], rect[1], rect[2], rect[3]);
    line->StrAppendQuoted(m_fileName ? m_fileName->StrText() : u"");
    line->StrAppend(u",IMAGE\r\n");
    out->StrAppendStr(line.Get());
    return IM_RTN_NULL;
}

void* CKvwImageObj::OnEnumData(MSGP)
{
    // MakeImageObjAt sets fields through these keys, so the keys here and there must match.
    return KvwEnumFields(this, MPPTR, u"IMAGE",
        {{u"scale", &m_scale, MDT_INT32}, {u"origin", &m_origin, MDT_PT3}, {u"rightside", &m_right, MDT_PT3},
         {u"factory", &m_factory, MDT_BOOL}, {u"localcopy", &m_localCopy, MDT_BOOL},
         {u"filename", &m_fileName, MDT_STR2}, {u"image", &m_image, MDT_STROBJ, nullptr, nullptr, 2}});
}

// A local copy is made only within the record and under the pixel cap; one
// that does not decode leaves the object drawn as missing.
void* CKvwImageObj::OnReadRec(MSGP)
{
    ObjRef<IStr> name(MakeStr());
    IImage* made = nullptr;
    uint8_t kind = kCopyNone;
    const uint8_t* copyStart = nullptr;
    size_t copyBytes = 0;
    void* r = KvwReadRecord(this, MPPTR, [&](CBlockReader& in, uint32_t version) {
        // The leading reserved word is skipped; six doubles give the centre, then the right-side
        // point.
        in.Get16();
        double d[6] = {};
        for (double& v : d)
            v = in.GetF64();
        const int32_t scale = static_cast<int32_t>(in.Get32());
        const uint8_t factory = in.Get8() != 0 ? 1 : 0;
        // Fields are committed only after the name reads, so a failed read leaves the points,
        // scale and factory flag untouched.
        if (!in.Ok() || !name || !KvwReadRecStr(name.Get(), in, version))
            return false;
        // Any bytes after the name are the local-copy part; its start and length are remembered so
        // a copy that does not decode can be kept whole, kind byte included.
        if (in.Left() > 0) {
            copyStart = in.Pos();
            copyBytes = in.Left();
            kind = in.Get8();
            if (kind != kCopyNone) {
                const uint32_t size = in.Get32();
                const uint32_t width = in.Get32();
                const uint32_t height = in.Get32();
                // Two reserved words and a byte end the five-word, one-byte head counted by
                // kCopyHead.
                in.Get32();
                in.Get32();
                in.Get8();
                if (!in.Ok())
                    return false;
                if (kind == kCopyRaw) {
                    // A raw copy is four bytes per pixel: width 2 and height 3 give 6 pixels and
                    // require size 24, no more than the bytes left and within kKvwImageMaxPixels;
                    // the product is taken in 64 bits so it cannot wrap.
                    const uint64_t pixels = uint64_t{width} * height;
                    const uint8_t* bytes = pixels * 4 == size && pixels > 0 && pixels <= kKvwImageMaxPixels &&
                                                   size <= in.Left()
                                               ? in.Bytes(size)
                                               : nullptr;
                    made = bytes ? MakeImage(width, height) : nullptr;
                    IMGBITS* bits = made ? made->ImgGetBits() : nullptr;
                    if (bits && bits->byteSize == size) {
                        // Each pixel's four bytes are joined little-endian into one 32-bit word,
                        // byte 0 lowest.
                        for (uint64_t i = 0; i < pixels; ++i)
                            bits->pixels[i] = uint32_t{bytes[i * 4]} | uint32_t{bytes[i * 4 + 1]} << 8 |
                                              uint32_t{bytes[i * 4 + 2]} << 16 | uint32_t{bytes[i * 4 + 3]} << 24;
                    } else if (made) {
                        // A picture whose bit buffer differs in size from the stored size is
                        // dropped, leaving the copy undecoded.
                        made->Release();
                        made = nullptr;
                    }
                } else if (kind == kCopyPng) {
                    // A PNG copy takes every byte left in the record.
                    const size_t left = in.Left();
                    const uint8_t* bytes = left > 0 && left <= UINT32_MAX ? in.Bytes(left) : nullptr;
                    made = bytes ? MakeImage(u"data.png", bytes, static_cast<uint32_t>(left)) : nullptr;
                }
            }
        }
        m_origin = {d[0], d[1], d[2]};
        m_right = {d[3], d[4], d[5]};
        m_scale = scale;
        m_factory = factory;
        if (m_fileName)
            m_fileName->StrSetStr(name.Get());
        return true;
    });
    // A non-null result from the reader is passed back, with the decoded picture dropped and the
    // local-copy state left as it was.
    if (r) {
        if (made)
            made->Release();
        return r;
    }
    ReleaseImage();
    m_localCopy = kind != kCopyNone ? 1 : 0;
    // A copy this reader cannot make into a picture is kept as it was read
    // and written back so; a picture that decodes is written as PNG.
    m_kept.clear();
    if (m_localCopy && !made && copyStart)
        m_kept.assign(copyStart, copyStart + copyBytes);
    m_image = made;
    if (m_localCopy)
        m_missing = made ? 0 : 1;
    OnDataChanged(nullptr);
    // OnDataChanged clears m_missing for any local copy, so an undecoded one is marked missing
    // again here.
    if (m_localCopy && !made)
        m_missing = 1;
    return IM_RTN_NULL;
}

std::vector<uint8_t>& CKvwImageObj::Png()
{
    // The encoding is cached until OnDataChanged or a write clears m_pngReady, so OnRecSize and
    // OnWriteRec see the same bytes; a failed encode caches an empty result, which both treat as
    // no copy.
    if (!m_pngReady) {
        m_png.clear();
        void* block = nullptr;
        const uint32_t n = m_image ? SaveImgToMem(m_image, IMGFT_PNG, &block) : 0;
        if (block) {
            m_png.assign(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + n);
            if (ISystem* sys = KvSystem())
                sys->SysFree(block);
        }
        m_pngReady = true;
    }
    return m_png;
}

void* CKvwImageObj::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    const uint32_t version = w ? w->version : 0;
    // Only a picture that encodes to non-empty PNG is written as a copy; OnRecSize uses the same
    // test.
    const bool copy = m_localCopy && m_image && !Png().empty();
    void* r = KvwWriteRecord(this, MPPTR, [this, version, copy](CBlockWriter& out) {
        out.Put16(0);
        for (double v : {m_origin.x, m_origin.y, m_origin.z, m_right.x, m_right.y, m_right.z})
            out.PutF64(v);
        out.Put32(static_cast<uint32_t>(m_scale));
        out.Put8(m_factory ? 1 : 0);
        KvwWriteRecStr(m_fileName, out, version);
        // Kept bytes already start with their kind byte, so they take the place of the kind byte
        // and head written below.
        if (!copy && KeepsUnreadCopy()) {
            out.PutBytes(m_kept.data(), m_kept.size());
            return;
        }
        out.Put8(copy ? kCopyPng : kCopyNone);
        if (!copy)
            return;
        // The head holds the decoded bits' byte size and dimensions, then two zero words and a
        // zero byte: the 21 bytes kCopyHead counts.
        IMGBITS* bits = m_image->ImgGetBits();
        out.Put32(bits ? bits->byteSize : 0);
        out.Put32(bits ? bits->width : 0);
        out.Put32(bits ? bits->height : 0);
        out.Put32(0);
        out.Put32(0);
        out.Put8(0);
        out.PutBytes(m_png.data(), m_png.size());
    });
    // The PNG cache is emptied after each write, so the next size query encodes afresh.
    m_png.clear();
    m_png.shrink_to_fit();
    m_pngReady = false;
    return r;
}

void* CKvwImageObj::OnRecSize(MSGP)
{
    const uint32_t version = MsgU32(MPPTR);
    // Example: 55 fixed bytes (word, six doubles, scale, factory byte) plus the name plus 1 for
    // the kind byte; a 1000-byte PNG then adds 21 + 1000, and 100 kept bytes add 99, their kind
    // byte being the 1 already counted.
    uint32_t size = kBodyFixed + KvwRecStrSize(m_fileName, version) + 1;
    if (m_localCopy && m_image && !Png().empty())
        size += kCopyHead + static_cast<uint32_t>(m_png.size());
    else if (KeepsUnreadCopy())
        size += static_cast<uint32_t>(m_kept.size()) - 1;
    return MRTNVAL(size);
}

IMObject* MakeImageObjAt(IMObject* doc, const GPOINT3D& origin, const GPOINT3D& right, IImage* image,
                         IStr* fileName)
{
    MSGS_DocMakeEnt make{OBJKIND_IMAGE, nullptr};
    auto* obj = doc ? static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make)) : nullptr;
    auto* made = dynamic_cast<CKvwImageObj*>(obj);
    // On any failure the picture handed over is released here, so the caller gives up its
    // reference either way.
    if (!made) {
        if (image)
            image->Release();
        return nullptr;
    }
    doc->Msg(MSG_DocAssignId, obj);
    GPOINT3D at = origin;
    GPOINT3D edge = right;
    KvwSetByKey(obj, u"origin", &at, MDT_PT3, nullptr, 0);
    KvwSetByKey(obj, u"rightside", &edge, MDT_PT3, nullptr, 0);
    // The picture goes in before the name: a name set first would load the
    // picture by it, and when the picture handed over is that same cached
    // picture (a dropped file), the setter, which releases only a picture it
    // replaces, would leave the object one reference too many.
    if (image) {
        uint8_t on = 1;
        KvwSetByKey(obj, u"localcopy", &on, MDT_BOOL, nullptr, 0);
        KvwSetByKey(obj, u"image", &image, MDT_STROBJ, nullptr, 0);
    }
    if (fileName && fileName->StrLength() > 0) {
        IStr* p = fileName;
        KvwSetByKey(obj, u"filename", &p, MDT_STR2, nullptr, 0);
    }
    // The colour property is cleared so OnDraw draws no outline over the picture.
    made->Props()[ENTPROP_COLOR] = 0;
    obj->Msg(MSG_EntDataChanged, nullptr);
    return obj;
}

IMObject* MakeImageObjFromFile(IMObject* doc, const GPOINT3D* origin, IImage* image, IStr* fileName, IStr* label)
{
    if (!origin) {
        if (image)
            image->Release();
        return nullptr;
    }
    // A right-side point one unit along x makes a level picture two units wide, its height
    // following the picture's aspect.
    const GPOINT3D right{origin->x + 1.0, origin->y, origin->z};
    IMObject* obj = MakeImageObjAt(doc, *origin, right, image, fileName);
    auto* ent = dynamic_cast<IEntity*>(obj);
    // A failed make returns null; the picture was already released inside MakeImageObjAt.
    if (!ent)
        return nullptr;
    // A named file gets a double-click open-document event and a tooltip with the name; without
    // one, a label, if any, becomes the tooltip.
    if (fileName && fileName->StrLength() > 0) {
        MakeAtrEvent(ent, EVT_DBLCLICK, ACT_OPENDOC, fileName->StrText(), u"File Name");
        MakeAtrTooltip(ent, fileName->StrText());
    } else if (label && label->StrLength() > 0) {
        MakeAtrTooltip(ent, label->StrText());
    }
    return obj;
}
