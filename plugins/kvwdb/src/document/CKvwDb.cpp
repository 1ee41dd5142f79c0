#include "document/CKvwDb.h"

#include <new>

#include "document/CKvwFile.h"
#include "document/KvwDbLib.h"

namespace {

struct DocTypeRow {
    const char16_t* extension;
    const char16_t* description;
    uint32_t flags;
};

// This program's types, in registration order: v7, v8, then v6.
constexpr DocTypeRow kTypes[] = {
    {u".kv7", u"Korvane v7 drawings (.kv7)", 0},
    {u".kt7", u"Korvane v7 templates (.kt7)", 0},
    {u".kg7", u"Korvane v7 gallerys (.kg7)", 0},
    {u".ks7", u"Korvane v7 catalogs (.ks7)", 0},
    {u".kvdwg", u"Korvane v8 drawings (.kvdwg)", DTF_NEWOK},
    {u".kvtpl", u"Korvane v8 templates (.kvtpl)", DTF_NEWOK},
    {u".kvlib", u"Korvane v8 libraries (.kvlib)", DTF_NEWOK},
    {u".kvcat", u"Korvane v8 catalogs (.kvcat)", DTF_NEWOK},
    {u".kvw", u"Korvane v6 drawings (.kvw)", 0},
    {u".kvt", u"Korvane v6 templates (.kvt)", 0},
    {u".ksc", u"Korvane v6 catalogs (.ksc)", 0},
};

// The sibling product's types, in registration order.
constexpr DocTypeRow kSiblingTypes[] = {
    {u".kv7", u"Korvane v7 drawings (.kv7)", 0},
    {u".kvw", u"Korvane v6 drawings (.kvw)", 0},
    {u".kvdwg", u"Marblenote drawings (.kvdwg)", DTF_NEWOK},
    {u".kvtpl", u"Marblenote templates (.kvtpl)", DTF_NEWOK},
    {u".kvlib", u"Marblenote libraries (.kvlib)", DTF_NEWOK},
    {u".kvcat", u"Marblenote catalogs (.kvcat)", DTF_NEWOK},
};

constexpr char16_t kCategory[] = u"drawings";
constexpr char16_t kApplication[] = u"Korvane";

// The identity flags that mark the sibling product.
constexpr uint32_t kSiblingFlagA = 1;
constexpr uint32_t kSiblingFlagB = 4;

template <size_t N>
void Register(IMObject* handler, IMObject* docs, const DocTypeRow (&rows)[N])
{
    for (const DocTypeRow& row : rows) {
        MSGS_DMgrRegisterDocType t{handler, row.extension, kCategory, kApplication, row.description, row.flags};
        docs->Msg(MSG_DMgrRegisterDocType, &t);
    }
}

// A new document that has been sent its first message; its one reference
// goes to the caller, or is released when the document refused.
IMObject* NewDocument(uint32_t msg, void* parm, bool dropOnZero)
{
    auto* doc = new (std::nothrow) CKvwFile();
    if (!doc)
        return nullptr;
    void* answer = doc->Msg(msg, parm);
    if (dropOnZero && !answer) {
        doc->Release();
        return nullptr;
    }
    return doc;
}

} // namespace

CKvwDb::CKvwDb(void* module) : CDbObject(pgp[hXPList], kKvwDbXPId)
{
    KvwDbLib& lib = KvwLib();
    lib.module = module;
    if (auto* xp = GPObj<IXPMgr>(hXPMgr))
        lib.slot = xp->XPSlot(kKvwDbXPId);
    lib.textBase = lib.slot < 0 ? 0 : static_cast<uint32_t>(lib.slot) << 16;
    lib.db = this;
    RegisterTypes();
}

void* CKvwDb::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(kKvwDbObjType);
    case MSG_DMgrTypeNew: return OnTypeNew(MPPTR);
    case MSG_DMgrMakeHiddenDoc: return OnMakeHiddenDoc(MPPTR);
    case MSG_DMgrTypeOpen: return OnTypeOpen(MPPTR);
    case MSG_DMgrLoadDataDoc: return OnLoadDataDoc(MPPTR);
    case MSG_DocIsDoc: return IM_RTN_TRUE;
    case MSG_DocGetDb: return this;
    case MSG_DocNewFromTemplate: return OnNewFromTemplate(MPPTR);
    case MSG_DocOpenViewWindow: return OnOpenViewWindow();
    }
    if ((MSGID & 0xFF00) == 0x100)
        return MSGFWDBASE(CDbObject, MSGID);
    return IM_RTN_IGNORED;
}

bool CKvwDb::IsSiblingVariant()
{
    auto* sys = GPObj<ISystem>(hSystem);
    return sys && (sys->SysTestAppFlags(kSiblingFlagA) || sys->SysTestAppFlags(kSiblingFlagB));
}

void CKvwDb::RegisterTypes()
{
    IMObject* docs = pgp[hDocMgr];
    if (!docs)
        return;
    if (IsSiblingVariant())
        Register(this, docs, kSiblingTypes);
    else
        Register(this, docs, kTypes);
}

void* CKvwDb::OnTypeNew(MSGP)
{
    return NewDocument(MSG_DocInitNew, MPPTR, false);
}

void* CKvwDb::OnMakeHiddenDoc(MSGP)
{
    return NewDocument(MSG_DocInitNewHidden, MPPTR, false);
}

// A file that cannot be read leaves no document behind.
void* CKvwDb::OnTypeOpen(MSGP)
{
    return NewDocument(MSG_DocOpen, MPPTR, true);
}

void* CKvwDb::OnLoadDataDoc(MSGP)
{
    return NewDocument(MSG_DocLoad, MPPTR, true);
}

// The document is kept even when its template could not be read: it then
// holds what the reader left, under its new name.
void* CKvwDb::OnNewFromTemplate(MSGP)
{
    return NewDocument(MSG_DocNewFromTemplate, MPPTR, false);
}

// The view window (canvas, menu bar and view) comes with the drawing views;
// until then no window is opened and no view is counted.
void* CKvwDb::OnOpenViewWindow()
{
    return IM_RTN_NULL;
}

void InitKvwDb()
{
    new (std::nothrow) CKvwDb(nullptr);
}
