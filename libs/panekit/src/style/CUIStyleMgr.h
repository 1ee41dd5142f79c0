#pragma once
// The user-interface style manager: the style sets by name, the current
// set's 61 record pointers, and the state of the paint in progress. Single
// parts are painted here (CUIStyleMgr.cpp); captions, group boxes, rows and
// scroll bars are built on them (CUIStyleMgrParts.cpp).

#include <cstdint>

#include <basekit.h>

#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "style/UIStyleData.h"

class CUIStyleMgr : public IUIStyleMgr {
public:
    CUIStyleMgr();
    ~CUIStyleMgr() override;

    void* Msg(MSGDISPATCH) override;

    void* OnAddSet(MSGP);
    void* OnApply();
    void* OnFillList(MSGP);
    void* OnSelect(MSGP);
    void* OnPaintCtlBack(MSGP);
    void* OnPaintCtlFrame(MSGP);
    void* OnInsetRect(MSGP);
    void* OnFitRect(MSGP);
    void* OnPaintChildren(MSGP);
    void* OnPaintCaptionBack(MSGP);
    void* OnPaintCaptionFrame(MSGP);
    void* OnGetColor(MSGP);
    void* OnGetImage(MSGP);
    void* OnTextHeight();
    void* OnBeginPaint(MSGP);
    void* OnSetElement(MSGP);
    void* OnPaint(MSGP);
    void* OnPaintBack(MSGP);
    void* OnPaintGlyph(MSGP);
    void* OnPaintBorder(MSGP);
    void* OnPaintText(MSGP);
    void* OnPaintImage(MSGP);
    void* OnPaintIcon(MSGP);
    void* OnPaintLine(MSGP);
    void* OnDataChanged(MSGP);
    // Composite pieces.
    void* OnPaintCaption(MSGP);
    void* OnCaptionHitTest(MSGP);
    void* OnPaintGroupBox(MSGP);
    void* OnPaintTreeRow(MSGP);
    void* OnHitExpander(MSGP);
    void* OnPaintListRow(MSGP);
    void* OnPaintScrollBar(MSGP);
    void* OnHitScrollBar(MSGP);

    // The content items an open element holds at most.
    static constexpr uint32_t kMaxQueued = 10;

private:
    enum class ItemKind : uint32_t { Text, Image, Icon, Line };
    struct Item {
        ItemKind kind;
        uint32_t state;
        const void* what;   // text or image
        uint32_t arg;       // alignment or line kind
        int32_t left, right;
    };
    // The scroll-bar geometry, always in the frame of a horizontal bar: a
    // vertical bar is computed with x and y exchanged.
    struct BarGeometry {
        RECT back, fwd, thumb, pageBack, pageFwd, track;
        int32_t travelMax, travelMin;
        MSGS_DrawLine line1, line2;
    };

    const UIPARTSTYLE* Rec(uint32_t element, uint32_t state) const;
    void PointAtBuiltIn(UIDataSet set);
    void PointAtBlock(uint8_t* block);
    uint8_t* BuildBlock();
    void SetControl(IMObject* control);
    void SetUIFont();
    bool Queue(ItemKind kind, uint32_t state, const void* what, uint32_t arg, int32_t left, int32_t right);
    int32_t Text(uint32_t state, const char16_t* text, uint32_t align);
    int32_t Image(uint32_t state, IImage* image, uint32_t align);
    int32_t Icon(uint32_t state);
    int32_t Line(uint32_t state, uint32_t kind);
    void Back(uint32_t state);
    void Border(uint32_t state);
    void Glyph(uint32_t state);
    void SideLine();
    void BarLayout(const RECT& bar, double fraction);
    RECT BarRect(const RECT& horizontal) const;

    // The current style: elements 0-10 by state, then elements 11-16.
    const UIPARTSTYLE* m_states[kUIStateElements * kUIStates] = {};
    const UIPARTSTYLE2* m_singles[kUISingleElements] = {};

    // The paint in progress.
    IMObject* m_control = nullptr;     // not held
    IDraw* m_draw = nullptr;           // not held
    RECT* m_rect = nullptr;
    RECT* m_elemRect = nullptr;
    RECT* m_savedRect = nullptr;
    uint32_t m_element = 0;
    uint32_t m_prevElement = 0;
    int32_t m_left = 0;
    int32_t m_right = 0;
    int32_t m_markLeft = 0;
    int32_t m_markRight = 0;
    int32_t m_lastX = 0;
    RECT m_content{};
    uint32_t m_textOverride = 0;
    uint8_t m_collecting = 0;
    Item m_queue[kMaxQueued]{};
    uint32_t m_queued = 0;
    // Rectangles the manager makes itself and lends to the paint state.
    RECT m_strip{};

    IStr* m_name = nullptr;
    INameTree* m_sets = nullptr;       // name -> block
    IMObject* m_list = nullptr;        // the list last filled, not held

    BarGeometry m_bar{};
    uint8_t m_barVertical = 0;
};
