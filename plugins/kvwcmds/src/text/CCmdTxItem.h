#pragma once
// TDATE, TTIME, TFILENAME and TXTAG: a text field item showing the date, the
// time, the drawing's file name or a tag's value. TXTAG first asks for the
// tag's name; every one then asks for the place, the item following the
// cursor. One run is one undo step, marked when the command starts.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdTxItem final : public CDrawCmd<GPOINT2D> {
public:
    // doc: the document the check accepted; kind: the item's "item_type"
    // text; askTag: the tag's name comes first.
    CCmdTxItem(IMObject* doc, const char16_t* kind, bool askTag);
    ~CCmdTxItem() override;

    // Marks the undo step, makes the item and asks for what comes first;
    // false when the command has ended.
    bool Start();

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdText(MSGP) override;

private:
    const char16_t* m_kind;
    uint8_t m_askTag;
    IStr* m_tagName = nullptr;   // owned
};

IMObject* StartCmdTDate();
IMObject* StartCmdTTime();
IMObject* StartCmdTFileName();
IMObject* StartCmdTxTag();
