#include "links/CMakeDirCmd.h"

#include <cmath>

#include "base/KvwCmdsText.h"
#include "links/LinkSteps.h"
#include "pattern/NewEntitySteps.h"

namespace {

constexpr char16_t kDirTextRequest[] = u"$REQTEXT";
constexpr char16_t kDirPointRequest[] = u"$REQPT2";
// Framework texts: the folder path and the new folder's name.
constexpr uint32_t kRscFolderPath = 522;
constexpr uint32_t kRscFolderName = 523;
// The plug-in's texts: the centre and the size.
constexpr uint32_t kDirTextCentre = 3;
constexpr uint32_t kDirTextSize = 74;

}  // namespace

CMakeDirCmd::CMakeDirCmd(uint32_t kind, GSIZE2 size) : CCmd(CMDTYPE_NORMAL), m_size(size), m_kind(kind)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void CMakeDirCmd::Begin()
{
    AskPath();
}

void* CMakeDirCmd::OnCmdRestore(VOIDP)
{
    switch (state) {
    case 1: DrawCmdPrompt(RscText(kRscFolderPath)); break;
    case 2: DrawCmdPrompt(RscText(kRscFolderName)); break;
    case 3: DrawCmdPrompt(KvwCmdsText(kDirTextCentre)); break;
    case 4: DrawCmdPrompt(KvwCmdsText(kDirTextSize)); break;
    default: DrawCmdPrompt(nullptr); break;
    }
    return IM_RTN_NOTHING;
}

void CMakeDirCmd::AskPath()
{
    state = 1;
    DrawCmdRequest(kDirTextRequest, false);
}

void CMakeDirCmd::AskName()
{
    state = 2;
    DrawCmdRequest(kDirTextRequest, false);
}

// An empty path would put the new folder at the root: without a path given
// before, the path is asked for again.
void CMakeDirCmd::TakePath(const std::u16string& path)
{
    if (path.empty()) {
        AskPath();
        return;
    }
    m_folder = path;
    AskName();
}

void* CMakeDirCmd::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    const std::u16string given = text ? text : u"";
    if (state == 1) {
        if (given.empty())
            return OnCmdBreak(nullptr);
        Prior() = given;
        TakePath(given);
        return IM_RTN_NOTHING;
    }
    if (state == 2) {
        // The name is one folder inside the path, never a way out of it.
        if (!links::IsFolderName(given)) {
            AskName();
            return IM_RTN_NOTHING;
        }
        m_name = given;
        state = 3;
        DrawCmdRequest(kDirPointRequest, false);
        return IM_RTN_NOTHING;
    }
    return OnAbortNewEntity(this);
}

// The text request ends an empty line with an abort, as Esc ends it: only
// the line being entered tells the two apart. At the path prompt an empty
// line takes the path given last; any other end ends the command.
void* CMakeDirCmd::OnAbort(VOIDP)
{
    const bool emptyLine = MsgU32(MsgTo(pgp[hCmdMgr], MSG_CmdMgrLineSource)) != 0;
    if (state == 1 && emptyLine)
        return OnCmdBreak(nullptr);
    return OnAbortNewEntity(this);
}

void* CMakeDirCmd::OnCmdBreak(VOIDP)
{
    if (state == 1) {
        TakePath(Prior());
        return IM_RTN_NOTHING;
    }
    if (state == 4) {
        m_size = LastSize();
        return Finish();
    }
    return OnAbortNewEntity(this);
}

GSIZE2 CMakeDirCmd::SizeAt(double x, double y) const
{
    return {2 * std::fabs(x - m_centre.x), 2 * std::fabs(y - m_centre.y)};
}

void* CMakeDirCmd::PlaceAt(const GPOINT2D& p)
{
    IMObject* object = NewEntityOpen(this, m_kind);
    if (!object)
        return IM_RTN_NOTHING;
    m_centre = p;
    Place(object, m_name);
    const std::u16string full = links::JoinFolder(m_folder, m_name);
    const std::u16string reason = links::MakeFolder(full);
    if (!reason.empty()) {
        // Nothing is made: the alert says why, the object is taken back.
        const std::u16string text = full + u": " + reason;
        return Msg(MSG_CmdError, const_cast<char16_t*>(text.c_str()));
    }
    m_folder = full;
    links::AddOpenEvents(object, full);
    links::FillAsFolder(object);
    state = 4;
    DrawCmdRequest(kDirPointRequest, false);
    return IM_RTN_NOTHING;
}

void* CMakeDirCmd::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    if (state == 3)
        return PlaceAt(p);
    if (state == 4) {
        m_size = SizeAt(p.x, p.y);
        LastSize() = m_size;
        return Finish();
    }
    return OnAbortNewEntity(this);
}

void* CMakeDirCmd::Finish()
{
    IMObject* object = pgp[hCmdEnt];
    if (!object)
        return OnAbortNewEntity(this);
    Size(object);
    object->Msg(MSG_EntDataChanged, nullptr);
    NewEntityFinish(this, object, true);
    Release();
    return IM_RTN_NOTHING;
}

void* CMakeDirCmd::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    IMObject* object = pgp[hCmdEnt];
    if (state != 4 || !object)
        return IM_RTN_NOTHING;
    const GSIZE2 kept = m_size;
    m_size = SizeAt(m->point->x, m->point->y);
    Size(object);
    m_size = kept;
    object->Msg(MSG_EntDataChanged, nullptr);
    DrawCmdDrawNow(m->view, object);
    return IM_RTN_NOTHING;
}
