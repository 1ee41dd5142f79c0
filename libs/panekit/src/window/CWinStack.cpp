#include "window/CWinStack.h"

#include <algorithm>

void CWinStack::ToTop(IMObject* w)
{
    if (!w)
        return;
    Remove(w);
    m_order.insert(m_order.begin(), w);
}

void CWinStack::Remove(IMObject* w)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), w), m_order.end());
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
    return order != before;
}
