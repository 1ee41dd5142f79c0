#pragma once
// The pick-from-list popup (see panekit/menu/IPopupMenu.h): a column of the
// caller's strings centred on the pointer, the one equal to the current value
// marked; a release over a string tells the notify object which it was.

#include <cstdint>

#include <basekit.h>

#include "menu/CPopupCtl.h"

class IWindow;

class CPopupSelR : public CPopupCtl {
public:
    CPopupSelR(uint32_t id, IMObject* notify, const char16_t* list, void* data1, void* data2);
    ~CPopupSelR() override;

    void* Msg(MSGDISPATCH) override;

    // Measures the strings and opens the window centred on (x, y) of the
    // owner's window. An empty list opens nothing.
    void Open(IControl* owner, int32_t x, int32_t y);

    // The text line holds this many units and its terminator; a longer
    // value is cut (it only marks a row).
    static constexpr size_t kTextLine = 260;
    static constexpr int32_t kRowPad = 10;
    static constexpr int32_t kWidthPad = 38;
    static constexpr int32_t kHeightPad = 2;
    static constexpr uint32_t kDefaultBack = 0xFFFFE4D4u;
    static constexpr uint32_t kDefaultText = 0xFF000000u;

    int32_t Count() const { return m_count; }
    int32_t RowHeight() const { return m_rowHeight; }
    int32_t HotRow() const { return m_hot; }

private:
    void* OnCloseNow();
    void* OnMouse(MSGP);
    void* OnKey();
    void* OnDraw();
    void* OnClose();
    void* OnSetColors(MSGP);
    void* OnSetText(MSGP);

    void Notify(int32_t index);
    // The next string of the list after s.
    static const char16_t* Next(const char16_t* s);

    IMObject* m_notifyObj;              // not held: the caller keeps it
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    const char16_t* m_list;
    void* m_data1;
    void* m_data2;
    int32_t m_count = 0;
    int32_t m_rowHeight = 0;
    int32_t m_widest = 0;
    int32_t m_hot = 0;
    uint32_t m_back = kDefaultBack;
    uint32_t m_text = kDefaultText;
    char16_t m_line[kTextLine] = {};
};
