#pragma once
// What the four kinds of grid share: the name, the origin, the automatic
// colours and the protected flag, the record frame of every version (kind,
// flags, name, then the kind's fields), the preparation of the processor
// before drawing, deletion and the answers of a grid that neither draws nor
// snaps. Each kind gives its fields, its derived values and its report.

#include "tables/CKvwTableItem.h"

// The item codes of the four kinds, in kind order.
constexpr uint16_t kKvwGridFirstSub = 145;
constexpr uint16_t kKvwGridLastSub = 148;

// The grids' stored flag bits.
constexpr uint32_t kKvwGridProtectedBit = 0x80;
constexpr uint32_t kKvwGridNoAutoColorBit = 0x04;

// The default colours.
constexpr uint32_t kKvwGridMinorColor = 0x30C0C0C0;
constexpr uint32_t kKvwGridMajorColor = 0x60FFB080;
constexpr uint32_t kKvwGridDivisions = 4;
constexpr uint32_t kKvwGridMajorEvery = 5;

class CKvwGrid : public CKvwTableItem {
public:
    CKvwGrid(IMObject* doc, IMObject* table, uint32_t kind);

    void* Msg(MSGDISPATCH) override;

    uint32_t Kind() const { return m_kind; }
    // By name: a new object id and the derived values.
    void Named(const char16_t* name);

protected:
    // The flag bits of the kind beside protected and automatic colours.
    virtual uint32_t KindFlags() const { return 0; }
    virtual void SetKindFlags(uint32_t) {}
    // The kind's fields after the name.
    virtual uint32_t FieldsSize(uint32_t version) const = 0;
    virtual void WriteFields(CBlockWriter& out, uint32_t version) = 0;
    virtual void ReadFields(CBlockReader& in, uint32_t version) = 0;
    // The fields of the oldest files, after the name.
    virtual void ReadOldestFields(CBlockReader& in) = 0;
    // Recomputes what follows from the stored fields.
    virtual void Derive() = 0;
    // The colour fields whose change clears the automatic colours.
    virtual bool IsColorField(const void* field) const { return field == &m_color; }
    virtual void Report(MSGS_MDMEnumObjData* m) = 0;
    virtual void* DrawLines(IGeoProc*, uint8_t) { return IM_RTN_NULL; }
    virtual void* Snap2(GPOINT2D*, bool) { return IM_RTN_NULL; }
    virtual void* Snap3(GPOINT3D*, bool) { return IM_RTN_NULL; }

    uint32_t BodySize(uint32_t version) override;
    void WriteBody(CBlockWriter& out, uint32_t version) override;
    bool ReadBody(CBlockReader& in, uint32_t version) override;

    // The table's revision: the newest fields are read only above 3.
    uint32_t Revision();
    void* AskDoc(uint32_t msg, void* parm = nullptr);
    static void ReportField(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type);
    void ReportName(MSGS_MDMEnumObjData* m);

    GPOINT3D m_origin{};
    uint32_t m_color = kKvwGridMinorColor;
    uint8_t m_autocolor = 1;
    uint8_t m_protected = 0;
    IStr* m_nameField = nullptr;   // the name, as the report hands it out

private:
    void* OnDelete();
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnEnumData(MSGP);

    uint32_t m_kind;
};
