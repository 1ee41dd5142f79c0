#pragma once
// The single-line edit field. Its boundary table grows with the text, so a
// text of any length is laid out, hit-tested and drawn whole.

#include <cstdint>
#include <vector>

#include "panekit/controls/IEditCtl.h"

class CEditCtl : public IEditCtl {
public:
    CEditCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text);
    ~CEditCtl() override;

    void* Msg(MSGDISPATCH) override;

    void* OnEditLocate(MSGP);
    void* OnEditMouse(MSGP);
    void* OnEditKey(MSGP);
    void* OnEditDraw();
    void* OnEditKillFocus();
    void* OnSetText(MSGP);
    void* OnClear();
    void* OnSetInt(MSGP);
    void* OnGetInt(MSGP);
    void* OnSetDouble(MSGP);
    void* OnGetDouble(MSGP);
    void* OnSetAngle(MSGP);
    void* OnGetAngle(MSGP);
    void* OnSetPoint2(MSGP);
    void* OnGetPoint2(MSGP);
    void* OnSetPoint3(MSGP);
    void* OnGetPoint3(MSGP);
    template <typename Point, typename Record>
    void* SetPoint(const Point* p, uint32_t msg);
    template <typename Point, typename Record>
    void* GetPoint(Point* out, uint32_t msg, uint32_t values);
    void* OnSetHex(MSGP, uint32_t width);
    void* OnAddButton(MSGP);
    void* OnButtonNotify(MSGP);
    void* OnButtonState(MSGP);

private:
    const char16_t* Text() const;
    int32_t Length() const;
    // Every change of the text comes here: the boundary table follows it.
    void TextChanged();
    // selStart = selEnd = anchor = p.
    void CaretTo(int32_t p);
    void SelectRange(int32_t from, int32_t to);
    // Deletes the selection, if any, and leaves the caret at its start.
    bool DeleteSelection();
    void Redraw();
    // Replaces the text by what a services formatter writes, caret at 0.
    void SetNumberText(const char16_t* text);
    int32_t HitIndex(int32_t x) const;
    void Copy();
    void Paste();
    void InsertChar(char16_t c);
    // Tells the target about Tab or Esc and asks the dialog for the next stop.
    void TabOut();
    void SendText(uint32_t msg);
    void DrawRun(IDraw* draw, int32_t from, int32_t to, int32_t x, int32_t baseline);

    IStr* m_text = nullptr;
    IControl* m_iconButton = nullptr;   // a child: the tree destroys it
    IImage* m_image = nullptr;          // not owned
    int32_t m_laidCount = 0;
    // positions[k]: the left edge of character k; positions[m_laidCount]
    // the end of the text. Sized m_laidCount + 1 at all times.
    std::vector<int32_t> m_positions;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_anchor = 0;
    uint8_t m_editable = 1;
};
