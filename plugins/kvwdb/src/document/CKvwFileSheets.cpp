// The drawing document's sheets and the searches over its objects: the
// current, new, named and common sheets, the "%CurSheet%" substitution, and
// the kinds of object the document makes.

#include <iterator>
#include <string>
#include <string_view>

#include "document/CKvwFile.h"
#include "document/KvwDocSend.h"

using kvwdoc::ObjOf;
using kvwdoc::SameNoCase;

namespace {

// Record type 36: a sheet.
constexpr uint32_t kSheetKind = 0x60024;
constexpr char16_t kNameField[] = u"name";
constexpr char16_t kFlagsField[] = u"flags";
constexpr uint32_t kFlagsFieldType = 16;
constexpr std::u16string_view kCurSheetMark = u"%CurSheet%";
constexpr char16_t kNoSheetName[] = u"Common";

// The record types of the objects the document makes, as kinds.
constexpr uint32_t kEntKindBase = 0x60000;
constexpr uint16_t kMadeTypes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 21,  22,  24,
                                   26, 27, 28, 29, 30, 31, 32, 36, 41, 42, 45, 50, 58, 60, 61, 70,  71,  72,
                                   73, 75, 80, 220, 224, 225, 226, 227};

// A sheet's name, through its "name" field.
IStr* SheetName(IMObject* sheet)
{
    auto* md = GPObj<IMetadata>(hMetadata);
    IStr* name = nullptr;
    if (!md || !md->MDMObjGetData(sheet, kNameField, &name, MDT_STR))
        return nullptr;
    return name;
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
    MSGS_DocMakeEnt make{kSheetKind, m_entities};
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
        return name && SameNoCase(name->StrText(), want);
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
    if ((kind & ~0xFFFFu) != kEntKindBase)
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
