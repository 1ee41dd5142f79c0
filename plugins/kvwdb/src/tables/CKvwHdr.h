#pragma once
// The drawing header: the one table object in slot 0 that keeps the
// drawing-wide settings stored with the file (the counter that numbers the
// objects, the current sheet, the drawing-tool switches, the tracking mode,
// the document colours, the default arrowhead, the current line weight and
// background fill) and a run of stored values it keeps and writes back. The
// document hands it every message of its own class it does not answer
// itself, so commands, views and objects ask these of the document.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"
#include "basekit/protocol/ObjKinds.h"

// The default arrowhead as the header keeps it: its length and width in
// drawing units and the two bytes stored beside them.
struct KVWARROWSIZE {
    float length;
    float width;
    uint8_t shape;
    uint8_t thickness;
};

// The bytes of the header's stored fields; its body is never written shorter.
constexpr uint32_t kKvwHdrFieldBytes = 498;

class CKvwHdr : public CKvwEntity {
public:
    // Registers itself under id 0, takes table slot 0 and joins the
    // document's "IBlocks" list.
    explicit CKvwHdr(IMObject* doc);

    void* Msg(MSGDISPATCH) override;

private:
    // The stored fields, read as a whole or not at all.
    struct Stored {
        uint8_t level = 6;
        uint8_t writerVersion = 0;
        uint32_t lineColor = 0xFF000000;
        uint32_t bkColor = 0;
        uint32_t color3 = 0xFF000000;
        uint32_t color2 = 0xFFFFFFFF;
        uint32_t color6 = 0xFFFF00FF;
        uint32_t words[17] = {};
        uint32_t toolFlags = 0x83;
        uint32_t nextId = 0;
        double value1 = 1.0;
        uint8_t bytes5[5] = {0, 0, 5, 4, 0};
        uint32_t fillColor = 0;
        float value2 = 0.0f;
        uint8_t bytes2[2] = {8, 5};
        uint8_t trackCode = 0;
        uint8_t bytes21[21] = {};
        float values13[13] = {0.15f, 0.2f, 0.25f, 0.5f, 0.0f, 0.00784015f, 0.011811f, 0.019685f, 0.027559f, 0.1f,
            0.25f, 0.5f, 1.0f};
        KVWARROWSIZE arrow{0.18f, 0.08f, 0, 0};
        float value3 = 6.0f;
        uint32_t backFill = 0;
        uint32_t lineWeight = 0;
        uint32_t curSheet = 0;
    };

    void* OnAssignId(MSGP);
    void* OnRaiseNextId(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize();
    void* OnSetBkColor(MSGP);
    void* OnGetArrowSize();
    void* OnGetTrackMode();
    void* OnSetTrackMode(MSGP);
    void* OnGetItemStyle();
    void* OnToolFlag(uint32_t bit);
    void* OnSetToolFlag(uint32_t bit, MSGP);
    void* OnGetCurSheetObj();
    void* OnSetCurSheet(MSGP);
    void* OnReadColor(MSGP);
    void* OnWriteColor(MSGP);
    void* OnGetCurProps(MSGP);
    void* OnGetColor(MSGP);
    void* OnSetColor(MSGP);
    void* OnSetLineWidth(MSGP);
    void* OnSetBackFill(MSGP);

    bool ReadCurrent(CBlockReader& in, Stored* f, uint32_t version);
    bool ReadOldest(CBlockReader& in, Stored* f);
    void TakeColors(Stored* f, uint32_t version);
    void TakeNextId(Stored* f, uint32_t stored, uint32_t version);
    void WriteBody(CBlockWriter& out, uint32_t version);
    uint32_t ReadColor(uint32_t stored) const;
    uint32_t StoredColor(uint32_t color, uint32_t version) const;
    void SetFillColor(uint32_t color);
    void HideOtherSheets(IMObject* current);
    uint32_t BodyBytes() const;

    KVWITEMHDR m_head{512, 0, 0};
    uint32_t m_recSize = 506;
    Stored m_f;
    uint8_t m_oldColors = 1;
    uint32_t m_oldColorOut = 1;
    uint32_t m_idBase = 0;
    ITEMSTYLE m_screenStyle;
    ITEMSTYLE m_printStyle;
};

// A new header with its defaults, in slot 0 and the "IBlocks" list.
IMObject* MakeKvwHdr(IMObject* doc);
