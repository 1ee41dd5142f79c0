// The drawing document's sheets and the searches over its objects: the
// current, new, named and common sheets, the "%CurSheet%" substitution, and
// the kinds of object the document makes.

#include <iterator>
#include <string>
#include <string_view>

#include "basekit/strings/NoCase.h"

#include "base/CKvwEntity.h"
#include "base/IdRoom.h"
#include "document/CKvwFile.h"
#include "document/KvwDocSend.h"
#include "basekit/protocol/ObjKinds.h"

using kvwdoc::ObjOf;
using kvtext::EqualNoCase;

namespace {

constexpr char16_t kNameField[] = u"name";
constexpr char16_t kFlagsField[] = u"flags";
constexpr uint32_t kFlagsFieldType = 16;
constexpr std::u16string_view kCurSheetMark = u"%CurSheet%";
constexpr char16_t kNoSheetName[] = u"Common";

// The record types of the objects the document makes, as kinds.
constexpr uint16_t kMadeTypes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 21,  22,  24,
                                   26, 27, 28, 29, 30, 31, 32, 36, 41, 42, 45, 50, 58, 60, 61, 70,  71,  72,
                                   73, 75, 80, 220, 224, 225, 226, 227};

// A sheet's (or a symbol definition's) name, through its "name" field.
IStr* SheetName(IMObject* sheet)
{
    auto* md = GPObj<IMetadata>(hMetadata);
    IStr* name = nullptr;
    if (!md || !md->MDMObjGetData(sheet, kNameField, &name, MDT_STR))
        return nullptr;
    return name;
}

// A symbol definition's name: its "symname" field; a definition that
// reports only a "name" is named by that.
IStr* SymbolName(IMObject* def)
{
    auto* md = GPObj<IMetadata>(hMetadata);
    IStr* name = nullptr;
    if (md && md->MDMObjGetData(def, u"symname", &name, MDT_STR))
        return name;
    return SheetName(def);
}

// The sheets of the "Entities" list, in list order.
template <typename Fn>
IMObject* EachSheet(IMObject* entities, Fn&& fn)
{
    auto* list = static_cast<IDbObject*>(entities);
    if (!list)
        return nullptr;
    for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = o->DbNextMain()) {
        if (o->DbAskIsSheet() && fn(o))
            return o;
    }
    return nullptr;
}

} // namespace

// With no current sheet the common sheet becomes current.
void* CKvwFile::OnGetCurSheet()
{
    if (auto* cur = ObjOf(ToHeader(MSG_DocGetCurSheetObj, nullptr)))
        return cur;
    if (!m_commonSheet)
        return IM_RTN_NULL;
    ToHeader(MSG_DocSetCurSheet, m_commonSheet);
    return m_commonSheet;
}

// The sheet is made by the object maker on the "Entities" list, named and
// given its own sub-list; the caller places it.
void* CKvwFile::OnNewSheet(MSGP)
{
    MPARMPTR(const MSGS_DocNewSheet*, m);
    MSGS_DocMakeEnt make{OBJKIND_SHEET, m_entities};
    auto* sheet = ObjOf(OnMakeEnt(&make));
    if (!sheet)
        return IM_RTN_NULL;
    Msg(MSG_DocAssignId, sheet);
    if (IStr* name = SheetName(sheet))
        name->StrSet(m && m->name ? m->name : u"");
    if (auto* md = GPObj<IMetadata>(hMetadata)) {
        const uint32_t flags = m ? m->flags : 0;
        md->MDMObjSetData(sheet, kFlagsField, &flags, kFlagsFieldType);
    }
    sheet->Msg(MSG_DbNeedSL, nullptr);
    return sheet;
}

void* CKvwFile::OnFindSheet(MSGP)
{
    MPARMPTR(const char16_t*, want);
    if (!want)
        return IM_RTN_NULL;
    return EachSheet(m_entities, [want](IMObject* sheet) {
        IStr* name = SheetName(sheet);
        return name && EqualNoCase(name->StrText(), want);
    });
}

void* CKvwFile::OnEnumSheets(MSGP)
{
    MPARMPTR(IMObject*, callback);
    if (!callback)
        return IM_RTN_NOTHING;
    EachSheet(m_entities, [callback](IMObject* sheet) {
        callback->Msg(MSG_DocEnumSheetsItem, sheet);
        return false;
    });
    return IM_RTN_NOTHING;
}

// The old common sheet hands its objects to the new one and goes.
void* CKvwFile::OnSetCommonSheet(MSGP)
{
    MPARMPTR(IMObject*, sheet);
    IMObject* old = m_commonSheet;
    if (old && old != sheet && sheet) {
        sheet->Msg(MSG_DbAppendSL, old);
        if (m_defaultContainer == old)
            m_defaultContainer = sheet;
        m_commonSheet = sheet;
        old->Release();
        return IM_RTN_NOTHING;
    }
    m_commonSheet = sheet;
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnSubstCurSheet(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_TRUE;
    std::u16string name = kNoSheetName;
    if (auto* cur = ObjOf(ToHeader(MSG_DocGetCurSheetObj, nullptr)))
        if (auto* n = static_cast<const char16_t*>(cur->Msg(MSG_EntSheetName, nullptr)))
            name = n;
    std::u16string out(text->StrText());
    for (size_t at = out.find(kCurSheetMark); at != std::u16string::npos;
         at = out.find(kCurSheetMark, at + name.size()))
        out.replace(at, kCurSheetMark.size(), name);
    text->StrSet(out.c_str());
    return IM_RTN_TRUE;
}

void* CKvwFile::OnHasEntKind(MSGP)
{
    const uint32_t kind = MsgU32(MPPTR);
    if ((kind & ~0xFFFFu) != OBJKIND_ENTITY)
        return IM_RTN_FALSE;
    const uint32_t type = kind & 0xFFFF;
    for (uint16_t t : kMadeTypes)
        if (t == type)
            return IM_RTN_TRUE;
    return IM_RTN_FALSE;
}

// Every object, nested ones included, is deselected: the walk runs over
// the document's flat list, through every list and what is nested in it.
void* CKvwFile::OnDeselectAll()
{
    IDbObject* end = DbSLEnd();
    for (IDbObject* o = DbFirstSL(); o && o != end; o = o->DbNext())
        o->DbSetSelected(false);
    return IM_RTN_NOTHING;
}

// Walks the whole document: from its first child to its own sub-list end,
// through every list and what is nested in it, in list order; erased
// objects are passed by. The first object fn takes is the answer.
template <typename Fn>
IMObject* CKvwFile::EachObject(Fn&& fn)
{
    IDbObject* end = DbSLEnd();
    for (IDbObject* o = DbFirstSL(); o && o != end; o = o->DbNext()) {
        if (!o->DbIsErased() && fn(o))
            return o;
    }
    return nullptr;
}

void* CKvwFile::OnFindSymDef(MSGP)
{
    MPARMPTR(IStr*, want);
    auto* list = static_cast<IDbObject*>(static_cast<IMObject*>(m_symDefs));
    if (!want || !list)
        return IM_RTN_NULL;
    // A definition undone is erased and no longer there.
    for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = o->DbNextMain()) {
        if (o->DbIsErased() || MsgU32(o->Msg(MSG_DbOType, nullptr)) != OBJKIND_SYMDEF)
            continue;
        IStr* name = SymbolName(o);
        if (name && EqualNoCase(name->StrText(), want->StrText()))
            return o;
    }
    return IM_RTN_NULL;
}

// The references hear of the definition while it still exists, then the
// list lets it go.
void* CKvwFile::OnDeleteSymDef(MSGP)
{
    auto* def = ObjOf(OnFindSymDef(MPPTR));
    if (!def)
        return IM_RTN_NOTHING;
    MSGS_DbSendAll gone{MSG_DocSymDefDeleted, def};
    CDbObject::Msg(MSG_DbSendAll, &gone);
    def->Release();
    return IM_RTN_NOTHING;
}

// Undo keeps an object that is not there at the current step erased, so
// the objects there now are the ones not erased.
void* CKvwFile::OnMarkUsed()
{
    auto* list = static_cast<IDbObject*>(static_cast<IMObject*>(m_symDefs));
    for (IDbObject* o = list ? list->DbFirstSL() : nullptr; o && o != list->DbSLEnd(); o = o->DbNextMain()) {
        if (!o->DbIsErased())
            o->DbSetUsedFlag(false);
    }
    EachObject([](IDbObject* o) {
        o->Msg(MSG_DocMarkUsed, nullptr);
        return false;
    });
    return IM_RTN_NOTHING;
}

// A copy of an object of this or another document, moved into this one:
// each drawing object of it takes this document, a new id and the entries
// of this document's tables that have the names of its old ones.
void* CKvwFile::OnAddCopy(MSGP)
{
    MPARMPTR(const MSGS_DocAddCopy*, m);
    if (!m || !m->entity)
        return IM_RTN_NULL;
    // The record names its parent as an entity; a list is one here too.
    IMObject* parent = m->parent ? m->parent : static_cast<IMObject*>(m_entities);
    // Every object of the copy takes an id of this drawing: a drawing that
    // has too few left takes none of it.
    if (!KvwRoomForIds(this, KvwTreeCount(m->entity)))
        return IM_RTN_NULL;
    MSGS_EntDuplicate dup{0, reinterpret_cast<IEntity*>(parent)};
    auto* copy = static_cast<IDbObject*>(ObjOf(m->entity->Msg(MSG_EntDuplicate, &dup)));
    if (!copy)
        return IM_RTN_NULL;
    IMObject* source = ObjOf(m->entity->Msg(MSG_EntGetDoc, nullptr));
    auto remap = [this, source](IDbObject* o) {
        if (o->Msg(MSG_EntIsEntity, nullptr) &&
            (MsgU32(o->Msg(MSG_DbOType, nullptr)) & OBJKIND_CLASSMASK) == OBJKIND_ENTITY)
            static_cast<CKvwEntity*>(static_cast<IMObject*>(o))->SetDocument(this);
        o->Msg(MSG_EntRemapToDoc, source);
    };
    remap(copy);
    if (IDbObject* end = copy->DbSLEnd())
        for (IDbObject* o = copy->DbFirstSL(); o && o != end; o = o->DbNext())
            remap(o);
    // A copy made into a given list stays there: a part placement collects
    // its copies in a group, an imported definition goes straight to the
    // definitions. Without one it goes to its place.
    IMObject* target = m->parent;
    if (!target)
        target = MsgU32(copy->Msg(MSG_DbOType, nullptr)) == OBJKIND_SYMDEF ? m_symDefs : ObjOf(OnGetCurSheet());
    if (!target)
        target = m_entities;
    if (target != m_entities && copy->Msg(MSG_DbParent, nullptr) != target)
        target->Msg(MSG_DbAppend, copy);
    return copy;
}

void* CKvwFile::OnFindTag(MSGP)
{
    MPARMPTR(const MSGS_DocFindTag*, m);
    if (!m)
        return IM_RTN_NULL;
    IMObject* callback = m->callback;
    MSGS_DbFindTag tag{m->name, m->value, nullptr};
    IMObject* first = EachObject([&tag, callback](IDbObject* o) {
        if (!o->Msg(MSG_DbFindTag, &tag))
            return false;
        if (!callback)
            return true;
        callback->Msg(MSG_DocFindTagItem, o);
        return false;
    });
    return callback ? IM_RTN_NULL : first;
}

void* CKvwFile::OnFindToolbar(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return IM_RTN_NULL;
    return EachObject([name](IDbObject* o) { return o->Msg(MSG_DbFindToolbar, const_cast<char16_t*>(name)) != nullptr; });
}
