#pragma once
// The window manager's own stacking order of the framework's windows, top
// first. The host has no order it could be asked for, so the list follows
// what puts a window on top (made, shown, raised, focused) and forgets a
// window that closes. It also holds the rule that orders document windows
// and dialogs when one of them is raised.

#include <cstdint>
#include <functional>
#include <vector>

#include <basekit.h>

class CWinStack {
public:
    void ToTop(IMObject* w);
    void Remove(IMObject* w);
    const std::vector<IMObject*>& TopFirst() const { return m_order; }

    // The order of the raised windows (top first) after raising w: w comes
    // to the front, then every dialog found behind the first document
    // window moves in front of it, in the order met, so that no document
    // window stands above a dialog. dialog(o) tells a dialog from a
    // document window. True when the order changed.
    static bool RaiseOrder(std::vector<IMObject*>& order, IMObject* w, const std::function<bool(IMObject*)>& dialog);

private:
    std::vector<IMObject*> m_order;
};
