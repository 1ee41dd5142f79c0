#include "window/CWinStack.h"

#include <algorithm>
#include <cassert>

namespace {

// Every window stands in the order once, and no place is empty: a window
// listed twice would be raised in one place and forgotten in the other.
[[maybe_unused]] bool EachOnce(const std::vector<IMObject*>& order)
{
    for (size_t i = 0; i < order.size(); ++i) {
        if (!order[i] || std::find(order.begin() + std::ptrdiff_t(i) + 1, order.end(), order[i]) != order.end())
            return false;
    }
    return true;
}

} // namespace

void CWinStack::ToTop(IMObject* w)
{
    if (!w)
        return;
    Remove(w);
    m_order.insert(m_order.begin(), w);
    assert(EachOnce(m_order) && "window order lists a window twice");
}

void CWinStack::Remove(IMObject* w)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), w), m_order.end());
    assert(EachOnce(m_order) && "window order lists a window twice");
}

bool CWinStack::RaiseOrder(std::vector<IMObject*>& order, IMObject* w, const std::function<bool(IMObject*)>& dialog)
{
    const std::vector<IMObject*> before = order;
    if (auto at = std::find(order.begin(), order.end(), w); at != order.end())
        std::rotate(order.begin(), at, at + 1);
    // The first document window keeps its place in front of the dialogs
    // that were behind it; each one found moves in after those moved before.
    auto firstDoc = std::find_if(order.begin(), order.end(), [&](IMObject* o) { return !dialog(o); });
    if (firstDoc != order.end()) {
        size_t insertAt = size_t(firstDoc - order.begin());
        for (size_t i = insertAt + 1; i < order.size(); ++i) {
            if (!dialog(order[i]))
                continue;
            IMObject* d = order[i];
            order.erase(order.begin() + std::ptrdiff_t(i));
            order.insert(order.begin() + std::ptrdiff_t(insertAt), d);
            ++insertAt;
        }
    }
    // Raising only reorders: the same windows, each once.
    assert(order.size() == before.size() && std::is_permutation(order.begin(), order.end(), before.begin()));
    return order != before;
}
