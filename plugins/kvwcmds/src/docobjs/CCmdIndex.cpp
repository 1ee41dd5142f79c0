#include "docobjs/CCmdIndex.h"

#include "base/KvwCmdsText.h"

namespace {

constexpr uint32_t kIndexPrompts[] = {
    17,   // the first corner
    18,   // the opposite corner
};

// The box is written by the command itself.
constexpr DocBoxRow kIndexRow{
    //   kind       points   request      undo mark                   texts         prompts
    {OBJKIND_INDEX, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kIndexPrompts},
    DocBoxRule::Normalised,
    /*originAtFirst*/ true,
    /*editsText*/ true,
    /*promptOnAtAbort*/ true,
    /*scriptDone*/ true,
};

}  // namespace

CCmdIndex::CCmdIndex() : CDocBoxCmd(kIndexRow) {}

IMObject* StartCmdIndex()
{
    return StartDrawCmd<CCmdIndex>();
}
