#include "links/CMakeDirCmd.h"

#include <cmath>

#include "base/KvwCmdsText.h"
#include "links/LinkSteps.h"
#include "pattern/NewEntitySteps.h"

namespace {

constexpr char16_t kDirTextRequest[] = u"$REQTEXT";
// Framework texts: the folder path and the new folder's name.
constexpr uint32_t kRscFolderPath = 522;
constexpr uint32_t kRscFolderName = 523;

// The states: 1 the path, 2 the name, 3 the centre, 4 the size.
enum : int32_t {
    kDirPath = 1,
    kDirName = 2,
    kDirCentre = 3,
    kDirSize = 4,
};

}  // namespace

CMakeDirCmd::CMakeDirCmd(const DrawCmdRow& row, GSIZE2 size) : CDrawCmd(row), m_size(size)
{
    fCmdIdsOnly = 1;
    state = kDirPath;
}

void CMakeDirCmd::AskFirst()
{
    AskPath();
}

void* CMakeDirCmd::OnCmdRestore(VOIDP)
{
    switch (state) {
    case kDirPath: DrawCmdPrompt(RscText(kRscFolderPath)); break;
    case kDirName: DrawCmdPrompt(RscText(kRscFolderName)); break;
    default: return CDrawCmd::OnCmdRestore(nullptr);
    }
    return IM_RTN_NOTHING;
}

void CMakeDirCmd::AskPath()
{
    state = kDirPath;
    DrawCmdRequest(kDirTextRequest, false);
}

void CMakeDirCmd::AskName()
{
    state = kDirName;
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
    if (state == kDirPath) {
        if (given.empty())
            return OnCmdBreak(nullptr);
        Prior() = given;
        TakePath(given);
        return IM_RTN_NOTHING;
    }
    if (state == kDirName) {
        // The name is one folder inside the path, never a way out of it.
        if (!links::IsFolderName(given)) {
            AskName();
            return IM_RTN_NOTHING;
        }
        m_name = given;
        state = kDirCentre;
        Ask(false);
        return IM_RTN_NOTHING;
    }
    return Abandon();
}

// The text request ends an empty line with an abort, as Esc ends it: only
// the line being entered tells the two apart. At the path prompt an empty
// line takes the path given last; any other end ends the command.
void* CMakeDirCmd::OnAbort(VOIDP)
{
    const bool emptyLine = MsgU32(MsgTo(pgp[hCmdMgr], MSG_CmdMgrLineSource)) != 0;
    if (state == kDirPath && emptyLine)
        return OnCmdBreak(nullptr);
    return Abandon();
}

void* CMakeDirCmd::OnCmdBreak(VOIDP)
{
    if (state == kDirPath) {
        TakePath(Prior());
        return IM_RTN_NOTHING;
    }
    if (state == kDirSize) {
        m_size = LastSize();
        Finish();
        return IM_RTN_NOTHING;
    }
    return Abandon();
}

void* CMakeDirCmd::Abandon()
{
    Forget();
    return OnAbortNewEntity(this);
}

GSIZE2 CMakeDirCmd::SizeAt(double x, double y) const
{
    return {2 * std::fabs(x - m_centre.x), 2 * std::fabs(y - m_centre.y)};
}

void CMakeDirCmd::PlaceAt(const GPOINT2D& p)
{
    IMObject* object = MakeFirst();
    if (!object)
        return;   // the command has ended
    m_centre = p;
    Place(object, m_name);
    const std::u16string full = links::JoinFolder(m_folder, m_name);
    const std::u16string reason = links::MakeFolder(full);
    if (!reason.empty()) {
        // Nothing is made: the alert says why, the object is taken back.
        const std::u16string text = full + u": " + reason;
        Msg(MSG_CmdError, const_cast<char16_t*>(text.c_str()));
        return;
    }
    m_folder = full;
    links::AddOpenEvents(object, full);
    links::FillAsFolder(object);
    state = kDirSize;
    Ask(false);
}

void CMakeDirCmd::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case kDirCentre: PlaceAt(p); break;
    case kDirSize:
        m_size = SizeAt(p.x, p.y);
        LastSize() = m_size;
        Finish();
        break;
    default: Abandon(); break;
    }
}

void CMakeDirCmd::Finish()
{
    IMObject* object = Made();
    if (!object) {
        Abandon();
        return;
    }
    Size(object);
    object->Msg(MSG_EntDataChanged, nullptr);
    HandOver();
    Release();
}

void* CMakeDirCmd::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    IMObject* object = Made();
    if (state != kDirSize || !object)
        return IM_RTN_NOTHING;
    const GSIZE2 kept = m_size;
    m_size = SizeAt(m->point->x, m->point->y);
    Size(object);
    m_size = kept;
    object->Msg(MSG_EntDataChanged, nullptr);
    DrawCmdDrawNow(m->view, object);
    return IM_RTN_NOTHING;
}
