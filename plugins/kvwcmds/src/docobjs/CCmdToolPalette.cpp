#include "docobjs/CCmdToolPalette.h"

#include "base/KvwCmdsText.h"

namespace {

constexpr uint32_t kToolPalettePrompts[] = {
    17,   // the first corner
    18,   // the opposite corner
};

// The box is written by the command itself.
constexpr DocBoxRow kToolPaletteRow{
    //   kind       points   request      undo mark                   texts         prompts
    {OBJKIND_TOOLPALETTE, MDT_PT3, u"$REQPT3", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kToolPalettePrompts},
    DocBoxRule::FirstCorner,
    /*originAtFirst*/ true,
    /*editsText*/ true,
    /*promptOnAtAbort*/ false,
    /*scriptDone*/ true,
};

}  // namespace

CCmdToolPalette::CCmdToolPalette() : CDocBoxCmd(kToolPaletteRow) {}

IMObject* StartCmdToolPalette()
{
    return StartDrawCmd<CCmdToolPalette>();
}
