/*
 * Fills in CMakeDirCmd for the boxed link. It gives the row of kind OBJKIND_XLINK, the path and
 * size kept for the process, and how the link is placed and resized about the clicked centre.
 */
#include "links/CCmdMakeDirXLink.h"

#include <new>

#include "links/LinkSteps.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr double kDirLinkTextHeight = 0.12;

// Kept for the process: the folder path given last and the size clicked last.
std::u16string g_linkPrior;
// Handed out by reference through LastSize, so a size stored there holds for the rest of the
// process.
GSIZE2 g_linkSize{3.0, 0.264};

constexpr DrawCmdRow kDirLinkRow = MakeDirRow(OBJKIND_XLINK);

}  // namespace

IMObject* StartCmdMakeDirXLink()
{
    auto* cmd = new (std::nothrow) CCmdMakeDirXLink();
    if (!cmd)
        return nullptr;
    cmd->AskFirst();
    return cmd;
}

CCmdMakeDirXLink::CCmdMakeDirXLink() : CMakeDirCmd(kDirLinkRow, g_linkSize) {}

std::u16string& CCmdMakeDirXLink::Prior()
{
    return g_linkPrior;
}

GSIZE2& CCmdMakeDirXLink::LastSize()
{
    return g_linkSize;
}

GPOINT2D CCmdMakeDirXLink::Origin() const
{
    // With centre (5, 2) and the first-run size 3 by 0.264, the origin is (3.5, 2.132): half a
    // width left of and half a height above the centre.
    return {m_centre.x - m_size.cx / 2, m_centre.y + m_size.cy / 2};
}

void CCmdMakeDirXLink::Place(IMObject* link, const std::u16string& name)
{
    const GPOINT2D origin = Origin();
    const double height = kDirLinkTextHeight;
    DrawCmdSetField(link, u"origin", &origin, MDT_PT2);
    DrawCmdSetField(link, u"size", &m_size, MDT_SIZE2);
    DrawCmdSetField(link, u"txheight", &height, MDT_LENGTH);
    links::SetEnumText(link, u"display_as", u"Boxed Link");
    links::SetText(link, u"text", name);
    // Sent once every field above is set.
    link->Msg(MSG_EntDataChanged, nullptr);
}

void CCmdMakeDirXLink::Size(IMObject* link)
{
    // A new size moves the origin as well, so the box stays centred on the click.
    const GPOINT2D origin = Origin();
    DrawCmdSetField(link, u"origin", &origin, MDT_PT2);
    DrawCmdSetField(link, u"size", &m_size, MDT_SIZE2);
}
