#pragma once
// What the commands that place a rectangular document object from two
// corner clicks do alike (calendars, data grids, indexes, tool palettes,
// pages and books): the object is made at the first corner and follows the
// cursor with its box until the second corner completes it; Esc or an empty
// Enter on the way drops it. A member is a row and, where it needs more
// steps (the book's page area), the handlers it overrides.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

#include "docobjs/DocBoxRule.h"

struct DocBoxRow {
    DrawCmdRow cmd;
    DocBoxRule rule;
    bool originAtFirst;     // "origin" is set at the first corner already
    bool editsText;         // the object opens its text editor once the command has ended
    bool promptOnAtAbort;   // the prompt box comes back when the command is dropped
    bool scriptDone;        // the script manager is told when the command ends
};

template <class Pt>
class CDocBoxCmd : public CDrawCmd<Pt> {
public:
    ~CDocBoxCmd() override;

protected:
    using Box = decltype(DocBoxFrom(DocBoxRule::Normalised, Pt{}, Pt{}));

    explicit CDocBoxCmd(const DocBoxRow& row);

    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const Pt& p) override;
    void* OnAbort(MSGP) override;

    // The object was made at the first corner a: keeps the corner, sets
    // what the row says, shows the drag frame.
    virtual void OnFirstCorner(const Pt& a);
    // The second corner: the box is set and the object handed over.
    virtual void OnSecondCorner(const Pt& b);
    // A point in a further state; by default the command is dropped.
    virtual void OnLaterPoint(const Pt& p);
    // The cursor in a further state; by default the cross-hair.
    virtual void OnLaterCursor(const MSGS_CmdDrawCsr* m);

    // The box from the first corner to b by the row's rule, set on the
    // object as "origin" and "size", the object told its data changed.
    void SetBox(const Pt& b);
    // The object is complete: handed over, redrawn when asked, its text
    // editor posted when the row says so; the command ends.
    void Finish(bool redraw);
    static void CrossHair(const MSGS_CmdDrawCsr* m);

    const DocBoxRow& m_box;
    Pt m_first{};
};

extern template class CDocBoxCmd<GPOINT2D>;
extern template class CDocBoxCmd<GPOINT3D>;
