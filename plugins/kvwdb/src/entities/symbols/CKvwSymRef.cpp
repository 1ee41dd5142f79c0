/*
 * Places a named symbol definition under the reference's own 4 × 4 transform, caching both the
 * definition pointer and the box of what the reference draws. A draw looks the definition up and
 * measures the box again when the definition's change count has moved. It then enters the
 * definition through CSymbolNesting and draws either the content through the transform stack or,
 * past the placement budget, only the box edges. Changes of data, transform or record drop the
 * cached box, and data changes and reads also drop the cached definition, so the next draw
 * rebuilds them. Records use one layout before KVW_V25 and another after it, and the factory flag
 * is kept only from KVW_V40.
 */
#include "entities/symbols/CKvwSymRef.h"

#include <cstring>
#include <new>

#include "base/KvwText.h"
#include "base/PlacementBudget.h"
#include "entities/KvwEntityRecord.h"
#include "entities/symbols/CKvwSymDef.h"
#include "entities/symbols/SymbolNesting.h"

namespace {

constexpr uint32_t kKindCode = 117;
constexpr uint32_t kTypeNameText = 123;
constexpr uint32_t kListText = 124;
// The body: four bytes of flags, three stored columns of four doubles, the
// name. The oldest files: 24 bytes not read, a 36-byte name field, three
// columns of four floats.
constexpr size_t kFixedBytes = 100;
constexpr size_t kOldSkip = 24;
constexpr size_t kOldNameField = 36;
// The old fixed part is 24 + 36 + 12 × 4 = 108 bytes.
constexpr size_t kOldFixedBytes = kOldSkip + kOldNameField + 12 * sizeof(float);
// Offsets of the tooltip from the cursor.
constexpr int32_t kTipDx = 12;
constexpr int32_t kTipDy = 23;

void* SendTo(IMObject* o, uint32_t msg, void* parm = nullptr)
{
    return o ? o->Msg(msg, parm) : nullptr;
}

// A definition that is missing or does not answer gives the zero point, so its content is then
// drawn unshifted.
GPOINT3D OriginOf(IMObject* def)
{
    GPOINT3D origin{};
    MSGS_EntGetInfo q{EGI_ORG_PT, nullptr, &origin};
    if (!MsgBool(SendTo(def, MSG_EntGetInfo, &q)))
        origin = {};
    return origin;
}

// Only definitions of this plugin's own class keep a change count; any other answers 0, so a
// change of its content alone never causes a new measure.
uint32_t ChangesOf(IMObject* def)
{
    auto* own = dynamic_cast<CKvwSymDef*>(def);
    return own ? own->Changes() : 0;
}

// A box as its edges: its rectangle at each height it spans, and the
// uprights between them when it has depth.
void DrawBoxEdges(IGeoProc* gp, const GEXT3REC& b)
{
    // A flat box (equal z) gives four lines; a deep one gives twelve: four at the low height with
    // an upright from each corner, then four at the high height.
    const bool deep = b.lo.z != b.hi.z;
    for (double z : {b.lo.z, b.hi.z}) {
        const GPOINT3D c[4] = {{b.lo.x, b.lo.y, z}, {b.hi.x, b.lo.y, z}, {b.hi.x, b.hi.y, z}, {b.lo.x, b.hi.y, z}};
        for (int i = 0; i < 4; ++i) {
            gp->GPLine3(c[i], c[(i + 1) % 4]);
            if (deep && z == b.lo.z)
                gp->GPLine3(c[i], GPOINT3D{c[i].x, c[i].y, b.hi.z});
        }
        if (!deep)
            break;
    }
}

// The fourth column is not stored: it is always that of an affine matrix.
void ResetFourthColumn(TMATD& m)
{
    // Reads fill only the first three columns, so the last is set to 0, 0, 0, 1 before the matrix
    // is used.
    m.m[0][3] = m.m[1][3] = m.m[2][3] = 0.0;
    m.m[3][3] = 1.0;
}

} // namespace

CKvwSymRef::CKvwSymRef(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr), m_name(MakeStr())
{
    // Starts as identity, so until transformed the definition's base point lands at the drawing's
    // zero.
    TMIdentity(&m_tm);
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    Msg(MSG_EntSetProps, nullptr);
}

CKvwSymRef::~CKvwSymRef()
{
    if (m_name)
        m_name->Release();
}

IMObject* MakeKvwSymRef(IMObject* doc, IMObject* owner)
{
    return new (std::nothrow) CKvwSymRef(doc, owner);
}

const char16_t* CKvwSymRef::Name() const
{
    return m_name ? m_name->StrText() : u"";
}

void* CKvwSymRef::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_SYMREF);
    case MSG_DbIdText:
    case MSG_GCtlSampleName: return const_cast<char16_t*>(Name());
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntRemapToDoc: return OnRemapToDoc(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_ext.Answer();
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSetFactory: m_factory = MPPTR ? 1 : 0; return IM_RTN_NULL;
    case MSG_EntIsFactory: return MRTNVAL(m_factory);
    case MSG_EntKindCode: return MRTNVAL(kKindCode);
    case MSG_EntType: return MRTNVAL(KVWREC_SYMREF);
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec: return OnSetFillRec(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnGetKeyPoint(MPPTR);
    case MSG_SSFill: return OnSSFill(MPPTR);
    case MSG_CtlTooltip: return OnTooltip(MPPTR);
    // Only the cached pointer is dropped; the name stays, so a later Definition() call finds a new
    // definition of that name.
    case MSG_DocSymDefDeleted: m_def = nullptr; return IM_RTN_NULL;
    case MSG_DocMarkUsed: return OnMarkUsed();
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

IMObject* CKvwSymRef::Definition()
{
    // An empty name is never looked up, and a failed lookup leaves the cache empty, so each call
    // asks the document again.
    if (!m_def && m_name && m_name->StrText()[0])
        m_def = static_cast<IMObject*>(SendTo(Document(), MSG_DocFindSymDef, m_name));
    return m_def;
}

void CKvwSymRef::Invalidate()
{
    m_ext.Clear();
}

bool CKvwSymRef::NeedsMeasure(IMObject* def) const
{
    return !m_ext.Valid() || MsgBool(const_cast<CKvwSymRef*>(this)->Msg(MSG_DbIsExtInvalid, nullptr)) ||
           m_measuredAt != ChangesOf(def);
}

// The box is measured by drawing the reference into an extents processor;
// the nested drawing does not measure again.
void CKvwSymRef::Measure(IMObject* def)
{
    // Raising the count first keeps the OnDraw that Refresh runs from measuring again inside
    // itself.
    ++m_nesting;
    m_ext.Clear();
    m_ext.Refresh(this, [this](IGeoProc* ext) { Msg(MSG_EntDraw, ext); });
    // Stamped after the drawing, so NeedsMeasure stays false until the definition's change count
    // moves on.
    m_measuredAt = ChangesOf(def);
    --m_nesting;
}

void CKvwSymRef::DrawContent(IGeoProc* gp, IMObject* def)
{
    auto* stack = static_cast<IMObject*>(gp->Msg(MSG_GPGetTMStack, nullptr));
    // Without a stack, or when the push fails, nothing is drawn and nothing is popped.
    if (!stack || !MsgBool(stack->Msg(MSG_TMPushMulAxes, &m_tm)))
        return;
    GPOINT3D origin = OriginOf(def);
    double back[3] = {-origin.x, -origin.y, -origin.z};
    // Shifting by minus the base point puts the definition's base point where the transform puts
    // its zero, the insertion point; with a base point of (10, 5, 0), content at (12, 5, 0) lands
    // 2 units along x from it.
    stack->Msg(MSG_TMPreTranslate, back);
    gp->Msg(MSG_GPTMChanged, nullptr);
    // Only a definition that is a database entity has a sub-list to walk; anything else draws
    // nothing between the push and the pop.
    if (auto* content = dynamic_cast<CDbEntity*>(def)) {
        content->EnumSublistGeo(gp);
    }
    stack->Msg(MSG_TMPop, nullptr);
    gp->Msg(MSG_GPTMChanged, nullptr);
}

void* CKvwSymRef::OnDraw(MSGP)
{
    auto* gp = static_cast<IGeoProc*>(MPPTR);
    if (!gp || SOWinDraw(gp))
        return IM_RTN_NULL;
    // Culling by the cached box is skipped while the extents are marked invalid, since that box
    // may be stale.
    if (!MsgBool(Msg(MSG_DbIsExtInvalid, nullptr)) && m_ext.Outside(gp))
        return IM_RTN_NULL;
    IMObject* def = Definition();
    if (!def)
        return IM_RTN_NULL;
    // The measure inside shares the pass that draws this reference.
    CPlacementPass pass(Document());
    // Only the outermost draw measures; a draw started by Measure itself sees m_nesting above 0.
    if (m_nesting == 0 && NeedsMeasure(def))
        Measure(def);
    CSymbolNesting way(def);
    // A definition already on the way, or a chain at the deepest allowed level, draws nothing, not
    // even the box outline.
    if (!way.Entered())
        return IM_RTN_NULL;
    auto* node = static_cast<IDbObject*>(static_cast<IMObject*>(this));
    const bool highlit = node->DbIsErased() || node->DbIsSelected();
    const bool placed = CPlacementPass::Take();
    // Erased, selected or box-only references set their colours up from this reference and lock
    // them for the content or outline drawn next; the lock is undone below under the same
    // condition.
    if (highlit || !placed) {
        SetupGeo(gp, FillSource::Ask);
        gp->Msg(MSG_GPLockColors, nullptr);
    }
    // Past the pass's budget the reference shows where its content lies.
    if (placed)
        DrawContent(gp, def);
    else if (m_ext.Valid())
        DrawBoxEdges(gp, m_ext.Box());
    if (highlit || !placed)
        gp->Msg(MSG_GPUnlockColors, nullptr);
    // Reached only when the definition was found and entered; the earlier returns set no pick
    // entity.
    gp->Msg(MSG_GPSetPickEnt, static_cast<IMObject*>(this));
    return IM_RTN_NULL;
}

void* CKvwSymRef::OnDataChanged(MSGP)
{
    // Both caches go: on the next draw the definition is looked up by name and the box is measured
    // again.
    Invalidate();
    m_def = nullptr;
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

// Ids and tables first; then the definition of the name in this drawing,
// or a copy of the source drawing's brought in once.
void* CKvwSymRef::OnRemapToDoc(MSGP)
{
    MPARMPTR(IMObject*, source);
    CKvwEntity::Msg(MSG_EntRemapToDoc, MPPTR);
    IMObject* doc = Document();
    // Afterwards the cache points into this drawing or is empty, never at the source drawing's
    // definition.
    m_def = static_cast<IMObject*>(SendTo(doc, MSG_DocFindSymDef, m_name));
    // No copy is made when this drawing already has the name, when there is no source, or when the
    // source is this drawing.
    if (m_def || !source || source == doc)
        return IM_RTN_NULL;
    auto* theirs = static_cast<IMObject*>(source->Msg(MSG_DocFindSymDef, m_name));
    if (!theirs)
        return IM_RTN_NULL;
    MSGS_DocAddCopy add{theirs, static_cast<IMObject*>(SendTo(doc, MSG_DocGetSymDefList))};
    SendTo(doc, MSG_DocAddCopy, &add);
    // Looked up again rather than taken from the copy; if the copy did not arrive the cache stays
    // empty.
    m_def = static_cast<IMObject*>(SendTo(doc, MSG_DocFindSymDef, m_name));
    return IM_RTN_NULL;
}

void* CKvwSymRef::OnListText(MSGP)
{
    auto* out = static_cast<IStr*>(MPPTR);
    GPOINT3D at = InsertionPoint();
    // Only the cached definition is used, so a reference not yet drawn lists a zero origin.
    GPOINT3D origin = m_def ? OriginOf(m_def) : GPOINT3D{};
    void* answer = KvwListText(this, MPPTR, KvwText(kListText), u"szz", Name(), &at, &origin);
    if (out)
        ListSublistEnts(out);
    return answer;
}

void* CKvwSymRef::OnDuplicate(MSGP)
{
    CKvwSymRef* copy = KvwNewDuplicate(this, MPPTR);
    // The copy shares the cached definition and the measured box, so its first draw needs no
    // lookup or new measure.
    copy->m_def = m_def;
    copy->m_factory = m_factory;
    copy->m_tm = m_tm;
    if (copy->m_name && m_name)
        copy->m_name->StrSetStr(m_name);
    copy->m_ext.CopyFrom(m_ext);
    copy->m_measuredAt = m_measuredAt;
    // A copy made while this reference is being measured must not inherit the raised count, or it
    // would never measure itself.
    copy->m_nesting = 0;
    return static_cast<IEntity*>(copy);
}

void* CKvwSymRef::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, t);
    if (!t)
        return IM_RTN_NULL;
    TMATD out{};
    // The incoming matrix is multiplied with the current one rather than replacing it, so
    // successive transforms add up; a null matrix changes nothing.
    MatMul3(&m_tm, t, &out);
    m_tm = out;
    // The box no longer fits and is measured on the next draw; the cached definition is kept.
    Invalidate();
    return IM_RTN_NULL;
}

void* CKvwSymRef::OnSetFillRec(MSGP)
{
    MPARMPTR(const MSGS_FStyleFillRec*, fill);
    if (fill)
        m_fill = *fill;
    return IM_RTN_NULL;
}

// Only the insertion point is offered; whatever the collector does with it
// becomes the new insertion point.
void* CKvwSymRef::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    // Only with a collector and bit 0 of the flags set is the insertion point snapped; the snapped
    // point is written into the translation row.
    if (m && m->collector && (m->flags & 1) != 0) {
        GPOINT3D at = InsertionPoint();
        m->collector->Msg(MSG_GridSnap3, &at);
        m_tm.m[3][0] = at.x;
        m_tm.m[3][1] = at.y;
        m_tm.m[3][2] = at.z;
    }
    // Sent in every case, so even without snapping the box and the cached definition are dropped.
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwSymRef::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    // All four codes from EGI_ORG_PT upward answer with the insertion point; other codes go to the
    // base class.
    if (m && m->out && m->code >= EGI_ORG_PT && m->code <= EGI_ORG_PT + 3) {
        *static_cast<GPOINT3D*>(m->out) = InsertionPoint();
        return IM_RTN_TRUE;
    }
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

void* CKvwSymRef::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    GPOINT3D at = InsertionPoint();
    return KvwAnswerKeyPoint(MPPTR, &at);
}

bool CKvwSymRef::HasContents()
{
    return static_cast<IDbObject*>(static_cast<IMObject*>(this))->DbAskHasContents();
}

// A factory hands out copies of its own content, moved so that the first
// copy's origin lies on the cursor; Shift takes the reference itself.
void* CKvwSymRef::OnSSFill(MSGP)
{
    MPARMPTR(ISelSet*, set);
    // With no set, no factory flag, Shift held or no content, nothing is added and false is
    // returned.
    if (!set || !m_factory || MsgBool(SendTo(pgp[hWinMgr], MSG_WinMgrIsShiftDown)) || !HasContents())
        return IM_RTN_FALSE;
    auto* parent = static_cast<IEntity*>(Msg(MSG_DbParent, nullptr));
    auto* node = static_cast<IDbObject*>(static_cast<IMObject*>(this));
    std::vector<IMObject*> copies;
    IDbObject* end = node->DbSLEnd();
    for (IDbObject* o = node->DbFirstSL(); o && o != end; o = o->DbNextMain()) {
        // Attribute and erased children are not copied.
        if (o->DbIsAtr() || o->DbIsErased())
            continue;
        // Copies are made under this reference's parent, beside it rather than inside it.
        MSGS_EntDuplicate dup{0, parent};
        if (auto* copy = static_cast<IMObject*>(o->Msg(MSG_EntDuplicate, &dup))) {
            set->SSAdd(copy);
            copies.push_back(copy);
        }
    }
    if (copies.empty())
        return IM_RTN_FALSE;
    GPOINT3D offset{};
    // Without a cursor point the offset stays zero and the copies keep their positions.
    if (const auto* cursor = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt2])) {
        GPOINT3D from{};
        MSGS_EntGetInfo q{EGI_ORG_PT, nullptr, &from};
        bool known = MsgBool(copies.front()->Msg(MSG_EntGetInfo, &q));
        // A first copy that reports no origin falls back on the low corner of this reference's
        // box; a cursor at (5, 5, 0) and an origin at (2, 1, 0) give an offset of (3, 4, 0).
        if (!known)
            if (const auto* box = static_cast<const GEXT3REC*>(Msg(MSG_EntGetExtents, nullptr)); box && box->valid) {
                from = box->lo;
                known = true;
            }
        if (known)
            offset = {cursor->x - from.x, cursor->y - from.y, cursor->z - from.z};
    }
    TMATD move{};
    TMIdentity(&move);
    TMTran(&move, offset.x, offset.y, offset.z);
    // Every copy gets the same move, so their layout relative to each other is kept.
    for (IMObject* copy : copies)
        copy->Msg(MSG_EntTransform, &move);
    return IM_RTN_TRUE;
}

void* CKvwSymRef::OnDblClick(MSGP)
{
    if (m_factory)
        return IM_RTN_FALSE;
    MSGS_DbFindEvent find{EVT_DBLCLICK, nullptr};
    auto* event = static_cast<IMObject*>(Msg(MSG_DbFindEvent, &find));
    if (event && MsgBool(event->Msg(MSG_AtrPerform, MPPTR)))
        return IM_RTN_TRUE;
    // A reference with contents opens a view on itself; otherwise the view opens on its
    // definition, which is null when none of that name exists.
    MSGS_DocShowView show{nullptr, 1, HasContents() ? static_cast<IMObject*>(this) : Definition()};
    SendTo(Document(), MSG_DocShowView, &show);
    return IM_RTN_TRUE;
}

// The name shows beside the cursor unless an event attribute shows its own.
void* CKvwSymRef::OnTooltip(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, m);
    // When the base class has shown a tooltip, or there is no message, the answer is true and
    // nothing more is shown.
    if (MsgBool(CKvwEntity::Msg(MSG_CtlTooltip, MPPTR)) || !m)
        return IM_RTN_TRUE;
    // The tooltip belongs to the canvas the cursor is over.
    auto* canvas = dynamic_cast<IControl*>(static_cast<IMObject*>(SendTo(pgp[hDocMgr], MSG_DMgrGetCurCanvas)));
    if (canvas)
        MakeTooltip(canvas, m->x + kTipDx, m->y + kTipDy, Name());
    return IM_RTN_TRUE;
}

void* CKvwSymRef::OnMarkUsed()
{
    // Goes through Definition(), so an uncached definition is looked up first; with none of that
    // name nothing is marked.
    if (auto* def = static_cast<IDbObject*>(Definition()))
        def->DbSetUsedFlag(true);
    return IM_RTN_NULL;
}

void* CKvwSymRef::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"symref",
        {{u"tmat", &m_tm, MDT_MATRIX}, {u"symname", &m_name, MDT_STR}, {u"factory", &m_factory, MDT_BOOL}});
}

// The name is read from its fixed field only, and must end inside it.
bool CKvwSymRef::ReadOldBody(CBlockReader& in)
{
    // Every read is checked before anything is stored, so a failed record leaves the reference as
    // it was.
    if (!in.Skip(kOldSkip))
        return false;
    const uint8_t* field = in.Bytes(kOldNameField);
    if (!field)
        return false;
    const void* nul = std::memchr(field, 0, kOldNameField);
    // A 36-byte field with no terminator fails the record, so names are at most 35 bytes.
    if (!nul)
        return false;
    TMATD tm{};
    // The floats are stored column by column, rows 0 to 3 for each of the first three columns.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 4; ++row)
            tm.m[row][col] = in.GetF32();
    if (!in.Ok())
        return false;
    ObjRef<IStr> name(MakeStr(reinterpret_cast<const char*>(field),
                              static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - field)));
    if (!name)
        return false;
    ResetFourthColumn(tm);
    m_tm = tm;
    m_factory = 0;
    m_name->StrSetStr(name.Get());
    return true;
}

bool CKvwSymRef::ReadBody(CBlockReader& in, uint32_t version)
{
    // The first byte and the 16-bit word after the factory byte are read only to step over them.
    in.Get8();
    uint8_t factory = in.Get8();
    in.Get16();
    TMATD tm{};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 4; ++row)
            tm.m[row][col] = in.GetF64();
    ObjRef<IStr> name(MakeStr());
    if (!in.Ok() || !name || !KvwReadRecStr(name.Get(), in, version))
        return false;
    ResetFourthColumn(tm);
    m_tm = tm;
    // The factory byte counts only in files from KVW_V40 on; in earlier files its value is
    // ignored.
    m_factory = version >= KVW_V40 && factory ? 1 : 0;
    m_name->StrSetStr(name.Get());
    return true;
}

void* CKvwSymRef::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        bool ok = version >= KVW_V25 ? ReadBody(in, version) : ReadOldBody(in);
        if (ok) {
            // Only a good read drops the cached definition and box, since the name or transform
            // may have changed.
            m_def = nullptr;
            Invalidate();
        }
        return ok;
    });
}

// The oldest files get their own layout, so that they read back: a name
// longer than their field is cut to it.
void* CKvwSymRef::OnWriteRec(MSGP)
{
    auto* m = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    const uint32_t version = m ? m->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        if (version < KVW_V25) {
            for (size_t i = 0; i < kOldSkip; ++i)
                out.Put8(0);
            uint8_t field[kOldNameField] = {};
            const char16_t* name = Name();
            // At most 35 characters are copied, so the field always ends in the terminator that
            // ReadOldBody requires; a 40-character name keeps its first 35, and characters above
            // 0xFF become '?'.
            for (size_t i = 0; i + 1 < kOldNameField && name[i]; ++i)
                field[i] = name[i] < 0x100 ? static_cast<uint8_t>(name[i]) : '?';
            out.PutBytes(field, sizeof field);
            for (int col = 0; col < 3; ++col)
                for (int row = 0; row < 4; ++row)
                    out.PutF32(static_cast<float>(m_tm.m[row][col]));
            return;
        }
        out.Put8(0);
        // As in ReadBody, before KVW_V40 the factory byte is 0.
        out.Put8(version >= KVW_V40 ? m_factory : 0);
        out.Put16(0);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 4; ++row)
                out.PutF64(m_tm.m[row][col]);
        KvwWriteRecStr(m_name, out, version);
    });
}

void* CKvwSymRef::OnRecSize(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    // Old records are 108 bytes whatever the name, since the name is cut to its field.
    if (version < KVW_V25)
        return MRTNVAL(static_cast<int32_t>(kOldFixedBytes));
    // From KVW_V40 the name is counted by TextBytes, earlier by Text8Bytes, on top of the fixed 4
    // + 3 × 4 × 8 = 100 bytes.
    size_t text = version >= KVW_V40 ? CBlockWriter::TextBytes(m_name) : CBlockWriter::Text8Bytes(m_name);
    return MRTNVAL(static_cast<int32_t>(kFixedBytes + text));
}
