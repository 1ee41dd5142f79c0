#include "plugin/CKvwDb.h"

#include <new>

#include "base/KvwText.h"
#include "document/CKvwFile.h"
#include "document/KvwDbLib.h"
#include "document/KvwExtensions.h"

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
constexpr uint32_t kSiblingFlags = 5;

// The menu sets of a view window's menu bar, and the bar's control id.
constexpr uint32_t kSiblingMenuSet = 2;
constexpr uint32_t kMenuSet = 5;
constexpr uint32_t kMenuBarId = 1;
constexpr uint32_t kCanvasId = 1;
// v8 drawings may bring their tools inside their window.
constexpr uint32_t kFirstV8Version = 40;
constexpr char16_t kToolsFile[] = u"kvdwg.ini";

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

// A window hands each child the whole client area, so the canvas is placed
// below the menu bar once a layout has given the bar its height. Its far
// edges are counted from the window's: an edge of -1 exactly would read as
// "the strip size from the near edge", so the edges are given a half pixel
// further, which the layout cuts back to -1.
constexpr float kFarEdge = -1.5f;

void PlaceBelow(IControl* canvas, IControl* bar, IWindow* window)
{
    window->WinLayout();
    const auto* strip = static_cast<const RECT*>(bar->Msg(MSG_CtlGetRect, nullptr));
    if (!strip)
        return;
    const CTRLLOC below{CTRLLOC_ARECT, 0, float(int64_t{strip->bottom} - strip->top + 1), kFarEdge, kFarEdge, 0};
    canvas->Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&below));
}

} // namespace

CKvwDb::CKvwDb(void* module) : CDbObject(pgp[hXPList], kKvwDbXPId)
{
    KvwDbLib& lib = KvwLib();
    lib.module = module;
    if (auto* xp = GPObj<IXPMgr>(hXPMgr))
        lib.slot = xp->XPSlot(kKvwDbXPId);
    KvwTextBase() = lib.slot < 0 ? 0 : static_cast<uint32_t>(lib.slot) << 16;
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
    case MSG_DocOpenViewWindow: return OnOpenViewWindow(MPPTR);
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

// A template that could not be read leaves no document behind: nothing was
// saved under the new name.
void* CKvwDb::OnNewFromTemplate(MSGP)
{
    return NewDocument(MSG_DocNewFromTemplate, MPPTR, true);
}

// A view window: the document manager's window, its menu bar, the tools of
// a v8 drawing when the session wants them inside, the canvas and the view.
// A window without a view is closed again and answers 0, so that no view
// is counted.
void* CKvwDb::OnOpenViewWindow(MSGP)
{
    MPARMPTR(const MSGS_DocOpenViewWindow*, m);
    CKvwFile* doc = m ? CKvwFile::From(m->document) : nullptr;
    IMObject* docs = pgp[hDocMgr];
    const KvwDocParts& parts = KvwLib().parts;
    if (!doc || !docs || !parts.makeView)
        return IM_RTN_NULL;
    const uint32_t version = KvwVersionOfPath(doc->DocGetName());
    MSGS_DMgrMakeDocWindow make{m->placement, doc};
    auto* window = static_cast<IWindow*>(docs->Msg(MSG_DMgrMakeDocWindow, &make));
    if (!window)
        return IM_RTN_NULL;
    auto* sys = GPObj<ISystem>(hSystem);
    const uint32_t menuSet = sys && sys->SysTestAppFlags(kSiblingFlags) ? kSiblingMenuSet : kMenuSet;
    IControl* bar = nullptr;
    if (m->options & DOVW_MENUBAR) {
        // The window's tree holds the bar; the reference handed out goes.
        bar = MakeMenuBar(window, kMenuBarId, menuSet);
        if (bar)
            bar->Release();
    }
    const SESSIONDATA* session = KvSession();
    if (IMObject* tools = pgp[hToolsMgr]; tools && version >= kFirstV8Version && session && session->insideToolbars) {
        pgp[hCurDoc] = doc;
        MSGS_ToolsLoadRsc load{kToolsFile, window};
        tools->Msg(MSG_ToolsLoadRsc, &load);
    }
    ICanvas* canvas = MakeCanvas(window, kCanvasId);
    IMObject* view = canvas ? parts.makeView(canvas, doc, m->object) : nullptr;
    if (!view) {
        window->Msg(MSG_WinClose, nullptr);
        return IM_RTN_NULL;
    }
    canvas->Msg(MSG_CtlSetDoc, doc);
    if (m->options & DOVW_PASSKIND)
        view->Msg(MSG_ViewSetPendingZoom, MsgParm(static_cast<uint32_t>(m->kind)));
    view->Msg(MSG_ViewSetOverlay, doc->Msg(MSG_GridGetCur, nullptr));
    // The window shows the drawing's name from the start.
    window->WinSetTitle(doc->DocGetName());
    // A rebuild paints the whole drawing, which for a large one is most of
    // the cost of opening it: the window is rebuilt once, when the canvas
    // has its place.
    if (bar)
        PlaceBelow(canvas, bar, window);
    window->Msg(MSG_WinRebuild, nullptr);
    return canvas;
}

void InitKvwDb()
{
    new (std::nothrow) CKvwDb(nullptr);
}
