#pragma once
// The rectangular menu: centred on the pointer, with a middle row under the
// pointer that leads back to the menu the entries came from or ends the
// menu. It takes the mouse capture. The continue flavour differs in the
// middle row's text and in not ending the current script statement there.

#include "menu/CPopupMenu.h"

class CPopupMenuR : public CPopupMenu {
public:
    CPopupMenuR(IMObject* owner, uint32_t set, uint32_t menu, uint32_t depth, bool continueFlavour);
    ~CPopupMenuR() override;

    void* Msg(MSGDISPATCH) override;

    bool Open(int32_t x, int32_t y);

    int32_t MiddleRow() const { return m_mid; }
    int32_t Rows() const { return m_count + 1; }

    static constexpr int32_t kSubDx = 24;
    static constexpr int32_t kSubDy = 15;
    static constexpr uint32_t kReturnText = 413;
    static constexpr uint32_t kContinueText = 467;

private:
    void* OnCloseNow();
    void* OnMouse(MSGP);
    void* OnDraw();
    void* OnClose();
    void* OnChildCancel();
    void Choose(const MOUSEPKT* p, int32_t row);
    void OpenSubmenu(int32_t menu, const MOUSEPKT* p);

    bool m_continue;
    int32_t m_mid = 0;
};
