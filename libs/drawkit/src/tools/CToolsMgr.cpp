/*
 * Keeps one TOOLWINREC per open tool window. It reuses a window asked for again by name, finds and
 * sizes toolbar definitions, and runs tool files as control scripts. OnOpen asks OnFindDef,
 * through Msg, for the definition and size. It then has the current document make the view and
 * appends the record, which OnRemove later drops by definition object. OnEraseCursor passes cursor
 * erasing on to every recorded view.
 */
#include "tools/CToolsMgr.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "cmd/CmdSend.h"
#include "hostkit/Modules.h"
#include "hostkit/Utf.h"
#include "viewcmds/ViewTarget.h"
#include "basekit/services/SvcExpandedPath.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// A tool window opens with its top-left corner this far above-left of the mouse.
constexpr int32_t kOpenAboveLeft = 20;
constexpr uint32_t kWindowKind = 0x30001;
constexpr uint32_t kKeyEsc = 27;

// Compares through the services object; without it no name matches, so OnOpen never reuses a
// window.
bool SameNameNoCase(const char16_t* a, const char16_t* b)
{
    MSGS_SvcWCmpI m{a, b};
    IMObject* svc = pgp[hServices];
    return svc && MsgI32(svc->Msg(MSG_SvcWCmpI, &m)) == 0;
}

// a * b / c truncated toward zero and kept to a window's size; `keep` when
// the quotient cannot be formed.
uint32_t Scaled(uint32_t a, double b, double c, uint32_t keep)
{
    // A zero divisor keeps the side as it is. A NaN divisor passes this test, but its NaN quotient
    // is kept below.
    if (!(c != 0.0))
        return keep;
    const double q = double(a) * b / c;
    if (!std::isfinite(q))
        return keep;
    // A negative ratio, from a box whose hi lies below its lo, gives 0, which the max in
    // AspectSize then ignores.
    if (q <= 0.0)
        return 0;
    // Clamped, e.g. 10000 * 4 / 1 = 40000 becomes 16384.
    return q >= double(CToolsMgr::kLargestWindowSide) ? CToolsMgr::kLargestWindowSide : uint32_t(q);
}

}  // namespace

// The slot always takes the new object, and the destructor clears it only while it still holds
// this one.
IMObject* MakeToolsMgr()
{
    auto* mgr = new (std::nothrow) CToolsMgr();
    pgp[hToolsMgr] = mgr;
    return pgp[hToolsMgr];
}

CToolsMgr::~CToolsMgr()
{
    if (pgp[hToolsMgr] == this)
        pgp[hToolsMgr] = nullptr;
}

void* CToolsMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ToolsLoadRsc: return OnLoadRsc(MPPTR);
    case MSG_ToolsOpen: return OnOpen(MPPTR);
    // Acknowledged with nothing to do; unknown messages answer IM_RTN_IGNORED.
    case MSG_ToolsUIDocChanged: return IM_RTN_NOTHING;
    case MSG_ToolsRemove: return OnRemove(MPPTR);
    case MSG_ToolsClosePopup: return OnClosePopup();
    case MSG_ToolsFindDef: return OnFindDef(MPPTR);
    case MSG_DocEraseCursor: return OnEraseCursor(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// Each side only grows. Example: 100 by 100 with a 1 by 2 box: width stays 100 (Scaled gives 50),
// height becomes 200, and the final width pass gives 100 again, so 100 by 200. A zero dx or dy
// leaves both sides as they were.
void CToolsMgr::AspectSize(uint32_t* width, uint32_t* height, double dx, double dy)
{
    *width = std::max(*width, Scaled(*height, dx, dy, *width));
    *height = std::max(*height, Scaled(*width, dy, dx, *height));
    *width = std::max(*width, Scaled(*height, dx, dy, *width));
    *width = std::min(*width, kLargestWindowSide);
    *height = std::min(*height, kLargestWindowSide);
}

// A tool file is a control script: it is run only from a file that nobody
// but its owner (the user or root) can have written, so that no other user
// can place controls that run commands in the program.
IStr* CToolsMgr::ReadToolFile(const char16_t* name)
{
    IMObject* svc = pgp[hServices];
    if (!svc || !name || !name[0])
        return nullptr;
    const std::u16string file(name);
    // Folders are tried in order. An untrusted or unreadable file is skipped and the next folder
    // is still tried. The caller owns the returned text.
    for (const char16_t* folder : kToolFolders) {
        // Expanded at any length: a long folder or name is read whole, never
        // cut short into another file's name.
        const std::u16string expanded = SvcExpandedPath((std::u16string(folder) + file).c_str());
        if (expanded.empty())
            continue;
        const std::string real = hk::TrustedModulePath(hk::Utf16ToUtf8(expanded));
        if (real.empty()) {
            if (KvSystem() && KvSystem()->SysFileExists(expanded.c_str()))
                KvLogStr(u"Tool file not run (not the user's own, or writable by others): ", expanded.c_str());
            continue;
        }
        const std::u16string resolved = hk::Utf8ToUtf16(real);
        if (auto* text = static_cast<IStr*>(svc->Msg(MSG_SvcReadText, const_cast<char16_t*>(resolved.c_str()))))
            return text;
    }
    return nullptr;
}

void* CToolsMgr::OnLoadRsc(MSGP)
{
    MPARMPTR(const MSGS_ToolsLoadRsc*, m);
    if (!m)
        return IM_RTN_FALSE;
    ObjRef<IStr> text(ReadToolFile(m->file));
    if (!text)
        return IM_RTN_FALSE;
    // The script runs against the window named in the request.
    MSGS_MakeMgrRunScript run{m->window, text->StrText()};
    SendSlot(hMakeMgr, MSG_MakeMgrRunScript, &run);
    return IM_RTN_TRUE;
}

void* CToolsMgr::OnOpen(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return IM_RTN_NULL;
    // An open window of that name is moved so its corner sits 20 pixels above-left of the mouse,
    // in screen coordinates, and returned.
    for (const TOOLWINREC& r : m_records) {
        if (!SameNameNoCase(r.name.c_str(), name))
            continue;
        if (const auto* pkt = static_cast<const MOUSEPKT*>(SendSlot(hWinMgr, MSG_WinMgrGetMousePkt))) {
            int32_t to[2] = {pkt->sx - kOpenAboveLeft, pkt->sy - kOpenAboveLeft};
            Send(r.window, MSG_WinMove, to);
        }
        return r.window;
    }
    TOOLBARDEF def{};
    MSGS_ToolsFindDef find{name, &def};
    if (!MsgBool(Msg(MSG_ToolsFindDef, &find)))
        return IM_RTN_NULL;
    // The view field is filled in by the document through nv. The record is appended only once a
    // window exists, so a failed open leaves no record.
    TOOLWINREC rec{def.def, nullptr, nullptr, name};
    MSGS_DocNewView nv{def.def, def.winWidth, def.winHeight, &rec.view};
    rec.window = static_cast<IMObject*>(SendSlot(hCurDoc, MSG_DocNewView, &nv));
    if (!rec.window)
        return IM_RTN_NULL;
    m_records.push_back(rec);
    return rec.window;
}

void* CToolsMgr::OnRemove(MSGP)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        // Only the first record for that definition is removed.
        if (it->object == MPPTR) {
            m_records.erase(it);
            break;
        }
    }
    return IM_RTN_NOTHING;
}

void* CToolsMgr::OnClosePopup()
{
    IMObject* alert = pgp[hCurAlert];
    if (!alert)
        return IM_RTN_NOTHING;
    // An alert of that object type is closed as a window; any other alert is sent the Escape key.
    if (MsgU32(alert->Msg(MSG_DbOType, nullptr)) == kWindowKind)
        alert->Msg(MSG_WinClose, nullptr);
    else
        alert->Msg(MSG_CtlKey, MsgParm(kKeyEsc));
    return IM_RTN_NOTHING;
}

IMObject* CToolsMgr::FindToolbarIn(IMObject* doc, const char16_t* name)
{
    return static_cast<IMObject*>(Send(doc, MSG_DocFindToolbar, const_cast<char16_t*>(name)));
}

void* CToolsMgr::OnFindDef(MSGP)
{
    MPARMPTR(const MSGS_ToolsFindDef*, m);
    IMObject* doc = pgp[hCurDoc];
    if (!m || !m->name || !m->out || !doc)
        return IM_RTN_FALSE;
    TOOLBARDEF def{};
    // Set to 0 when the definition comes from the user-interface document instead.
    def.inCurrentDoc = 1;
    IMObject* object = FindToolbarIn(doc, m->name);
    if (!object) {
        def.inCurrentDoc = 0;
        object = FindToolbarIn(pgp[hUIDoc], m->name);
    }
    if (!object)
        return IM_RTN_FALSE;
    auto* attribute = static_cast<IMObject*>(object->Msg(MSG_DbFindToolbar, const_cast<char16_t*>(m->name)));
    if (!attribute)
        return IM_RTN_FALSE;
    // Both start at 0 and keep it if the metadata holds no value, so the box's aspect alone then
    // decides through AspectSize.
    uint32_t width = 0, height = 0;
    MSGS_MDMObjData w{attribute, u"window_width", &width, MDT_UINT32};
    MSGS_MDMObjData h{attribute, u"window_height", &height, MDT_UINT32};
    SendSlot(hMetadata, MSG_MDMObjGetData, &w);
    SendSlot(hMetadata, MSG_MDMObjGetData, &h);
    // Objects that keep no extents of their own are measured by drawing them.
    GEXT3 box{};
    if (const auto* kept = static_cast<const GEXT3REC*>(object->Msg(MSG_EntGetExtents, nullptr)); kept && kept->valid)
        box = GEXT3{kept->lo, kept->hi};
    else if (!viewcmds::EntityBox(object, &box))
        return IM_RTN_FALSE;
    AspectSize(&width, &height, box.hi.x - box.lo.x, box.hi.y - box.lo.y);
    def.def = object;
    def.attribute = attribute;
    def.winWidth = int32_t(width);
    def.winHeight = int32_t(height);
    // Also 0 when width and height are equal.
    def.heightBelowWidth = width > height ? 1 : 0;
    // A toolbar tag of none in the current document marks every toolbar found while it is there as
    // suppressed.
    MSGS_DocFindTag tag{const_cast<char16_t*>(u"toolbar"), const_cast<char16_t*>(u"none"), nullptr};
    def.suppressed = doc->Msg(MSG_DocFindTag, &tag) ? 1 : 0;
    *m->out = def;
    return IM_RTN_TRUE;
}

void* CToolsMgr::OnEraseCursor(MSGP)
{
    // Any non-null parameter asks each view to refresh, passed on as 1; null passes 0.
    const uint32_t refresh = MPPTR ? 1 : 0;
    for (const TOOLWINREC& r : m_records)
        Send(r.view, MSG_DocEraseCursor, MsgParm(refresh));
    return IM_RTN_NOTHING;
}
