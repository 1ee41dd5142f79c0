#include "views/CKvwView.h"

#include <charconv>
#include <chrono>
#include <cstdint>

#include <panekit.h>

#include "base/PlacementBudget.h"

namespace {

// The colour the running command's cursor is drawn in.
constexpr uint32_t kCursorColor = 0x21;
// The window level of a view that shows one sheet.
constexpr int32_t kSheetWindowLevel = 5;
// A zoom kind above this is an object id: show the object, then fit it.
constexpr uint32_t kLastZoomKind = 99;
constexpr int32_t kZoomFit = 1;
// The session line writes a whole-drawing view's id 0 as this.
constexpr int32_t kWholeDrawingLineId = 9;
// The metadata manager's read-only flag.
constexpr uint32_t kMdfReadOnly = 1;

// The window's placement as it answers MSG_WinRememberRect.
const WINREMEMBERRECT* Placement(IMObject* window)
{
    return static_cast<const WINREMEMBERRECT*>(MsgTo(window, MSG_WinRememberRect));
}

// A redraw that runs long shows what it has drawn so far: the window is
// not left without a picture until the last object is drawn. The first
// look comes soon after the background, later ones at a calmer pace; the
// clock is read once every so many objects, so a short redraw never shows
// a part of itself and pays nothing for it. The window holds its updates
// back while it paints, so the device's image is presented directly.
class ShowSoFar {
public:
    explicit ShowSoFar(IMObject* device) : m_device(device), m_next(Clock::now() + kFirstLook) {}
    void ObjectDrawn()
    {
        if (++m_count % kObjectsPerLook != 0 || Clock::now() < m_next)
            return;
        MsgTo(static_cast<IMObject*>(MsgTo(m_device, MSG_DrawGetImage)), MSG_ImgPresent);
        m_next = Clock::now() + kLaterLooks;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kFirstLook{100};
    static constexpr std::chrono::milliseconds kLaterLooks{500};
    static constexpr uint32_t kObjectsPerLook = 1024;
    IMObject* m_device;
    Clock::time_point m_next;
    uint32_t m_count = 0;
};

void AppendInt(IStr* s, int64_t v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = 0;
    s->StrAppendA(buf);
}

} // namespace

CKvwView* MakeKvwView(ICanvas* canvas, IMObject* object, IMObject* doc)
{
    return new (std::nothrow) CKvwView(canvas, object, doc);
}

CKvwView::CKvwView(ICanvas* canvas, IMObject* object, IMObject* doc)
    : CDbObject(static_cast<IMObject*>(MsgTo(doc, MSG_DocGetViewList)), kKvwViewNodeId), m_canvas(canvas), m_doc(doc)
{
    MsgTo(m_canvas, MSG_CtlSetDoc, m_doc);
    m_root = object;
    if (object)
        m_singleId = MsgU32(object->Msg(MSG_EntGetId, nullptr));
    else
        m_root = static_cast<IMObject*>(MsgTo(m_doc, MSG_DocGetEntList));
    m_view.center[0] = 2.5;
    m_view.center[1] = 2.5;
    m_view.width = 10.625;
    m_view.height = 8.5;
    m_view.fwdVector[2] = -1.0;
    m_view.upVector[1] = 1.0;
    m_view.fov = kGViewDefaultFov;
    m_view.valid = 1;
    m_engine = MakeGDraw(m_canvas);
    MsgTo(m_canvas, MSG_CanvasSetView, static_cast<IMObject*>(this));
    MsgTo(m_engine, MSG_ViewSetSheet, MsgParm(m_singleId));
}

CKvwView::~CKvwView()
{
    if (m_singleId)
        MsgTo(pgp[hCurCmd], MSG_EntViewClosing, SingleObject());
    MsgTo(m_canvas, MSG_DocViewClosed);
    if (pgp[hCsrView] == static_cast<IMObject*>(this))
        pgp[hCsrView] = nullptr;
    if (m_clearMode) {
        IMObject* object = SingleObject();
        if (object && pgp[hToolsMgr])
            pgp[hToolsMgr]->Msg(MSG_ToolsRemove, object);
    } else {
        MsgTo(m_doc, MSG_DocViewClosed);
    }
    if (m_overlay)
        m_overlay->Release();
    if (m_engine)
        m_engine->Release();
}

void* CKvwView::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_VIEW);
    case MSG_EntGetDoc: return m_doc;
    case MSG_EntDataChanged: return OnDataChanged();
    case MSG_EntTypeName: return const_cast<char16_t*>(u"View");
    case MSG_MDMEnumObjData: return OnEnumObjData(MPPTR);
    case MSG_CtlDraw: MsgTo(m_canvas, MSG_CtlDraw); return IM_RTN_NOTHING;
    case MSG_CanvasDeviceChanged: return OnDeviceChanged(MPPTR);
    case MSG_DocGetEntList: return OnGetEntList();
    case MSG_DocRefreshViews: MsgTo(m_engine, MSG_GPRefresh); return IM_RTN_NOTHING;
    case MSG_DocDrawEnt: return OnDrawEnt(MPPTR);
    case MSG_DocDrawCursor: return OnDrawCursor(MPPTR);
    case MSG_DocEraseCursor: return OnEraseCursor(MPPTR);
    case MSG_DocSaveViews: return OnSaveViews(MPPTR);
    case MSG_ViewRedraw: return OnRedraw(MPPTR);
    case MSG_ViewGetGDraw: return m_engine;
    case MSG_ViewGetRecord: return &m_view;
    case MSG_ViewGetCanvas: return m_canvas;
    case MSG_ViewClose: return OnClose();
    case MSG_ViewGetExtents: return OnGetExtents(MPPTR);
    case MSG_ViewSetPerspective: return OnSetPerspective(MPPTR);
    case MSG_ViewSetRendered: return OnSetRendered(MPPTR);
    case MSG_ViewSetPendingZoom: m_pendingZoom = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_ViewSetWireframe: return OnSetWireframe(MPPTR);
    case MSG_ViewSetOverlay: return OnSetOverlay(MPPTR);
    case MSG_ViewGetOverlay: return m_overlay;
    case MSG_ViewGetDoc: return m_doc;
    case MSG_ViewSetSheet: return OnSetSheet(MPPTR);
    case MSG_ViewGetSheet: return MRTNVAL(m_singleId);
    case MSG_ViewSetClearMode: m_clearMode = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_ViewGetClearMode: return MRTNVAL(m_clearMode);
    case MSG_ViewDrawTo: return OnDrawTo(MPPTR);
    case MSG_ViewSetRecord: return OnSetRecord(MPPTR);
    case MSG_ViewZoom: return OnZoom(MPPTR);
    }
    return IM_RTN_NULL;
}

// ---------------------------------------------------------------------------
// The engine and what the view shows.

void CKvwView::BindEngine()
{
    if (!m_engine)
        return;
    m_engine->GPSetDevice(m_device, m_rect, 0, 0);
    m_engine->GPSetView(&m_view);
}

void CKvwView::UseDocColors()
{
    MsgTo(pgp[hPaletteMgr], MSG_PalSetColorTable, m_doc);
}

IMObject* CKvwView::SingleObject()
{
    return static_cast<IMObject*>(MsgTo(m_doc, MSG_IndexGet, MsgParm(m_singleId)));
}

// The tree's enumerator steps into visible sheets and passes over hidden
// ones, so this reaches the objects of every visible sheet and the loose
// objects of the root, in drawing order.
template <typename Fn>
void CKvwView::ForEachShown(bool skipTemp, Fn&& fn)
{
    if (!m_root)
        return;
    ObjRef<IMObject> e(static_cast<IMObject*>(m_root->Msg(MSG_DbGetEnum, nullptr)));
    if (!e)
        return;
    while (auto* child = static_cast<IMObject*>(e->Msg(MSG_DbEnumNext, nullptr))) {
        if (skipTemp && MsgBool(child->Msg(MSG_DbIsTemp, nullptr)))
            continue;
        if (MsgBool(child->Msg(MSG_EntIsPickable, nullptr)))
            fn(child);
    }
}

void* CKvwView::OnGetEntList()
{
    return m_singleId ? SingleObject() : m_root;
}

void* CKvwView::OnDeviceChanged(MSGP)
{
    MPARMPTR(const MSGS_CanvasDeviceChanged*, m);
    if (!m)
        return IM_RTN_NOTHING;
    if (m->draw != m_device)
        m_recording = 0;   // the record belongs to the renderer before
    m_device = m->draw;
    if (m->rect) {
        m_rect[0] = m->rect->left;
        m_rect[1] = m->rect->top;
        m_rect[2] = m->rect->right;
        m_rect[3] = m->rect->bottom;
    }
    BindEngine();
    return IM_RTN_NOTHING;
}

void* CKvwView::OnDataChanged()
{
    MsgTo(m_engine, MSG_GPSetView, &m_view);
    MsgTo(m_canvas, MSG_CtlDraw);
    return IM_RTN_NOTHING;
}

void* CKvwView::OnEnumObjData(MSGP)
{
    MPARMPTR(const MSGS_MDMEnumObjData*, m);
    if (!m || !m->metadata)
        return IM_RTN_NOTHING;
    auto item = [m](const char16_t* key, void* data, uint32_t type, uint32_t flags) {
        MSGS_MDMDataItem d{m->parm, key, data, type, nullptr, nullptr, nullptr, flags};
        m->metadata->Msg(MSG_MDMDataItem, &d);
    };
    item(u"SingleObjId", &m_singleId, MDT_ID, kMdfReadOnly);
    item(u"GView", &m_view, MDT_VIEW, 0);
    item(u"CRect", m_rect, MDT_IRECT, kMdfReadOnly);
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Drawing.

void* CKvwView::OnRedraw(MSGP)
{
    const bool full = MPPTR != nullptr;
    if (m_pendingZoom) {
        MSGS_ViewZoom z{static_cast<int32_t>(m_pendingZoom), 0, 0};
        Msg(MSG_ViewZoom, &z);
    }
    m_pendingZoom = 0;
    if (!m_engine)
        return IM_RTN_NOTHING;
    // A later cursor is drawn over this image, not over the saved one.
    m_cursorSaved = 0;
    RecordCursor(false);
    m_engine->GPSetView(&m_view);
    // Every symbol and fill of the redraw places from one budget.
    CPlacementPass pass(m_doc);
    m_engine->Msg(MSG_CtlBeginDraw, nullptr);
    UseDocColors();
    if (m_clearMode == 0) {
        MSGS_GPFillBackground bg{m_doc, MsgU32(MsgTo(m_doc, MSG_DocGetBkColor)),
                                 MsgU32(MsgTo(m_doc, MSG_EntGetBackFill))};
        m_engine->Msg(MSG_GPFillBackground, &bg);
    } else {
        MsgTo(m_device, MSG_DrawErase);
    }
    if (m_singleId) {
        IMObject* object = SingleObject();
        if (!object) {
            // The drawing bracket is closed before the window goes, so the
            // canvas is never left inside a drawing.
            m_engine->Msg(MSG_CtlEndDraw, nullptr);
            MsgTo(static_cast<IMObject*>(MsgTo(m_canvas, MSG_CtlWindow)), MSG_WinClose);
            return IM_RTN_NOTHING;
        }
        if (!MsgBool(object->Msg(MSG_DbIsErased, nullptr)))
            object->Msg(MSG_EntDraw, m_engine);
        if (full)
            m_engine->Msg(MSG_GPRefresh, nullptr);
        m_engine->Msg(MSG_CtlEndDraw, nullptr);
        return IM_RTN_NOTHING;
    }
    ShowSoFar soFar(m_device);
    ForEachShown(true, [&](IMObject* child) {
        child->Msg(MSG_EntDraw, m_engine);
        soFar.ObjectDrawn();
    });
    m_engine->Msg(MSG_CtlEndDraw, nullptr);
    m_engine->Msg(MSG_GPSetLineStyle, nullptr);
    m_engine->GPSetLineWeight(0);
    if (m_overlay) {
        MSGS_GridDraw g{m_engine, 0};
        m_overlay->Msg(MSG_GridDraw, &g);
    }
    if (full || m_view.rendered)
        m_engine->Msg(MSG_GPRefresh, nullptr);
    return IM_RTN_NOTHING;
}

void* CKvwView::OnDrawEnt(MSGP)
{
    MPARMPTR(const MSGS_DocDrawEnt*, m);
    if (!m || !m->entity || !m_device || !m_engine)
        return IM_RTN_NOTHING;
    CPlacementPass pass(m_doc);
    m_engine->Msg(MSG_CtlBeginDraw, nullptr);
    m->entity->Msg(MSG_EntDraw, m_engine);
    m_engine->Msg(MSG_CtlEndDraw, nullptr);
    if (m->mode & 0xFF)
        m_engine->Msg(MSG_GPRefresh, nullptr);
    return IM_RTN_NOTHING;
}

void* CKvwView::OnDrawTo(MSGP)
{
    MPARMPTR(IMObject*, target);
    if (!target || !m_engine)
        return IM_RTN_NOTHING;
    CPlacementPass pass(m_doc);
    m_engine->Msg(MSG_CtlBeginDraw, nullptr);
    UseDocColors();
    target->Msg(MSG_GPClear, MsgParm(MsgU32(MsgTo(m_doc, MSG_DocGetBkColor))));
    if (m_overlay) {
        MSGS_GridDraw g{static_cast<IGeoProc*>(target), 0};
        m_overlay->Msg(MSG_GridDraw, &g);
    }
    ForEachShown(true, [target](IMObject* child) { child->Msg(MSG_EntDraw, target); });
    m_engine->Msg(MSG_CtlEndDraw, nullptr);
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// The running command's cursor: drawn over a saved copy of the finished
// image, which is put back before every new cursor, so a cursor move costs
// no redraw. While the cursor is up the renderer records what it writes, and
// putting the image back copies only those pixels: a move costs what the
// cursor draws, not a copy of the whole image.

void CKvwView::RecordCursor(bool on)
{
    if (uint8_t(on) == m_recording || !m_device)
        return;
    m_device->Msg(MSG_DrawRecordWrites, MsgParmBool(on));
    m_recording = on ? 1 : 0;
}

void* CKvwView::OnDrawCursor(MSGP)
{
    MPARMPTR(const MSGS_DocDrawCursor*, m);
    if (!m_engine)
        return IM_RTN_NOTHING;
    m_engine->Msg(MSG_CtlBeginDraw, nullptr);
    UseDocColors();
    IMObject* command = m ? m->command : nullptr;
    MSGS_CmdDrawCsr csr{this, m_engine, m ? m->point : nullptr};
    if (m_view.rendered) {
        Msg(MSG_ViewRedraw, nullptr);
        m_engine->GPSetLineColor(kCursorColor);
        MsgTo(command, MSG_CmdDrawCsr, &csr);
        m_engine->Msg(MSG_GPRefresh, nullptr);
        m_engine->Msg(MSG_CtlEndDraw, nullptr);
        return IM_RTN_NOTHING;
    }
    if (!m_cursorSaved) {
        RecordCursor(true);
        m_engine->Msg(MSG_DrawSaveBits, nullptr);
        m_cursorSaved = 1;
    } else {
        m_engine->Msg(MSG_DrawRestoreBits, nullptr);
    }
    m_engine->GPSetLineColor(kCursorColor);
    m_engine->Msg(MSG_GPSetLineStyle, nullptr);
    m_engine->GPSetLineWeight(0);
    m_engine->Msg(MSG_GPSetEntity, nullptr);
    m_engine->Msg(MSG_GPSetDoc, m_doc);
    MsgTo(command, MSG_CmdDrawCsr, &csr);
    m_engine->Msg(MSG_CtlEndDraw, nullptr);
    m_engine->Msg(MSG_GPRefresh, nullptr);
    return IM_RTN_NOTHING;
}

void* CKvwView::OnEraseCursor(MSGP)
{
    if (m_view.rendered) {
        Msg(MSG_ViewRedraw, MsgParm(1));
        return IM_RTN_NOTHING;
    }
    if (!m_cursorSaved || !m_engine)
        return IM_RTN_NOTHING;
    m_engine->Msg(MSG_DrawRestoreBits, nullptr);
    RecordCursor(false);
    if (MPPTR)
        m_engine->Msg(MSG_GPRefresh, nullptr);
    m_cursorSaved = 0;
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Extents and zoom.

bool CKvwView::Extents(GEXT3REC* out)
{
    ObjRef<IGeoProc> proc(MakeGExtents());
    if (!proc)
        return false;
    CPlacementPass pass(m_doc);
    if (m_singleId) {
        proc->Msg(MSG_ViewSetSheet, MsgParm(m_singleId));
        MSGS_IndexSend send{m_singleId, MSG_EntDraw, proc.Get()};
        MsgTo(m_doc, MSG_IndexSend, &send);
    } else {
        IGeoProc* gp = proc.Get();
        ForEachShown(false, [gp](IMObject* child) {
            if (auto* box = static_cast<const GEXT3REC*>(child->Msg(MSG_EntGetExtents, nullptr))) {
                GPOINT3D lo = box->lo;
                GPOINT3D hi = box->hi;
                gp->Msg(MSG_GPPoint3, &lo);
                gp->Msg(MSG_GPPoint3, &hi);
            } else {
                child->Msg(MSG_EntDraw, gp);
            }
        });
    }
    const auto* rec = static_cast<const GEXT3REC*>(proc->Msg(MSG_GPGetExtents, nullptr));
    if (!rec)
        return false;
    *out = *rec;
    return rec->valid != 0;
}

// Callers hand a box of two corners: only the corners are written into it.
void* CKvwView::OnGetExtents(MSGP)
{
    MPARMPTR(GEXT3*, out);
    GEXT3REC rec{};
    const bool valid = Extents(&rec);
    if (out) {
        out->lo = rec.lo;
        out->hi = rec.hi;
    }
    return MRTNVAL(valid ? 1 : 0);
}

void* CKvwView::OnZoom(MSGP)
{
    MPARMPTR(const MSGS_ViewZoom*, m);
    if (!m)
        return IM_RTN_NOTHING;
    Msg(MSG_ViewSetRendered, MsgParm(m->b));
    int32_t kind = m->kind;
    if (static_cast<uint32_t>(kind) > kLastZoomKind) {
        Msg(MSG_ViewSetSheet, MsgParm(static_cast<uint32_t>(kind)));
        kind = kZoomFit;
    }
    GEXT3REC rec{};
    if (!Extents(&rec) || !m_engine)
        return IM_RTN_NOTHING;
    GEXT3 box{rec.lo, rec.hi};
    MSGS_GPStdView v{kind, &box, m->a};
    m_engine->Msg(MSG_GPStdView, &v);
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// The view record and its switches.

void* CKvwView::OnSetPerspective(MSGP)
{
    m_view.perspective = MPPTR ? 1 : 0;
    MsgTo(m_engine, MSG_GPSetView, &m_view);
    return IM_RTN_NOTHING;
}

void* CKvwView::OnSetWireframe(MSGP)
{
    m_view.wireframe = MPPTR ? 1 : 0;
    MsgTo(m_engine, MSG_GPSetView, &m_view);
    return IM_RTN_NOTHING;
}

// The engine writes pans and fits back into the record it was given; it is
// given the view's own copy, which lives as long as the engine does.
void* CKvwView::OnSetRecord(MSGP)
{
    MPARMPTR(const GVIEW*, rec);
    if (!rec)
        return IM_RTN_NOTHING;
    m_view = *rec;
    m_pendingZoom = 0;
    MsgTo(m_engine, MSG_GPSetView, &m_view);
    return IM_RTN_NOTHING;
}

void* CKvwView::OnSetRendered(MSGP)
{
    const uint8_t on = MPPTR ? 1 : 0;
    if (on == m_view.rendered)
        return IM_RTN_NOTHING;
    m_view.rendered = on;
    RecordCursor(false);
    if (m_engine)
        m_engine->Release();
    m_engine = nullptr;
    if (on && pgp[hGEngine])
        m_engine = static_cast<IGeoProc*>(pgp[hGEngine]->Msg(MSG_GEngMakeGeoProc, m_canvas));
    if (!m_engine)
        m_engine = MakeGDraw(m_canvas);
    BindEngine();
    MsgTo(m_engine, MSG_ViewSetSheet, MsgParm(m_singleId));
    return IM_RTN_NOTHING;
}

void* CKvwView::OnSetOverlay(MSGP)
{
    MPARMPTR(IMObject*, overlay);
    if (overlay)
        overlay->AddRef();
    if (m_overlay)
        m_overlay->Release();
    m_overlay = overlay;
    return IM_RTN_NOTHING;
}

void* CKvwView::OnSetSheet(MSGP)
{
    m_singleId = MsgU32(MPPTR);
    MsgTo(static_cast<IMObject*>(MsgTo(m_canvas, MSG_CtlWindow)), MSG_WinSetLevel, MsgParm(kSheetWindowLevel));
    MsgTo(m_engine, MSG_ViewSetSheet, MsgParm(m_singleId));
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Life and the session.

void* CKvwView::OnClose()
{
    Release();
    return IM_RTN_NOTHING;
}

void* CKvwView::OnSaveViews(MSGP)
{
    MPARMPTR(IStr*, out);
    const WINREMEMBERRECT* p = Placement(static_cast<IMObject*>(MsgTo(m_canvas, MSG_CtlWindow)));
    if (!out || !p || !p->valid)
        return MRTNVAL(1);
    const int64_t id = m_singleId ? int64_t(m_singleId) : kWholeDrawingLineId;
    out->StrAppendA("VIEW ");
    const int64_t fields[] = {p->left, p->top, p->width, p->height, p->maximized, id};
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (i)
            out->StrAppendA(",");
        AppendInt(out, fields[i]);
    }
    out->StrAppendLF();
    return MRTNVAL(1);
}
