#include "base/CKvwEntity.h"

#include <vector>

#include "base/CommonFields.h"
#include "base/KvwText.h"

namespace {

// The top byte is the alpha that Resolved halves: 0xFF112233 shifted right once is 0x7F889119,
// which masks to 0x7F000000, and the low bytes 0x112233 are kept, giving 0x7F112233.
constexpr uint32_t kHalfAlphaMask = 0x7F000000;
constexpr uint32_t kRgbMask = 0x00FFFFFF;

// Texts of the plug-in's resource script that format the listing.
constexpr uint32_t kListFilledText = 100;
constexpr uint32_t kListPlainText = 193;

// For queries that take no parameter and answer a boolean.
bool Flag(IMObject* o, uint32_t msg)
{
    return MsgBool(o->Msg(msg, nullptr));
}

// The direct children of an object's sub-list, erased ones too.
std::vector<IMObject*> DirectChildren(IMObject* o)
{
    std::vector<IMObject*> children;
    auto* end = static_cast<IMObject*>(o->Msg(MSG_DbSLEnd, nullptr));
    // The end marker is fetched once before the walk. The walk stops at null or at that marker,
    // whichever comes first. Collecting into a vector lets callers change the tree while they
    // visit the children.
    for (auto* c = static_cast<IMObject*>(o->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
        children.push_back(c);
    return children;
}

// The object's event of the type run with the packet: true when one ran and
// answered non-zero.
bool RunEvent(IMObject* obj, uint32_t event, void* pkt)
{
    MSGS_DbFindEvent find{event, nullptr};
    auto* found = static_cast<IDbObject*>(obj->Msg(MSG_DbFindEvent, &find));
    // A missing event and an event that answers zero both give false, so callers go on to their
    // other handling.
    return found && MsgBool(found->Msg(MSG_AtrPerform, pkt));
}

} // namespace

CKvwEntity::CKvwEntity(IMObject* doc, IEntity* owner) : CDbEntity(doc, owner)
{
    // While constructing, the object answers as this class: it has no fill
    // record and no third colour yet, so only the property block is filled.
    // Classes that keep either set their properties once more at the end.
    OnSetProps(nullptr);
}

// OnSetProps is never run here, so neither the document header nor the document's fill record is
// read.
CKvwEntity::CKvwEntity(IMObject* doc, IEntity* owner, NoProps) : CDbEntity(doc, owner) {}

// A live object leaves its slot in the id index, so that a lookup by its id
// never finds an object that is gone.
CKvwEntity::~CKvwEntity()
{
    // Id 0 has no slot. An erased object's slot was already set to null on MSG_DbMLNotifyErased,
    // so it is not replaced a second time.
    uint32_t id = Id();
    if (id != 0 && !Flag(this, MSG_DbIsErased))
        OnIndexSlot(MSG_IndexReplace, nullptr);
}

void* CKvwEntity::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY);
    // Erasing sets the id's slot to null and unerasing sets it back to this object, so a lookup
    // finds nothing while the object is erased.
    case MSG_DbMLNotifyErased: return OnIndexSlot(MSG_IndexSet, nullptr);
    case MSG_DbMLNotifyUnerased: return OnIndexSlot(MSG_IndexSet, this);
    case MSG_EntSetProps: return OnSetProps(MPPTR);
    // Returns the block itself, so a caller such as OnFinishCopy writes straight into it.
    case MSG_EntGetProps: return m_props;
    case MSG_EntGetColor: return OnGetColor(MPPTR);
    case MSG_EntSetColor: return OnSetColor(MPPTR);
    case MSG_EntPassColors: return OnPassColors(MPPTR);
    case MSG_EntPropsSize: return OnPropsSize(MPPTR);
    case MSG_EntWriteProps: return OnWriteProps(MPPTR);
    case MSG_EntSetupGeo: return OnSetupGeo(MPPTR);
    case MSG_EntListProps: return OnListProps(MPPTR);
    case MSG_EntUneraseAll: return OnUneraseAll();
    case MSG_EntGetEntity: return this;
    case MSG_EntRedraw: return OnRedraw(MPPTR);
    case MSG_EntIsPickable: return OnIsPickable();
    case MSG_EntGetId: return MRTNVAL(Id());
    case MSG_EntIndexReplace: return OnIndexSlot(MSG_IndexReplace, this);
    case MSG_EntIndexAdd: return OnIndexSlot(MSG_IndexAdd, this);
    case MSG_EntFinishCopy: return OnFinishCopy(MPPTR);
    case MSG_EntRemapToDoc: return OnRemapToDoc(MPPTR);
    case MSG_EntAskLayer: return OnAskLayer();
    case MSG_EntGetSheet: return OnGetSheet();
    case MSG_EntIsFilled: return OnIsFilled();
    case MSG_DocRedraw: ToDoc(MSG_DocRedraw); return IM_RTN_NOTHING;
    // A class that keeps a fill record answers before this one; for the rest
    // the answer is here rather than two handlers further down, since every
    // set-up asks it.
    case MSG_FStyleGetFillRec: return IM_RTN_NULL;
    }
    // Ids not handled above go to the base class; derived classes have already handled their own
    // ids before calling this.
    return MSGFWDBASE(CDbEntity, MSGID);
}

uint32_t CKvwEntity::DocIsPrinting(IMObject* doc)
{
    // A null document counts as not printing.
    return doc && MsgBool(doc->Msg(MSG_DocIsPrinting, nullptr)) ? 1 : 0;
}

void* CKvwEntity::ToDoc(uint32_t msg, void* parm) const
{
    IMObject* doc = Doc();
    // With no document every message answers null, so callers treat the answer as missing.
    return doc ? doc->Msg(msg, parm) : IM_RTN_NULL;
}

IMObject* CKvwEntity::IndexGet(IMObject* doc, uint32_t id) const
{
    return doc ? static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(id))) : nullptr;
}

void* CKvwEntity::IndexSend(uint32_t id, uint32_t msg, void* parm) const
{
    MSGS_IndexSend m{id, msg, parm};
    return ToDoc(MSG_IndexSend, &m);
}

// --- properties and colours -------------------------------------------------

void* CKvwEntity::OnSetProps(MSGP)
{
    // A record must hold ENTPROP_COUNT values, and the whole block is replaced from it.
    MPARMPTR(const uint32_t*, record);
    if (record) {
        std::copy(record, record + ENTPROP_COUNT, m_props);
    } else {
        // Without a header the block keeps what it holds.
        if (auto* header = static_cast<IMObject*>(ToDoc(MSG_DocGetIBlock, MsgParm(IBLOCK_HEADER))))
            header->Msg(MSG_DocGetCurProps, m_props);
        // The text colour is set through Msg so that a derived class keeping a third colour stores
        // it. This class's own OnSetColor has no case for COLORSEL_TEXT and drops it.
        MSGS_EntSetColor third{MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_TEXT))), COLORSEL_TEXT};
        Msg(MSG_EntSetColor, &third);
    }
    // During construction FillRec answers null at this level, so the fill copy happens only when a
    // derived class sets properties again.
    MSGS_FStyleFillRec* fill = FillRec();
    auto* current = static_cast<const MSGS_FStyleFillRec*>(ToDoc(MSG_FStyleGetFillRec));
    if (fill && current)
        *fill = *current;
    return IM_RTN_NOTHING;
}

void* CKvwEntity::OnGetColor(MSGP)
{
    // The line colour comes from the block and the fill colour from the record. Any other
    // selector, and a fill without a record, answers kKvwNoColor.
    int32_t selector = MsgI32(MPPTR);
    if (selector == COLORSEL_LINE)
        return MRTNVAL(m_props[ENTPROP_COLOR]);
    MSGS_FStyleFillRec* fill = selector == COLORSEL_FILL ? FillRec() : nullptr;
    return MRTNVAL(fill ? fill->color : kKvwNoColor);
}

void* CKvwEntity::OnSetColor(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // Unknown selectors are ignored. The background colour is not kept by the object; it goes to
    // the document, which is then redrawn.
    switch (m->selector) {
    case COLORSEL_LINE: m_props[ENTPROP_COLOR] = m->color; break;
    case COLORSEL_FILL:
        if (MSGS_FStyleFillRec* fill = FillRec())
            fill->color = m->color;
        break;
    case COLORSEL_BACKGROUND:
        ToDoc(MSG_DocSetBkColor, MsgParm(m->color));
        ToDoc(MSG_DocRedraw);
        break;
    }
    return IM_RTN_NOTHING;
}

void* CKvwEntity::OnPassColors(MSGP)
{
    MPARMPTR(const MSGS_EntPassColors*, m);
    // Colours are passed only for the tool dialog's code and an owner. The line colour is always
    // sent; the fill colour is sent only by objects with a record.
    if (!m || !m->owner || static_cast<int32_t>(m->id) != kKvwPassColorsCode)
        return IM_RTN_NOTHING;
    MSGS_EntSetColor line{m_props[ENTPROP_COLOR], COLORSEL_LINE};
    m->owner->Msg(MSG_EntSetColor, &line);
    if (MSGS_FStyleFillRec* fill = FillRec()) {
        MSGS_EntSetColor fillColor{fill->color, COLORSEL_FILL};
        m->owner->Msg(MSG_EntSetColor, &fillColor);
    }
    return IM_RTN_NOTHING;
}

void* CKvwEntity::OnPropsSize(MSGP)
{
    return MRTNVAL(KvwPropsSize(this, MsgU32(MPPTR)));
}

void* CKvwEntity::OnWriteProps(MSGP)
{
    MPARMPTR(const MSGS_EntWriteProps*, m);
    if (m && m->writer)
        KvwWriteCommonFields(this, *m->writer, m->version);
    return IM_RTN_NOTHING;
}

// --- drawing set-up ---------------------------------------------------------------

uint32_t CKvwEntity::Resolved(uint32_t color, bool halve) const
{
    // Without a palette manager the colour is used as stored.
    IMObject* pal = pgp[hPaletteMgr];
    uint32_t c = pal ? MsgU32(pal->Msg(MSG_PalResolve, MsgParm(color))) : color;
    return halve ? (c & kRgbMask) | ((c >> 1) & kHalfAlphaMask) : c;
}

// The line style to draw with, or null for a solid line: the "Solid" style,
// a style that draws solid, and an id that names no style all draw solid.
// A style that answers it draws solid settles it; only a style that draws
// dashes needs the id of "Solid" to compare with (the drawing's own "Solid"
// may have been given dashes), which spares most objects the document's
// round to its line-style table.
IMObject* CKvwEntity::LineStyleToDraw() const
{
    // Trace: an id naming no style, or a style that draws solid, returns null at once. Only a
    // dashed style reaches the document's Solid id, and if the ids match it still draws solid.
    uint32_t id = m_props[ENTPROP_LSTYLE];
    IMObject* style = IndexGet(Doc(), id);
    if (!style || !MsgBool(style->Msg(MSG_LStyleIsDrawn, nullptr)))
        return nullptr;
    return id == MsgU32(ToDoc(MSG_LStyleGetSolidId)) ? nullptr : style;
}

void* CKvwEntity::OnSetupGeo(MSGP)
{
    // Any processor answers these messages; it is spoken to as an object.
    MPARMPTR(IMObject*, gp);
    if (gp)
        SetupGeo(gp, FillSource::Ask);
    // Answers true even when no processor was given.
    return IM_RTN_TRUE;
}

void CKvwEntity::SetupGeo(IMObject* gp, FillSource source)
{
    // Entity, document, colour table and weight are set for every state before the erased,
    // selected or normal colours are chosen.
    gp->Msg(MSG_GPSetEntity, this);
    gp->Msg(MSG_GPSetDoc, Doc());
    if (IMObject* pal = pgp[hPaletteMgr])
        pal->Msg(MSG_PalSetColorTable, Doc());
    gp->Msg(MSG_GPSetLineWeight, MsgParm(m_props[ENTPROP_WEIGHT]));
    // Erased wins over selected. Erased objects skip the line-style lookup, since SetupErased sets
    // a solid style itself.
    if (OwnFlag(DBF_ERASED)) {
        SetupErased(gp);
        return;
    }
    // For a selected object this style is overwritten by SetupSelected, which sets a solid line.
    gp->Msg(MSG_GPSetLineStyle, LineStyleToDraw());
    if (OwnFlag(DBF_SELECTED))
        SetupSelected(gp);
    else
        SetupColours(gp, source);
}

// Drawing an erased object again in the background colour wipes it off.
void CKvwEntity::SetupErased(IMObject* gp)
{
    // The document's answer is passed unchanged as the colour parameter of all three messages.
    void* bk = ToDoc(MSG_DocGetBkColor);
    gp->Msg(MSG_GPSetLineColor, bk);
    gp->Msg(MSG_GPSetFillColor, bk);
    gp->Msg(MSG_GPSetTextColor, bk);
    // A fill with a null record draws no fill.
    MSGS_GPSetFill none{Doc(), nullptr};
    gp->Msg(MSG_GPSetFill, &none);
    gp->Msg(MSG_GPSetLineStyle, nullptr);
}

// Selected objects draw solid in the highlight colour.
void CKvwEntity::SetupSelected(IMObject* gp)
{
    gp->Msg(MSG_GPSetLineColor, MsgParm(kKvwSelectColor));
    gp->Msg(MSG_GPSetFillColor, MsgParm(kKvwSelectColor));
    gp->Msg(MSG_GPSetTextColor, MsgParm(kKvwSelectColor));
    // The highlight fill uses the document's solid style id with the select colour.
    MSGS_FStyleFillRec solid{MsgU32(ToDoc(MSG_FStyleGetSolidId)), kKvwSelectColor, 0};
    MSGS_GPSetFill fill{Doc(), &solid};
    gp->Msg(MSG_GPSetFill, &fill);
    gp->Msg(MSG_GPSetLineStyle, nullptr);
}

// A reference object (VisRef) draws at half its alpha.
void CKvwEntity::SetupColours(IMObject* gp, FillSource source)
{
    // Text takes the line colour. Without a record, or with NoRecord, the fill colour is 0 and the
    // fill record is null.
    bool halve = OwnFlag(DBF_VISREF);
    uint32_t line = Resolved(m_props[ENTPROP_COLOR], halve);
    gp->Msg(MSG_GPSetLineColor, MsgParm(line));
    gp->Msg(MSG_GPSetTextColor, MsgParm(line));
    MSGS_FStyleFillRec* rec = source == FillSource::Ask ? FillRec() : nullptr;
    gp->Msg(MSG_GPSetFillColor, MsgParm(rec ? Resolved(rec->color, halve) : 0));
    MSGS_GPSetFill fill{Doc(), rec};
    gp->Msg(MSG_GPSetFill, &fill);
}

// --- pickability, layer and sheet ---------------------------------------------

void* CKvwEntity::OnIsPickable()
{
    // Erased objects never pick. Without a layer record the object's visibility decides. Otherwise
    // a no-print layer refuses picks while printing, and a hidden layer always refuses them.
    if (Flag(this, MSG_DbIsErased))
        return IM_RTN_FALSE;
    auto* layer = static_cast<const LAYERREC*>(IndexSend(m_props[ENTPROP_LAYER], MSG_LayerGetRec));
    if (!layer)
        return MRTNVAL(Flag(this, MSG_DbIsVisible) ? 1 : 0);
    if (layer->noPrint && DocIsPrinting(Doc()))
        return IM_RTN_FALSE;
    return MRTNVAL(layer->hidden ? 0 : 1);
}

void* CKvwEntity::OnAskLayer()
{
    uint32_t layer = m_props[ENTPROP_LAYER];
    // Layer 0 answers null without asking the index.
    return layer ? IndexSend(layer, MSG_LayerLocked) : IM_RTN_NULL;
}

void* CKvwEntity::OnGetSheet()
{
    IMObject* doc = Doc();
    // The object itself is checked first, then each parent up to the document or a null parent.
    // The nearest sheet is returned.
    for (IMObject* o = this; o && o != doc; o = static_cast<IMObject*>(o->Msg(MSG_DbParent, nullptr))) {
        if (MsgBool(o->Msg(MSG_DbAskIsSheet, nullptr)))
            return o;
    }
    return IM_RTN_NULL;
}

void* CKvwEntity::OnIsFilled()
{
    // Filled means a record exists, its colour is non-zero, and its style is not the document's
    // no-fill style.
    MSGS_FStyleFillRec* fill = FillRec();
    if (!fill || fill->color == 0)
        return IM_RTN_FALSE;
    return MRTNVAL(fill->styleId != MsgU32(ToDoc(MSG_FStyleGetNoFillId)) ? 1 : 0);
}

void* CKvwEntity::OnRedraw(MSGP)
{
    // Any non-null parameter becomes the flag 1.
    MSGS_DocDrawEnt m{this, MPPTR ? 1u : 0u};
    ToDoc(MSG_DocDrawEnt, &m);
    return IM_RTN_NOTHING;
}

void* CKvwEntity::OnUneraseAll()
{
    // Only this object and its direct children are unerased; grandchildren are not reached here.
    Msg(MSG_DbErase, MsgParm(0));
    for (IMObject* c : DirectChildren(this))
        c->Msg(MSG_DbErase, MsgParm(0));
    return IM_RTN_NOTHING;
}

// --- the id index ------------------------------------------------------------------

// Sets, adds or replaces the slot of the object's id; 1 when the index took it.
void* CKvwEntity::OnIndexSlot(uint32_t msg, void* ptr)
{
    MSGS_IndexSet m{Id(), ptr};
    // The document's answer is reduced to 1 or 0.
    return MRTNVAL(MsgBool(ToDoc(msg, &m)) ? 1 : 0);
}

// --- listing -----------------------------------------------------------------------

void CKvwEntity::AppendItemName(IStr* out, uint32_t id) const
{
    // An id with no item, or an item with no name, appends nothing.
    auto* name = static_cast<IStr*>(IndexSend(id, MSG_EntItemName));
    if (name)
        out->StrAppendStr(name);
}

// The listing grows as long as its names are; nothing is cut.
void* CKvwEntity::OnListProps(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NOTHING;
    // The type name comes from the derived class's answer; a class without one lists no type.
    if (auto* type = static_cast<const char16_t*>(Msg(MSG_EntTypeName, nullptr)))
        out->StrAppend(type);
    ObjRef<IStr> layer(MakeStr());
    ObjRef<IStr> lstyle(MakeStr());
    ObjRef<IStr> line(MakeStr());
    // If any string cannot be made, the listing holds only the type name.
    if (!layer || !lstyle || !line)
        return IM_RTN_NOTHING;
    AppendItemName(layer.Get(), m_props[ENTPROP_LAYER]);
    AppendItemName(lstyle.Get(), m_props[ENTPROP_LSTYLE]);
    if (MSGS_FStyleFillRec* fill = FillRec()) {
        ObjRef<IStr> fstyle(MakeStr());
        if (!fstyle)
            return IM_RTN_NOTHING;
        AppendItemName(fstyle.Get(), fill->styleId);
        // Each letter of the format pairs with one following argument in order: eleven for a
        // filled object. The two 0.0 values are always written as zeros.
        StrFormat(line.Get(), u"iisxisddxis", KvwText(kListFilledText), Id(), m_props[ENTPROP_LAYER],
            layer->StrText(), m_props[ENTPROP_COLOR], m_props[ENTPROP_LSTYLE], lstyle->StrText(), 0.0, 0.0,
            fill->color, fill->styleId, fstyle->StrText());
    } else {
        // Six letters pair with the six arguments that follow.
        StrFormat(line.Get(), u"iisxis", KvwText(kListPlainText), Id(), m_props[ENTPROP_LAYER], layer->StrText(),
            m_props[ENTPROP_COLOR], m_props[ENTPROP_LSTYLE], lstyle->StrText());
    }
    out->StrAppendStr(line.Get());
    return IM_RTN_NOTHING;
}

// --- duplicates and moving ------------------------------------------------------------

void* CKvwEntity::OnFinishCopy(MSGP)
{
    MPARMPTR(const MSGS_EntFinishCopy*, m);
    if (!m || !m->copy)
        return IM_RTN_NOTHING;
    IEntity* copy = m->copy;
    bool replace = m->replace != 0;
    auto* parent = static_cast<IMObject*>(copy->Msg(MSG_DbParent, nullptr));
    // In a replace within the same parent, the copy is moved to stand just before the original.
    if (replace && parent == Msg(MSG_DbParent, nullptr))
        copy->Msg(MSG_DbInsBefore, this);
    // A copy made inside another entity belongs to that entity's document.
    if (parent && Flag(copy, MSG_EntIsEntity) && Flag(parent, MSG_EntIsEntity)) {
        auto kind = MsgU32(copy->Msg(MSG_DbOType, nullptr));
        if ((kind & OBJKIND_CLASSMASK) == OBJKIND_ENTITY)
            static_cast<CKvwEntity*>(copy)->SetDocument(static_cast<IMObject*>(parent->Msg(MSG_EntGetDoc, nullptr)));
    }
    // Table items keep no properties, so their copy is not given the block, the fill, or the
    // document's modified mark.
    if (!Flag(this, MSG_EntIsTableItem)) {
        auto* props = static_cast<uint32_t*>(copy->Msg(MSG_EntGetProps, nullptr));
        if (props)
            std::copy(m_props, m_props + ENTPROP_COUNT, props);
        ToDoc(MSG_DocSetModified);
        MSGS_FStyleFillRec* fill = FillRec();
        auto* copyFill = static_cast<MSGS_FStyleFillRec*>(copy->Msg(MSG_FStyleGetFillRec, nullptr));
        if (fill && copyFill)
            *copyFill = *fill;
    }
    uint32_t id = Id();
    // In a replace the copy takes over the original's id, index slot and active-object pointer,
    // and the original is erased. Both are marked edited.
    if (replace) {
        Msg(MSG_DbSetEdited, MsgParm(1));
        copy->Msg(MSG_DbSetEdited, MsgParm(1));
        Msg(MSG_DbErase, MsgParm(1));
        copy->Msg(MSG_DbSetId, MsgParm(id));
        MSGS_IndexSet slot{id, copy};
        ToDoc(MSG_IndexReplace, &slot);
        if (pgp[hActiveObj] == this)
            pgp[hActiveObj] = copy;
    } else {
        // A plain copy gets a fresh id, and the parent is told the new id paired with the
        // original's id.
        ToDoc(MSG_DocAssignId, copy);
        if (parent) {
            MSGS_EntIdChanged changed{MsgU32(copy->Msg(MSG_DbId, nullptr)), id};
            parent->Msg(MSG_EntIdChanged, &changed);
        }
    }
    // Children are duplicated once the copy has its final id.
    DuplicateChildren(copy, replace);
    if (replace) {
        // Subscribers hear of a replace with the original's id, which the copy now holds.
        if (auto* notices = GPObj<ISubscribe>(hSubscribe)) {
            MSGS_NtfEntReplaced n{Doc(), id};
            notices->SubNotice(MSG_NtfEntReplaced, &n);
        }
    }
    return IM_RTN_NOTHING;
}

// The children are taken first: duplicating may add objects to the tree.
void CKvwEntity::DuplicateChildren(IEntity* copy, bool replace)
{
    for (IMObject* c : DirectChildren(this)) {
        // Erased children are not copied. In a replace each live child is erased after it is
        // duplicated, like its parent.
        if (Flag(c, MSG_DbIsErased))
            continue;
        MSGS_EntDuplicate dup{static_cast<uint8_t>(replace ? 1 : 0), copy};
        c->Msg(MSG_EntDuplicate, &dup);
        if (replace)
            c->Msg(MSG_DbErase, MsgParm(1));
    }
}

void* CKvwEntity::OnRemapToDoc(MSGP)
{
    MPARMPTR(IMObject*, source);
    uint32_t oldId = Id();
    // The object takes a fresh id in its new document, and its parent hears the old id and the new
    // one.
    ToDoc(MSG_DocAssignId, this);
    if (auto* parent = static_cast<IMObject*>(Msg(MSG_DbParent, nullptr))) {
        MSGS_EntIdChanged changed{Id(), oldId};
        parent->Msg(MSG_EntIdChanged, &changed);
    }
    // The layer is looked up in the source document and imported even when the lookup found
    // nothing. Style ids of 0, and ids the source cannot resolve, are kept as they are.
    IMObject* layer = IndexGet(source, m_props[ENTPROP_LAYER]);
    m_props[ENTPROP_LAYER] = MsgU32(ToDoc(MSG_LayerImport, layer));
    MSGS_FStyleFillRec* fill = FillRec();
    if (fill && fill->styleId != 0) {
        if (IMObject* style = IndexGet(source, fill->styleId))
            fill->styleId = MsgU32(ToDoc(MSG_FStyleImport, style));
    }
    if (m_props[ENTPROP_LSTYLE] != 0) {
        if (IMObject* style = IndexGet(source, m_props[ENTPROP_LSTYLE]))
            m_props[ENTPROP_LSTYLE] = MsgU32(ToDoc(MSG_LStyleImport, style));
    }
    return IM_RTN_NOTHING;
}

void* CKvwEntity::OnMembersHitTest(MSGP, uint32_t* hitChild)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    *hitChild = 0;
    if (!m)
        return IM_RTN_NULL;
    auto* hit = static_cast<IMObject*>(OnEntHitTestSL(MPPTR));
    // A hit on the excluded object counts as no hit.
    if (!hit || hit == m->exclude)
        return IM_RTN_NULL;
    *hitChild = MsgU32(hit->Msg(MSG_DbId, nullptr));
    return static_cast<IMObject*>(this);
}

void* CKvwEntity::OnMembersClick(uint32_t msg, uint32_t event, MSGP, uint32_t hitChild)
{
    if (RunEvent(this, event, MPPTR))
        return IM_RTN_TRUE;
    if (MsgBool(Msg(MSG_EntIsFactory, nullptr)))
        return IM_RTN_NULL;
    IMObject* doc = Document();
    // A child id from an earlier hit runs its event only while that object is still a child of
    // this one.
    auto* child = hitChild && doc ? static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(hitChild))) : nullptr;
    if (child && child->Msg(MSG_DbParent, nullptr) == static_cast<IMObject*>(this) && RunEvent(child, event, MPPTR))
        return IM_RTN_TRUE;
    // Calls this class's own handler directly, so derived handling of msg is not run a second
    // time.
    return CKvwEntity::Msg(msg, MPPTR);
}

void CKvwEntity::DrawMembers(IMObject* gp)
{
    // The erase or highlight set-up runs once before the children draw. Each push must be matched
    // by the pop below.
    const bool marked = Flag(this, MSG_DbIsErased) || Flag(this, MSG_DbIsSelected);
    if (marked) {
        SetupGeo(gp, FillSource::NoRecord);
        gp->Msg(MSG_GPPushNoDraw, nullptr);
    }
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext())
            child->Msg(MSG_EntDraw, gp);
    }
    if (marked)
        gp->Msg(MSG_GPPopNoDraw, nullptr);
    // Set after the children so that a pick of any of them reports this object.
    gp->Msg(MSG_GPSetPickEnt, static_cast<IMObject*>(this));
}

GEXT3REC CKvwEntity::MeasureMembers()
{
    ObjRef<IGeoProc> ext(MakeGExtents());
    // Without a processor the box is empty and the out-of-date mark is left as it is.
    if (!ext)
        return {};
    EnumSublistGeo(ext.Get());
    const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
    // The mark is cleared as soon as the members have been measured.
    Msg(MSG_DbSetExtInvalid, MsgParmBool(false));
    return box ? *box : GEXT3REC{};
}

void* CKvwEntity::OnListMembers(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    Msg(MSG_EntListProps, out);
    ListSublistEnts(out);
    // The answer is null whether or not anything was listed.
    return IM_RTN_NULL;
}
