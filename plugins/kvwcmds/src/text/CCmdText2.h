#pragma once
// TEXT2: one line of text. The user types the text, which follows the cursor
// as it is typed, then places it with a click; an empty Enter at the placing
// prompt puts it one text height below the text placed before it (below
// (0, 0) when it is the first). The text under construction is the
// temporary object in slot 103; the run is one undo step, marked when the
// command starts.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdText2 final : public CDrawCmd<GPOINT2D> {
public:
    // doc: the document the check accepted, which the text goes into.
    explicit CCmdText2(IMObject* doc);

    // Marks the undo step, makes the text and asks for its characters;
    // false when the command has ended.
    bool Start();

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdLineChanged(MSGP) override;

private:
    // The text's insertion point.
    void SetOrigin(const GPOINT2D& p);
    // The text placed at p, which the next empty Enter continues below.
    void Place(const GPOINT2D& p);

    IStr* m_text = nullptr;   // the new text's own string while it is typed, not counted
};

// Where the last text TEXT2 placed stands, for the life of the process.
GPOINT2D& KvwLastTextPoint();

IMObject* StartCmdText2();
