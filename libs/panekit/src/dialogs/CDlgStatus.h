#pragma once
// The owner of the status box: the last sixteen lines of a running report
// in a multi-line text control, oldest first.

#include <array>
#include <cstdint>

#include "panekit/dialogs/StdBoxes.h"

class CDlgStatus : public IDialog {
public:
    static constexpr uint32_t kLines = 16;

    explicit CDlgStatus(IMObject* asker);
    ~CDlgStatus() override;

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnAddLine(MSGP);
    void* OnEnd();
    void* OnKey(MSGP);
    void* OnSetTitle(MSGP);

private:
    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    IMObject* m_asker;              // may be null; not counted
    IMObject* m_textCtl = nullptr;
    IStr* m_text = nullptr;         // the control's own text object
    uint32_t m_ring = 0;
    std::array<IStr*, kLines> m_slots{};
    bool m_pushed = false;
};
