// The drawing document's views: opening view windows and counting them,
// telling the system when the last one closes, redrawing everything or one
// changed object, the running command's cursor, and the "VIEW" lines of the
// document-set script.

#include <string_view>

#include "document/CKvwFile.h"
#include "document/KvwDbLib.h"
#include "document/KvwDocSend.h"
#include "document/KvwViewLine.h"

using kvwdoc::ObjOf;
using kvwdoc::Send;

namespace {

// A view kind that also leaves the window without a menu bar.
constexpr uintptr_t kNoMenuBarKind = 11;
// Kinds up to this one are standard view kinds; above it they are sheet ids.
constexpr int32_t kLastStdKind = 99;
// The view kind that fits a view to its one object.
constexpr uint32_t kFitObjectKind = 13;
// What the window manager is told when a view window is brought forward.
constexpr uint32_t kRaiseReason = 13;
constexpr uint32_t kHoverReason = 7;

IMObject* WindowOf(IMObject* view)
{
    return ObjOf(Send(ObjOf(Send(view, MSG_ViewGetCanvas)), MSG_CtlWindow));
}

// The line at the text's cursor, without its line break.
std::u16string_view LineAt(IStr* text)
{
    const char16_t* at = text->StrPosPtr();
    if (!at)
        return {};
    std::u16string_view rest(at);
    const size_t end = rest.find_first_of(u"\r\n");
    return end == std::u16string_view::npos ? rest : rest.substr(0, end);
}

} // namespace

std::vector<IMObject*> CKvwFile::Views()
{
    std::vector<IMObject*> views;
    if (!m_views)
        return views;
    auto* list = static_cast<IDbObject*>(static_cast<IMObject*>(m_views));
    for (IDbObject* v = list->DbFirstSL(); v && v != list->DbSLEnd(); v = v->DbNextMain())
        views.push_back(v);
    return views;
}

// The view that shows the sheet, found through the id of what it shows.
IMObject* CKvwFile::ViewShowing(IMObject* sheet)
{
    for (IMObject* view : Views()) {
        const uint32_t id = MsgU32(view->Msg(MSG_ViewGetSheet, nullptr));
        if (id && Msg(MSG_IndexGet, MsgParm(id)) == sheet)
            return view;
    }
    return nullptr;
}

void CKvwFile::ShowView(WINPLACE* placement, uintptr_t kind, IMObject* sheet)
{
    MSGS_DocShowView show{placement, kind, sheet};
    OnShowView(&show);
}

// A sheet that a view already shows brings that view's window forward, to
// where the mouse was pressed; anything else opens a new view window.
void* CKvwFile::OnShowView(MSGP)
{
    MPARMPTR(const MSGS_DocShowView*, m);
    if (!m)
        return IM_RTN_NOTHING;
    IMObject* window = m->sheet ? WindowOf(ViewShowing(m->sheet)) : nullptr;
    if (window) {
        IMObject* wm = pgp[hWinMgr];
        const auto* press = static_cast<const MOUSEPKT*>(Send(wm, MSG_WinMgrGetDownMousePkt));
        if (press) {
            if (!MsgBool(window->Msg(MSG_WinIsMaximized, nullptr))) {
                int32_t rect[4] = {};
                window->Msg(MSG_WinGetRect, rect);
                int32_t to[2] = {static_cast<int32_t>(press->sx - (int64_t{rect[2]} + 1) / 2),
                                 static_cast<int32_t>(press->sy - (int64_t{rect[3]} + 1) / 2)};
                window->Msg(MSG_WinMove, to);
            }
            MSGS_WinMgrRaise raise{static_cast<IWindow*>(window), kRaiseReason};
            Send(wm, MSG_WinMgrRaiseWindow, &raise);
            Send(wm, MSG_WinMgrUpdateAll);
        }
        MSGS_WinMgrHover hover{static_cast<IWindow*>(window), kHoverReason};
        Send(wm, MSG_WinMgrHoverWindow, &hover);
        return IM_RTN_NOTHING;
    }
    const uint32_t options = m->kind == kNoMenuBarKind ? uint32_t{DOVW_PASSKIND} : uint32_t{DOVW_PASSKIND | DOVW_MENUBAR};
    MSGS_DocOpenViewWindow open{m->placement, options, this, m->kind, m->sheet};
    if (Send(KvwLib().db, MSG_DocOpenViewWindow, &open))
        ++m_viewCount;
    return IM_RTN_NOTHING;
}

// A window at the mouse that shows one object, fitted to it; it is not
// counted among the document's views.
void* CKvwFile::OnNewView(MSGP)
{
    MPARMPTR(const MSGS_DocNewView*, m);
    const KvwDocParts& parts = KvwLib().parts;
    if (!m || !m->object || !parts.makeView)
        return IM_RTN_NULL;
    MSGS_DMgrMakeWindowAtMouse at{this, m->width, m->height};
    auto* window = static_cast<IWindow*>(Send(pgp[hDocMgr], MSG_DMgrMakeWindowAtMouse, &at));
    if (!window)
        return IM_RTN_NULL;
    ICanvas* canvas = MakeCanvas(window, 1);
    if (canvas)
        canvas->Msg(MSG_CtlSetDoc, this);
    CKvwFile* owner = From(ObjOf(m->object->Msg(MSG_EntGetDoc, nullptr)));
    IMObject* view = canvas ? parts.makeView(canvas, owner ? owner : this, m->object) : nullptr;
    if (!view) {
        window->Msg(MSG_WinClose, nullptr);
        return IM_RTN_NULL;
    }
    view->Msg(MSG_ViewSetClearMode, m->object);
    Send(ObjOf(view->Msg(MSG_ViewGetGDraw, nullptr)), MSG_ViewSetClearMode, m->object);
    view->Msg(MSG_ViewSetPendingZoom, MsgParm(kFitObjectKind));
    window->Msg(MSG_WinRebuild, nullptr);
    if (m->view)
        *m->view = view;
    return window;
}

// The last view closing lets go of the document everywhere, once.
void* CKvwFile::OnViewClosed()
{
    if (m_viewCount == 0)
        return IM_RTN_NOTHING;
    if (--m_viewCount > 0)
        return IM_RTN_NOTHING;
    MSGS_DbSendAll all{MSG_CmdDocClosed, this};
    Send(pgp[hCmdList], MSG_DbSendAll, &all);
    Send(pgp[hDocMgr], MSG_DMgrDocClosed, this);
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnRedraw()
{
    for (IMObject* view : Views())
        view->Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnRefreshViews()
{
    for (IMObject* view : Views())
        view->Msg(MSG_DocRefreshViews, nullptr);
    return IM_RTN_NOTHING;
}

// Draws a new or changed object in the views that show it: a view of a sheet
// only what lies on that sheet, and an object held by a drawing parent only
// in that parent's view. An object whose change needs more redraws
// everything.
void* CKvwFile::OnDrawEnt(MSGP)
{
    MPARMPTR(const MSGS_DocDrawEnt*, m);
    if (!m || !m->entity)
        return IM_RTN_NOTHING;
    IMObject* draws = m->entity;
    m->entity->Msg(MSG_EntChgDraws, &draws);
    if (!draws) {
        OnRedraw();
        return IM_RTN_NOTHING;
    }
    uint32_t holder = 0;
    IMObject* parent = ObjOf(draws->Msg(MSG_DbParent, nullptr));
    if (parent && parent->Msg(MSG_EntIsClosedContainer, nullptr))
        holder = MsgU32(parent->Msg(MSG_DbId, nullptr));
    for (IMObject* view : Views()) {
        const uint32_t shownId = MsgU32(view->Msg(MSG_ViewGetSheet, nullptr));
        IMObject* shown = shownId ? ObjOf(Msg(MSG_IndexGet, MsgParm(shownId))) : nullptr;
        if (holder && holder != shownId)
            continue;
        if (shown && shown != draws && !MsgBool(draws->Msg(MSG_DbIsChildOf, shown)))
            continue;
        MSGS_DocDrawEnt one{draws, 0};
        view->Msg(MSG_DocDrawEnt, &one);
    }
    if (m->mode)
        Send(pgp[hWinMgr], MSG_WinMgrUpdateAll);
    return IM_RTN_NOTHING;
}

// The running command's cursor goes into the views of the sheet under the
// mouse, or into the model views.
void* CKvwFile::OnDrawCursor(MSGP)
{
    MPARMPTR(const MSGS_DocDrawCursor*, m);
    if (!m || !m->command)
        return IM_RTN_NOTHING;
    if (pgp[hCsrCanvas]) {
        OnEraseCursor(MsgParm(1));
        return IM_RTN_NOTHING;
    }
    uint32_t sheetId = 0;
    if (IMObject* sheet = pgp[hCsrSheet]) {
        sheetId = MsgU32(sheet->Msg(MSG_DbId, nullptr));
    } else {
        auto* work = ObjOf(m->command->Msg(MSG_CmdGetWorkEnt, nullptr));
        IMObject* parent = work ? ObjOf(work->Msg(MSG_DbParent, nullptr)) : nullptr;
        if (parent && parent->Msg(MSG_EntHoldsCursor, nullptr))
            return IM_RTN_NOTHING;
    }
    MSGS_DocDrawCursor draw = *m;
    for (IMObject* view : Views()) {
        if (MsgU32(view->Msg(MSG_ViewGetSheet, nullptr)) == sheetId)
            view->Msg(MSG_DocDrawCursor, &draw);
    }
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnEraseCursor(MSGP)
{
    const bool refresh = MsgBool(MPPTR);
    Send(pgp[hToolsMgr], MSG_DocEraseCursor, MsgParm(refresh ? 1 : 0));
    const std::vector<IMObject*> views = Views();
    if (views.empty())
        return IM_RTN_NOTHING;
    if (IMObject* canvas = pgp[hCsrCanvas]) {
        canvas->Msg(MSG_DocEraseCursor, MsgParm(1));
        return IM_RTN_NOTHING;
    }
    for (IMObject* view : views)
        view->Msg(MSG_DocEraseCursor, MsgParm(refresh ? 1 : 0));
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnEnumViews(MSGP)
{
    MPARMPTR(IMObject*, callback);
    if (!callback)
        return IM_RTN_NOTHING;
    for (IMObject* view : Views()) {
        MSGS_DocEnumViewsItem item{view, ObjOf(view->Msg(MSG_ViewGetGDraw, nullptr))};
        callback->Msg(MSG_DocEnumViewsItem, &item);
    }
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnForEachView(MSGP)
{
    const uint32_t id = MsgU32(MPPTR);
    for (IMObject* view : Views())
        view->Msg(id, MsgParm(id));
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnSaveViews(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_FALSE;
    for (IMObject* view : Views())
        view->Msg(MSG_DocSaveViews, text);
    return IM_RTN_TRUE;
}

// Reopens the views of the "VIEW" lines at the text's cursor. A sheet that
// no longer exists opens nothing; a malformed line ends the reading with 0,
// and the views of the lines before it stay.
void* CKvwFile::OnRestoreView(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_FALSE;
    for (;;) {
        KvwViewLine line;
        switch (ReadViewLine(LineAt(text), &line)) {
        case KvwViewLineRead::kNotView: return IM_RTN_TRUE;
        case KvwViewLineRead::kBad: return IM_RTN_FALSE;
        case KvwViewLineRead::kRead: break;
        }
        const uint32_t before = text->StrGetPos();
        text->StrNextLine();
        WINPLACE place{0, line.x, line.y, line.width, line.height, line.flags};
        const auto kind = static_cast<uintptr_t>(static_cast<intptr_t>(line.kind));
        if (line.kind <= kLastStdKind || Msg(MSG_IndexGet, MsgParm(static_cast<uint32_t>(line.kind))))
            ShowView(&place, kind, nullptr);
        // A text that cannot move on has nothing further to read.
        if (text->StrGetPos() == before)
            return IM_RTN_TRUE;
    }
}
