#include "docobjs/CCmdDGrid.h"

#include "base/KvwCmdsText.h"

namespace {

constexpr uint32_t kDGridPrompts[] = {
    17,   // the first corner
    18,   // the opposite corner
};

// The box is written by the command itself.
constexpr DocBoxRow kDGridRow{
    //   kind       points   request      undo mark                   texts         prompts
    {OBJKIND_DGRID, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kDGridPrompts},
    DocBoxRule::Normalised,
    /*originAtFirst*/ false,
    /*editsText*/ false,
    /*promptOnAtAbort*/ true,
    /*scriptDone*/ false,
};

}  // namespace

CCmdDGrid::CCmdDGrid() : CDocBoxCmd(kDGridRow) {}

IMObject* StartCmdDGrid()
{
    return StartDrawCmd<CCmdDGrid>();
}
