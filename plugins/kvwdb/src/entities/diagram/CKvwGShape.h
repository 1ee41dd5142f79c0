#pragma once
// A diagram shape, record type 60: a box kept by its centre with one of
// seven outlines, a fill, an optional drop shadow and a one-line label
// typed in place on the canvas. Links attach to its five link points. It is
// a container as well: the objects of its own sub-list draw inside it (an
// open container) or only in a window on the shape (a closed one, the
// default), and objects dropped on an open container join it.

#include <cstdint>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

// The outlines, as the field "shape" names them.
enum KvwShapeKind : uint32_t {
    KVW_GS_RECT = 0,
    KVW_GS_RRECT = 1,
    KVW_GS_DIAMOND = 2,
    KVW_GS_TERMINAL = 3,
    KVW_GS_CIRCLE = 4,
    KVW_GS_ELLIPSE = 5,
    KVW_GS_FOLDER = 6,
};

class CKvwGShape final : public CKvwEntity {
public:
    CKvwGShape(IMObject* doc, IMObject* owner);
    ~CKvwGShape() override;

    void* Msg(MSGDISPATCH) override;

    const GPOINT2D& Centre() const { return m_centre; }
    const GSIZE2& Size() const { return m_size; }
    double Radius() const { return m_radius; }
    double TextHeight() const { return m_textHeight; }
    uint32_t Kind() const { return m_kind; }
    IStr* Label() const { return m_label; }
    bool IsOpenContainer() const { return m_open != 0; }
    bool HasShadow() const { return m_shadow != 0; }
    bool IsEditing() const { return m_editing != 0; }
    uint32_t FontId() const { return m_fontId; }
    const GEXT3REC& Extents() const { return m_ext; }

    // The name of a kind as the field lists it; a kind outside the list is
    // named by its number.
    static void KindName(uint32_t kind, IStr* out);

private:
    friend IMObject* MakeFolderShape(IMObject* doc, const GPOINT2D* pos, const GSIZE2* size);

    void* OnGetColor(MSGP);
    void* OnSetColor(MSGP);
    void* OnDropRcv(MSGP);
    void* OnDblClick(MSGP);
    void* OnHitTest(MSGP);
    void* OnDataChanged(MSGP);
    void* OnRemapToDoc(MSGP);
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnEditNewText();
    void* OnSetFillRec(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnScale(MSGP);
    void* OnLinkPoint(MSGP);
    void* OnEnumData(MSGP);
    void* OnRunText(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    void DrawFigure(IMObject* gp, uint32_t which);
    void DrawLabel(IMObject* gp);
    void StartTextEntry();

    MSGS_FStyleFillRec m_fill{};
    GPOINT2D m_centre{};
    GSIZE2 m_size{2.0, 1.0};
    double m_radius = 0.15;
    double m_textHeight = 0.15;
    IStr* m_label = nullptr;   // owned
    uint32_t m_textColor = 0;
    uint32_t m_fontId = 0;
    uint32_t m_kind = KVW_GS_RECT;
    uint8_t m_open = 0;
    uint8_t m_shadow = 0;
    uint8_t m_editing = 0;
    IMObject* m_font = nullptr;   // the font entry's drawing font, not held
    GEXT3REC m_ext{};
};

IMObject* MakeKvwGShape(IMObject* doc, IMObject* owner);

// A folder shape for a dropped bookmark folder: its box's lower-right corner
// at pos, its size, a Drop Receive event that moves dropped objects into it
// and a Double_Click event that opens a window on them, and the document's
// "Folder" fill style when it has one. Not yet in any list: the caller
// appends it where it belongs. Null when it cannot be made.
IMObject* MakeFolderShape(IMObject* doc, const GPOINT2D* pos, const GSIZE2* size);
