#include "document/CKvwFile.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include <panekit.h>

#include "document/KvwDbLib.h"
#include "document/KvwDropCarry.h"
#include "tables/CKvwColorDefTbl.h"
#include "tables/KvwArrowHead.h"

namespace {

constexpr char16_t kSimplifiedTitle[] = u"Drawing simplified";
constexpr char16_t kSimplifiedText[] =
    u"This drawing places more copies of symbols and fill patterns than one redraw can show; "
    u"past that, symbols are drawn as their boxes and fills are left open:\n";

constexpr uint32_t kClassMask = 0xFFFFFF00;
constexpr uint32_t kTreeClass = 0x100;
constexpr uint32_t kLayerClass = 0x3500;
constexpr uint32_t kFontClass = 0x3800;
constexpr uint32_t kGridClass = 0x3400;
constexpr uint32_t kLStyleClass = 0x3600;
constexpr uint32_t kFStyleClass = 0x3700;
constexpr uint32_t kColorDefClass = 0x3900;
constexpr uint32_t kObjCacheClass = 0x1D00;
constexpr uint32_t kNamedIdxClass = 0x1C00;
constexpr uint32_t kDocClass = 0x6700;

// Record types of the cache and the named-object index in drawing files.
constexpr unsigned kObjCacheRecType = 130;
constexpr unsigned kNamedIdxRecType = 131;

constexpr uint32_t kIndexSlots = 256;
constexpr uint32_t kIndexGrow = 256;

// The identity flags of the sibling product, asked together.
constexpr uint32_t kSiblingFlags = 5;
constexpr uint32_t kSiblingMenuSet = 2;
constexpr uint32_t kMenuSet = 5;

constexpr char16_t kDefaultExt[] = u".kvdwg";
constexpr char16_t kDefaultTemplate[] = u"%Documents/workbook.kvtpl";

// The v8 file header a new document keeps for the writer: magic, version
// 49, the flag byte, the compressed byte and two words.
constexpr uint8_t kNewFileHeader[16] = {'O', 'R', 'B', 'K', 49, 0, 0, 0};

} // namespace

CKvwFile::CKvwFile() : IDocFile(pgp[hDocList], kKvwDbXPId)
{
    m_subs = MakeSubscribe(this);
    m_iblocks = DbMakeList(this, KVWLIST_IBLOCKS, u"IBlocks");
    m_symDefs = DbMakeList(this, KVWLIST_SYMDEFS, u"Symbol Definitions");
    m_entities = DbMakeList(this, KVWLIST_ENTITIES, u"Entities");
    m_noSave = DbMakeList(this, KVWLIST_NOSAVE, u"No Save List");
    m_views = DbMakeList(this, KVWLIST_VIEWS, u"Views");
    m_index = MakeIndex(kIndexSlots, kIndexGrow);
    m_name = MakeStr();
    std::copy(std::begin(kNewFileHeader), std::end(kNewFileHeader), m_fileHeader);
    m_defaultContainer = m_entities;
    m_cache = MakeObjCache(this, kObjCacheRecType);
    m_namedIdx = MakeNamedObjIdx(this, kNamedIdxRecType);
}

CKvwFile::~CKvwFile()
{
    if (m_cache)
        m_cache->Release();
    m_cache = nullptr;
    if (m_namedIdx)
        m_namedIdx->Release();
    m_namedIdx = nullptr;
    LeaveGlobalSlots();
    if (auto* notices = GPObj<ISubscribe>(hSubscribe))
        notices->SubNotice(MSG_NtfDocClosed, this);
    if (m_subs)
        m_subs->Release();
    m_subs = nullptr;
    m_closing = 1;
    // The list printed may be one of the document's own: let it go first.
    m_printList.Reset();
    // Every list, table and object goes; they may still ask the document
    // (the index, the closing flag) while they go.
    CDbObject::Msg(MSG_DbDelSL, nullptr);
    std::fill(std::begin(m_iblock), std::end(m_iblock), nullptr);
    if (m_name)
        m_name->Release();
    m_name = nullptr;
    if (m_index)
        m_index->Release();
    m_index = nullptr;
}

// Nothing global may point at a document that is gone: the object under the
// cursor, the current document, the highlighted object, and the palette's
// colour table, which drawing set-up points at the document of the object
// it draws.
void CKvwFile::LeaveGlobalSlots()
{
    if (pgp[hCsrDoc] == this)
        pgp[hCsrDoc] = nullptr;
    if (pgp[hCurDoc] == this) {
        if (IMObject* docs = pgp[hDocMgr])
            docs->Msg(MSG_DMgrSetCurDoc, nullptr);
        if (pgp[hCurDoc] == this)
            pgp[hCurDoc] = nullptr;
    }
    pgp[hActiveObj] = nullptr;
    pgp[hActiveObjDoc] = nullptr;
    if (IMObject* hit = pgp[hHitEnt]; hit && (hit == this || MsgBool(hit->Msg(MSG_DbIsChildOf, this))))
        pgp[hHitEnt] = nullptr;
    if (IMObject* pal = pgp[hPaletteMgr]) {
        void* before = pal->Msg(MSG_PalSetColorTable, nullptr);
        if (before != this)
            pal->Msg(MSG_PalSetColorTable, before);
    }
}

CKvwFile* CKvwFile::From(IMObject* doc)
{
    if (!doc || MsgU32(doc->Msg(MSG_DbOType, nullptr)) != kKvwFileObjType)
        return nullptr;
    assert(dynamic_cast<CKvwFile*>(doc) && "only a drawing of this plug-in answers its document type");
    return static_cast<CKvwFile*>(doc);
}

void* CKvwFile::Msg(MSGDISPATCH)
{
    // Dialogs that watch the document hear every message, handled or not.
    // Every subscription reaches the subscription object through here, so
    // while none is left the publication is skipped until the next one, and
    // only a subscription or an unsubscription can change who is left.
    if ((m_subscribed || MSGID == MSG_SubAdd) && m_subs) {
        m_subs->SubPublish(MSGID, MPPTR);
        if (MSGID == MSG_SubAdd || MSGID == MSG_SubRemove)
            m_subscribed = m_subs->SubHasSubscribers();
    }
    // Objects find each other by id through here more than by anything
    // else: the look-up goes straight to the index.
    if (MSGID == MSG_IndexGet && m_index)
        return m_index->Msg(MSGID, MPPTR);
    return Route(MSGID, MPPTR);
}

void* CKvwFile::Route(uint32_t id, void* parm)
{
    switch (id & kClassMask) {
    case kTreeClass: return CDbObject::Msg(id, parm);
    case kLayerClass: return ToTable(IBLOCK_LAYERS, id, parm);
    case kFontClass: return ToTable(IBLOCK_FONTS, id, parm);
    case kGridClass: return ToTable(IBLOCK_GRIDS, id, parm);
    case kLStyleClass: return ToTable(IBLOCK_LSTYLES, id, parm);
    case kFStyleClass: return ToTable(IBLOCK_FSTYLES, id, parm);
    case kColorDefClass: return OnColorDef(id, parm);
    case kObjCacheClass: return m_cache ? m_cache->Msg(id, parm) : IM_RTN_NULL;
    case kNamedIdxClass: return m_namedIdx ? m_namedIdx->Msg(id, parm) : IM_RTN_NULL;
    }
    bool handled = true;
    void* answer = (id & kClassMask) == kDocClass ? OnOwnDocId(id, parm, &handled) : OnOwnId(id, parm, &handled);
    return handled ? answer : ToHeader(id, parm);
}

// While the sub-tree is deleted the tables may already be gone (their list
// is the first child): nothing is routed to them any more.
void* CKvwFile::ToTable(uint32_t slot, uint32_t id, void* parm)
{
    IMObject* table = m_closing ? nullptr : m_iblock[slot];
    return table ? table->Msg(id, parm) : IM_RTN_NULL;
}

// The colour-definition table exists only once a definition was set or read.
// Without it the class answers 0: the palette then keeps its own colours.
// The first definition set makes it.
void* CKvwFile::OnColorDef(uint32_t id, void* parm)
{
    if (id == MSG_ColorSetDef && !m_closing && !m_iblock[IBLOCK_COLORDEFS])
        MakeKvwColorDefTbl(this, m_iblocks);
    return ToTable(IBLOCK_COLORDEFS, id, parm);
}

void* CKvwFile::ToHeader(uint32_t id, void* parm)
{
    IMObject* header = m_closing ? nullptr : m_iblock[IBLOCK_HEADER];
    return header ? header->Msg(id, parm) : IM_RTN_NULL;
}

// Own ids outside the document class.
void* CKvwFile::OnOwnId(uint32_t id, void* parm, bool* handled)
{
    switch (id) {
    case MSG_DbOType: return MRTNVAL(kKvwFileObjType);
    case MSG_EntDataChanged: return IM_RTN_NOTHING;
    case MSG_EntGetObjMenu: return MRTNVAL(kKvwObjectMenu);
    case MSG_DocSetIBlock: return OnSetIBlock(parm);
    case MSG_DocGetIBlock: return OnGetIBlock(parm);
    case MSG_IndexGet:
    case MSG_IndexSet:
    case MSG_IndexAdd:
    case MSG_IndexReplace:
    case MSG_IndexSend: return m_index ? m_index->Msg(id, parm) : IM_RTN_NULL;
    // A subscription sent to the document has been made (or removed) by
    // its publication to the subscription object already.
    case MSG_SubAdd:
    case MSG_SubRemove: return IM_RTN_NOTHING;
    // Dropped and pasted data become objects through the makers of their
    // entity types (link, image, paragraph text, folder), which the drop
    // plan chooses among; a drop whose maker is missing is refused.
    case MSG_WinDrop:
        return MRTNVAL(KvwCarryDrop(this, static_cast<const MSGS_WinDrop*>(parm), KvwDropMakerTable()) ? 1 : 0);
    case MSG_DlgAskResult: return OnAskResult(parm);
    case MSG_DlgEditRedraw: return OnRedraw();
    case MSG_PrintRun: return OnPrintRun();
    case MSG_MDMEnumObjData: return OnEnumData(parm);
    case MSG_ScriptRunText: return OnScriptText(parm);
    }
    *handled = false;
    return IM_RTN_NULL;
}

// Own ids of the document class; the rest of the class goes to the header.
void* CKvwFile::OnOwnDocId(uint32_t id, void* parm, bool* handled)
{
    switch (id) {
    case MSG_DocIsDoc: return IM_RTN_TRUE;
    case MSG_DocGetDb: return KvwLib().db;
    case MSG_DocGetDefaultExt: return const_cast<char16_t*>(kDefaultExt);
    case MSG_DocGetName: return const_cast<char16_t*>(m_name ? m_name->StrText() : u"");
    case MSG_DocGetDefaultTemplate: return const_cast<char16_t*>(kDefaultTemplate);
    case MSG_DocSetModified: m_modified = 1; return IM_RTN_NOTHING;
    case MSG_DocAllowsActiveObj: return IM_RTN_TRUE;
    case MSG_DocGetEntList: return m_entities;
    case MSG_DocGetSymDefList: return m_symDefs;
    case MSG_DocGetIBlockList: return m_iblocks;
    case MSG_DocGetViewList: return m_views;
    case MSG_DocGetNoSaveList: return m_noSave;
    case MSG_DocAssignId: ToHeader(id, parm); return IM_RTN_NOTHING;
    case MSG_DocMakeEnt: return OnMakeEnt(parm);
    case MSG_DocPostLoad: return OnPostLoad(parm);
    case MSG_DocGetXPId: return MRTNVAL(kKvwDbXPId);
    case MSG_DocIsXPId: return MRTNVAL(MsgU32(parm) == kKvwDbXPId ? 1 : 0);
    case MSG_DocIsClosing: return MRTNVAL(m_closing);
    case MSG_DocIsPrinting: return MRTNVAL(m_printing);
    case MSG_DocGetEntEnum: return OnGetEntEnum(parm);
    case MSG_DocGetMenuSet: return OnMenuSet();
    case MSG_DocGetPopupMenu: return MRTNVAL(m_popupMenu);
    case MSG_DocGetCircMenu: return MRTNVAL(kKvwCircularMenu);
    case MSG_DocMenuChosen: return IM_RTN_NOTHING;
    case MSG_DocGetPixelScale: return OnGetPixelScale();
    case MSG_DocSetReadOnly:
        m_readOnly = MsgBool(parm) ? 1 : 0;
        m_fileReadOnly = 0;
        return IM_RTN_NOTHING;
    case MSG_DocGetReadOnly: return MRTNVAL(m_readOnly);
    case MSG_DocIsLoading: return MRTNVAL(m_loading);
    case MSG_DocIsOldFile: return MRTNVAL(m_oldFile);
    case MSG_DocTellSimplified: return OnTellSimplified();
    case MSG_DocIdCeiling: return MRTNVAL(m_idCeiling);
    case MSG_DocIdClaim: return OnIdClaim(parm);
    case MSG_DocRelease: return OnRelease();
    case MSG_DocEventsAllowed: return MRTNVAL(m_eventsAllowed);
    case MSG_DocAllowEvents: m_eventsAllowed = MsgU32(parm) ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_DocPrint: return OnPrint();
    case MSG_DocPrintWith: return OnPrintWith(parm);
    case MSG_DocPasteObj: return KvwCarryPaste(this, static_cast<const MSGS_DocPasteObj*>(parm), KvwDropMakerTable());
    case MSG_DocDrawArrowHead: return KvwDrawArrowHead(static_cast<const MSGS_DocDrawArrowHead*>(parm));
    case MSG_DocProperties: return OnProperties(parm);
    case MSG_DocEditEnt: return OnEditEnt(parm);
    case MSG_DocSafeSave: return SaveDrawingFile(parm);
    case MSG_DocReadOnlyAlert: return ReadOnlySaveAlert(parm);
    }
    void* answer = OnFileId(id, parm, handled);
    if (*handled)
        return answer;
    *handled = true;
    answer = OnViewId(id, parm, handled);
    if (*handled)
        return answer;
    *handled = true;
    return OnQueryId(id, parm, handled);
}

// New, open, save and close.
void* CKvwFile::OnFileId(uint32_t id, void* parm, bool* handled)
{
    switch (id) {
    case MSG_DocSetName: return OnSetName(parm);
    case MSG_DocInitNew: return OnInitNew(parm);
    case MSG_DocInitNewHidden: return OnInitNewHidden(parm);
    case MSG_DocOpen: return OnOpen(parm);
    case MSG_DocNewFromTemplate: return OnNewFromTemplate(parm);
    case MSG_DocLoad: return OnLoad(parm);
    case MSG_DocSave: return OnSave();
    case MSG_DocSaveAs: return OnSaveAs(parm);
    case MSG_DocSaveIfModified: return OnSaveIfModified();
    case MSG_DocQueryClose: return OnQueryClose(parm);
    case MSG_DocCloseViaMgr: return OnCloseViaMgr();
    case MSG_DocDesktopShortcut: return OnDesktopShortcut();
    case MSG_DocGetWorkPath: return OnGetWorkPath();
    }
    *handled = false;
    return IM_RTN_NULL;
}

// Views, redrawing and the command cursor.
void* CKvwFile::OnViewId(uint32_t id, void* parm, bool* handled)
{
    switch (id) {
    case MSG_DocShowView: return OnShowView(parm);
    case MSG_DocNewView: return OnNewView(parm);
    case MSG_DocViewClosed: return OnViewClosed();
    case MSG_DocGetViewCount: return MRTNVAL(m_viewCount);
    case MSG_DocRedraw: return OnRedraw();
    case MSG_DocRefreshViews: return OnRefreshViews();
    case MSG_DocDrawEnt: return OnDrawEnt(parm);
    case MSG_DocDrawCursor: return OnDrawCursor(parm);
    case MSG_DocEraseCursor: return OnEraseCursor(parm);
    case MSG_DocEnumViews: return OnEnumViews(parm);
    case MSG_DocForEachView: return OnForEachView(parm);
    case MSG_DocSaveViews: return OnSaveViews(parm);
    case MSG_DocRestoreView: return OnRestoreView(parm);
    }
    *handled = false;
    return IM_RTN_NULL;
}

// Sheets, symbol definitions and object queries.
void* CKvwFile::OnQueryId(uint32_t id, void* parm, bool* handled)
{
    switch (id) {
    case MSG_DocGetCurSheet: return OnGetCurSheet();
    case MSG_DocNewSheet: return OnNewSheet(parm);
    case MSG_DocFindSheet: return OnFindSheet(parm);
    case MSG_DocEnumSheets: return OnEnumSheets(parm);
    case MSG_DocSetCommonSheet: return OnSetCommonSheet(parm);
    case MSG_DocSubstCurSheet: return OnSubstCurSheet(parm);
    case MSG_DocFindSymDef: return OnFindSymDef(parm);
    case MSG_DocDeleteSymDef: return OnDeleteSymDef(parm);
    case MSG_DocMarkUsed: return OnMarkUsed();
    case MSG_DocAddCopy: return OnAddCopy(parm);
    case MSG_DocFindTag: return OnFindTag(parm);
    case MSG_DocFindToolbar: return OnFindToolbar(parm);
    case MSG_DocDeselectAll: return OnDeselectAll();
    case MSG_DocHasEntKind: return OnHasEntKind(parm);
    }
    *handled = false;
    return IM_RTN_NULL;
}

// A table slot outside 0..255 names no table: nothing is stored there.
void* CKvwFile::OnSetIBlock(MSGP)
{
    MPARMPTR(const MSGS_DocSetIBlock*, m);
    if (!m || m->slot >= IBLOCK_COUNT)
        return IM_RTN_NULL;
    return std::exchange(m_iblock[m->slot], m->table);
}

void* CKvwFile::OnGetIBlock(MSGP)
{
    uint32_t slot = MsgU32(MPPTR);
    return slot < IBLOCK_COUNT ? m_iblock[slot] : IM_RTN_NULL;
}

// 0: the drawing objects and sheets; otherwise the document's five lists,
// whose contents a nested enumeration reaches in list order.
void* CKvwFile::OnGetEntEnum(MSGP)
{
    if (MsgU32(MPPTR) == 0)
        return m_entities ? m_entities->Msg(MSG_DbGetEnum, nullptr) : IM_RTN_NULL;
    return CDbObject::Msg(MSG_DbGetEnum, nullptr);
}

void* CKvwFile::OnPostLoad(MSGP)
{
    if (m_cache)
        m_cache->Msg(MSG_DocPostLoad, MPPTR);
    if (m_namedIdx)
        m_namedIdx->Msg(MSG_DocPostLoad, MPPTR);
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnMakeEnt(MSGP)
{
    MPARMPTR(const MSGS_DocMakeEnt*, m);
    return m ? KvwLib().parts.makeEnt(this, m->kind, m->owner) : IM_RTN_NULL;
}

// The editor holds itself open and ends itself when the user closes it or
// the object goes; the document, as its asker, hears its changes and
// redraws, and keeps no reference of its own.
void* CKvwFile::OnEditEnt(MSGP)
{
    MPARMPTR(const MSGS_DocEditEnt*, m);
    if (IEntity* entity = m ? AsView<IEntity>(m->entity) : nullptr)
        MakeDlgEntEdit(entity, this);
    return IM_RTN_NOTHING;
}

// Once while the drawing is open: a drawing that asks every redraw for more
// copies than it may place would say so at every redraw.
void* CKvwFile::OnTellSimplified()
{
    if (std::exchange(m_toldSimplified, true))
        return IM_RTN_NOTHING;
    ObjRef<IStr> message(MakeStr(kSimplifiedText));
    if (const char16_t* name = DocGetName())
        message->StrAppend(name);
    MakeDlgAlert(kSimplifiedTitle, message->StrText(), nullptr);
    return IM_RTN_NOTHING;
}

// Set by the header while a file is read, and only then.
void* CKvwFile::OnIdClaim(MSGP)
{
    if (MPPTR && m_idCeiling != 0)
        m_idClaim = MsgU32(MPPTR);
    return MRTNVAL(m_idClaim);
}

// The document manager posts this after it closed the document.
void* CKvwFile::OnRelease()
{
    Release();
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnMenuSet()
{
    auto* sys = GPObj<ISystem>(hSystem);
    return MRTNVAL(sys && sys->SysTestAppFlags(kSiblingFlags) ? kSiblingMenuSet : kMenuSet);
}
