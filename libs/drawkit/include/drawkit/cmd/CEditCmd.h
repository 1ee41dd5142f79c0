#pragma once
// The base of the commands that change objects the user picks in one
// undoable step: turning, scaling, mirroring, stretching, trimming,
// breaking. It adds one concern to CCmd, the editing run:
// - the state (0 while picking) and its prompt, a text number by state from
//   the command's row (OnCmdRestore); a row without prompts leaves the
//   prompt to the command (CCmd's answer stands until it overrides it);
// - the run's one undo step: marked by the start function or by the command
//   when it first changes something, remembered, and rolled back or undone
//   when the run is abandoned;
// - the pick request's count (MSG_CmdSelected) answered in state 0 by
//   moving to state 1 and starting the row's next request;
// - the selected objects, and the copies that take their place while a run
//   changes them.
// Such a command answers command ids only: every id outside class 0xD00 is
// answered 0. A derived class overrides the On… handlers it takes.

#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include <basekit.h>

#include "drawkit/cmd/CCmd.h"
#include "drawkit/core/Export.h"

// What one editing command is, as data.
struct EditCmdRow {
    CmdTextFn text;                      // where its prompts' texts come from
    std::span<const uint32_t> prompts;   // text number by state; 0 or a state past the end has none
    const char16_t* start;               // the request the start function runs once the step is marked;
                                         // null: whoever started the command hands it its object
    const char16_t* afterPick;           // the request after the pick's count; null: the count is unexpected
};

class DRAWKIT_API CEditCmd : public CCmd {
protected:
    // The row is kept by reference: rows are constants of the plug-in. A
    // command that runs inside another (a drag started from a press) is
    // made transparent.
    explicit CEditCmd(const EditCmdRow& row, CMDTYPE type = CMDTYPE_NORMAL);

    // MSG_CmdRestore: the prompt of the current state.
    void* OnCmdRestore(MSGP) override;
    // MSG_CmdSelected: in state 0 the picking is done and the row's next
    // request starts; later counts are taken and dropped.
    void* OnCmdSelected(MSGP) override;

    // Focus, the row's text n as the prompt (none for 0), refresh.
    void Prompt(uint32_t n);
    // The same with one number placed into the text (type letters as the
    // positional formatter reads them).
    void PromptWith(uint32_t n, const char16_t* types, double value);

    // Marks the undo step this run fills, and remembers that it did.
    void MarkUndo();
    bool Marked() const { return m_marked; }
    // Takes the last step back and drops it from the history.
    static void RollbackUndo();
    // The end of an abandoned run that changed objects as it went: the
    // command ends first, then the step is undone (the copies go, the
    // objects return) and the document redrawn. Nothing touches the command
    // after it ended.
    void EndUndoing();

    // The objects of the document's entity list that are selected, in order.
    std::vector<IMObject*> SelectedObjects() const;
    // Replaces the object by a copy in its place (the object stays for
    // undo): its selection is taken off, the copy is transformed by m (when
    // m is set) and drawn when draw is set. Null when the object made no
    // copy; it then stays unchanged.
    IMObject* ReplaceByCopy(IMObject* object, const TMATD* m, bool draw);
    // The selected objects, each replaced by an untransformed copy in its
    // place that the command keeps in its copies; the old objects are drawn
    // away, the copies drawn when drawCopies is set, and the views
    // refreshed once.
    void CopySelected(bool drawCopies);
    // Every copy kept transformed by m and drawn, then the views refreshed
    // once.
    void TransformCopies(TMATD* m);

    int32_t state = 0;

private:
    template <class Cmd, class... Args>
    friend IMObject* StartEditCmd(Args... args);

    // What the start function does once the command is current: the undo
    // step marked, then the row's first request (when it has one).
    void Begin();
    // Between the mark and the first request: a command that must be in
    // place before its first request (a tracker it takes) does it here.
    virtual void OnBegin() {}

    const EditCmdRow& m_row;
    std::vector<IMObject*> m_copies;   // the copies belong to the drawing
    bool m_marked = false;
};

// An editing command's start function: the command (current, its step
// marked, its first request started), or null when it could not be made.
// The arguments go to the command's constructor.
template <class Cmd, class... Args>
IMObject* StartEditCmd(Args... args)
{
    auto* cmd = new (std::nothrow) Cmd(args...);
    if (!cmd)
        return nullptr;
    cmd->Begin();
    return cmd;
}
