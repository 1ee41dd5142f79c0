#pragma once
// What both kinds of line style share: the record frame (index, kind,
// flags, name), registration under the index, deletion, the used mark, the
// scale, the sample that the style-sample control draws, and the stepping
// of a line that the drawing engine asks for piece by piece.

#include "tables/CKvwTableItem.h"

constexpr uint16_t kKvwLStyle0Sub = 131;
constexpr uint16_t kKvwLStyle1Sub = 132;

class CKvwLStyle : public CKvwTableItem {
public:
    CKvwLStyle(IMObject* doc, IMObject* table, uint16_t sub);

    void* Msg(MSGDISPATCH) override;

    // By name: the table's next index, registered under it, a new id.
    void Named(const char16_t* name, uint16_t flags);
    // By name under a given index, which the table's counter does not give.
    void Named(const char16_t* name, uint16_t flags, uint32_t index);

    virtual uint16_t& Index() = 0;
    virtual uint16_t& Flags() = 0;
    virtual uint32_t& IdCopy() = 0;
    // The own scale as stored.
    virtual float OwnScale() const = 0;
    virtual void SetOwnScale(float s) = 0;
    // Takes the other style's whole record (index and flags too) but its
    // name; the other one is of the same kind.
    virtual void CopyRecord(CKvwLStyle& other) = 0;

    // The table's scale, 1.0 without a table.
    double TableScale();
    // A new style of the same kind, the last child of `parent`.
    virtual CKvwLStyle* MakeSame(IMObject* doc, IMObject* parent) const = 0;

protected:
    virtual void* Record() = 0;
    virtual void* Apply(MSGS_LStyleApply* m) = 0;
    virtual uint32_t Dashed() const = 0;
    // The body after the name; the part before it is written here.
    virtual uint32_t TailSize(uint32_t version) const = 0;
    virtual void WriteTail(CBlockWriter& out, uint32_t version) = 0;
    virtual bool ReadTail(CBlockReader& in, uint32_t version) = 0;

    uint32_t BodySize(uint32_t version) override;
    void WriteBody(CBlockWriter& out, uint32_t version) override;
    bool ReadBody(CBlockReader& in, uint32_t version) override;
    void Register();

    // The world length of one device pixel, which no step may undercut.
    static double PixelUnits(IGeoProc* gp);

    uint8_t m_showName = 1;

private:
    void* OnDuplicate(MSGP);
    void* OnDelete();
    void* OnSetScale(MSGP);
    void* OnGetScale(MSGP);
    void* OnSampleDraw(MSGP);
    void* OnSampleColor(MSGP);
};

// Line-style kinds as the record stores them.
constexpr uint8_t kKvwLStyleStoredPattern = 0;
constexpr uint8_t kKvwLStyleStoredSegments = 1;
