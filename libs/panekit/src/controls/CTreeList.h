#pragma once
// The self-painted tree list: rows with a hover highlight, a mark on the
// selected item, expand boxes and item images, and the bar docked right.

#include <cstdint>

#include "controls/CTreeListBase.h"

class CTreeList : public CTreeListBase {
public:
    CTreeList(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    void* OnSetCurSel(MSGP);
    void* OnListDraw();
    void* OnListMouse(MSGP);

protected:
    int32_t NoMatch() const override { return 0; }

private:
    void DrawRows(IDraw* draw);
};
