/*
 * Fills in CMakeDirCmd for the folder shape. It gives the row of kind OBJKIND_GSHAPE, a path and
 * size kept apart from the link command's, and a shape set at the clicked centre and labelled with
 * the folder's name.
 */
#include "links/CCmdMakeFolder.h"

#include <new>

#include "links/LinkSteps.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

// Kept for the process, apart from the link command's.
std::u16string g_folderPrior;
GSIZE2 g_folderSize{1.0, 0.75};

constexpr DrawCmdRow kFolderRow = MakeDirRow(OBJKIND_GSHAPE);

}  // namespace

IMObject* StartCmdMakeDirFolder()
{
    auto* cmd = new (std::nothrow) CCmdMakeFolder();
    if (!cmd)
        return nullptr;
    cmd->AskFirst();
    return cmd;
}

CCmdMakeFolder::CCmdMakeFolder() : CMakeDirCmd(kFolderRow, g_folderSize) {}

std::u16string& CCmdMakeFolder::Prior()
{
    return g_folderPrior;
}

GSIZE2& CCmdMakeFolder::LastSize()
{
    return g_folderSize;
}

void CCmdMakeFolder::Place(IMObject* shape, const std::u16string& name)
{
    DrawCmdSetField(shape, u"center", &m_centre, MDT_PT2);
    links::SetEnumText(shape, u"shape", u"Folder");
    shape->Msg(MSG_EntDataChanged, nullptr);
    links::SetText(shape, u"label", name);
}

void CCmdMakeFolder::Size(IMObject* shape)
{
    // The shape is placed by its centre, so unlike the link a new size sets only the size.
    DrawCmdSetField(shape, u"size", &m_size, MDT_SIZE2);
}
