#pragma once
// What the objects that show text share: the text style and insertion point
// that the metadata manager sets by key, the engine's text record built from
// them with its cached box, the font of the document's fonts table that
// measures and draws them, and the style's packed form in the records, which
// the single-line text and the text field item store alike from the style id
// to the justification (the multi-line text packs its style in an order of
// its own; a dimension sets the style afresh for each text it draws).

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"

class CBlockReader;
class CBlockWriter;

class KvwTextItem {
public:
    KvwTextItem();

    // The fields the metadata manager writes in place.
    TXSTYLE style{};
    GPOINT2D origin{};
    uint32_t fontId = 0;

    // The engine's record, built from the style and the origin.
    GTEXT2D& Item();
    GEXT3REC& Box() { return m_item.geom.box; }
    IMObject* Font() const { return m_font; }
    void SetFont(IMObject* font) { m_font = font; }
    // The box needs measuring again.
    void Invalidate() { m_item.geom.box.valid = 0; }

    // A data change: the box goes, and the font is found again when the
    // font id changed (changed is the field's address), when there is none
    // yet, or when its entry has gone; a font id of 0 becomes the document's
    // current one, and so does an id of no entry when fallBack is set.
    void Resolve(IMObject* doc, const void* changed, bool fallBack);

    // Drawing into gp: the box measured first when it is stale (ExtInvalid
    // set or never measured), then the text. Without a drawing font nothing
    // is drawn and the box is the insertion point.
    void Draw(CKvwEntity* obj, IMObject* gp, const char16_t* text);

    // The point lies within the measured box.
    bool Hit(const GPOINT3D& p) const;

    // The fields from the style id to the justification; line spacing below
    // version 40 as a percentage.
    bool ReadStyle(CBlockReader& in, uint32_t version);
    void WriteStyle(CBlockWriter& out, uint32_t version) const;

    // Copying from another item: style, origin, box, font id and font.
    void CopyFrom(const KvwTextItem& other);

    // The listing's line spacing, height and such come from the style; the
    // name of the justification from the font, or empty without one.
    const char16_t* AlignName() const;
    const char16_t* FontName() const;

private:
    void Build();
    void Measure(const char16_t* text);

    GTEXT2D m_item{};
    IMObject* m_font = nullptr;   // the fonts table's drawing font, not counted
};

// The single-precision hundredth by which percentages of the older files are
// read back.
constexpr double kKvwPercent = static_cast<double>(0.01f);
// Texts of more codes than the table has are placed as the first one.
constexpr uint32_t kKvwLastJustification = 20;
