#pragma once
// The tool palette, record type 224: a box with square or arc-cut corners
// and an optional header bar with a label, holding tools. The tools are
// ordinary drawing objects kept as the palette's children: drawn on top of
// it, picked before it, moved, transformed, listed, copied and stored with
// it. Objects dropped onto the palette become tools. The tool window shows
// a copy of a palette and may fold its body away so that only the header
// shows.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "entities/box/KvwBox.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwToolPalette final : public CKvwEntity {
public:
    CKvwToolPalette(IMObject* doc, IMObject* owner);
    ~CKvwToolPalette() override;

    void* Msg(MSGDISPATCH) override;

    const GPOINT3D& Origin() const { return m_origin; }
    const GSIZE3& Size() const { return m_size; }
    const GSIZE2& Margin() const { return m_margin; }
    double TextHeight() const { return m_txHeight; }
    double Radius() const { return m_radius; }
    double HeaderHeight() const { return m_hdrHeight; }
    // Left, top, right, bottom.
    const double* LabelBox() const { return m_labelBox; }
    IStr* Label() const { return m_label; }
    uint32_t TextColor() const { return m_textColor; }
    uint32_t FontId() const { return m_fontId; }
    uint32_t Reserved() const { return m_reserved; }
    bool Factory() const { return m_factory != 0; }
    bool ShowLabel() const { return m_showLabel != 0; }
    bool BodyShown() const { return m_bodyShown != 0; }
    bool Editing() const { return m_editing != 0; }

    static CKvwToolPalette* From(IMObject* obj) { return dynamic_cast<CKvwToolPalette*>(obj); }

private:
    void* OnGetColor(MSGP);
    void* OnSetColor(MSGP);
    void* OnDblClick(MSGP);
    void* OnHitTest(MSGP);
    void* OnDataChanged(MSGP);
    void* OnRemap(MSGP);
    void* OnEditNewText();
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnScale(MSGP);
    void* OnCheckResize(MSGP);
    void* OnPrepResize(MSGP);
    void* OnKeyPoint(MSGP);
    void* OnEnumData(MSGP);
    void* OnCollapse(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    void DrawHeader(IMObject* gp);
    void EditLabel();
    bool InHeader(const GPOINT3D& pt) const;
    KvwBoxEdges Edges() const;

    MSGS_FStyleFillRec m_fill{};
    GPOINT3D m_origin{0.0, 0.0, 0.0};
    GSIZE3 m_size{2.0, 1.0, 0.0};
    GSIZE2 m_margin{0.1, 0.03};
    double m_txHeight = 0.15;
    double m_radius = 0.15;
    IStr* m_label = nullptr;        // owned, never null once made
    uint32_t m_reserved = 0;
    uint32_t m_textColor = 0;
    uint8_t m_factory = 0;
    uint8_t m_showLabel = 1;
    uint8_t m_bodyShown = 1;
    uint8_t m_editing = 0;
    uint32_t m_fontId = 0;
    IMObject* m_font = nullptr;     // the font entry's drawing font, not held
    double m_hdrHeight = 0.0;
    double m_labelBox[4] = {};
    GEXT3REC m_ext{};
};

IMObject* MakeKvwToolPalette(IMObject* doc, IMObject* owner);
