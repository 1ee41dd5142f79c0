#pragma once
// A symbol reference, record type 12: places the definition of its name
// under a 4 × 4 transform. It keeps the name, not the definition: the
// definition is looked up by name (without regard to letter case) when it
// is needed and only cached, so a reference survives its definition's
// absence, draws nothing meanwhile, and finds a definition of that name
// again when one comes back. Copied into another drawing it brings its
// definition along.

#include <cstdint>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwSymRef final : public CKvwEntity {
public:
    // Made in the document and, when an owner is given, appended to it;
    // takes the document's current properties and fill.
    CKvwSymRef(IMObject* doc, IMObject* owner);
    ~CKvwSymRef() override;

    void* Msg(MSGDISPATCH) override;

    const char16_t* Name() const;
    const TMATD& Transform() const { return m_tm; }
    // The cached definition, looked up when the cache is empty.
    IMObject* Definition();

private:
    void* OnDraw(MSGP);
    void* OnDataChanged(MSGP);
    void* OnRemapToDoc(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnSetFillRec(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnGetInfo(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnSSFill(MSGP);
    void* OnDblClick(MSGP);
    void* OnTooltip(MSGP);
    void* OnMarkUsed();
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    GPOINT3D InsertionPoint() const { return {m_tm.m[3][0], m_tm.m[3][1], m_tm.m[3][2]}; }
    // True when the box must be measured again: never measured, marked out
    // of date, or the definition's content changed since.
    bool NeedsMeasure(IMObject* def) const;
    void Measure(IMObject* def);
    void DrawContent(IGeoProc* gp, IMObject* def);
    void Invalidate();
    bool HasContents();
    bool ReadOldBody(CBlockReader& in);
    bool ReadBody(CBlockReader& in, uint32_t version);

    MSGS_FStyleFillRec m_fill{};
    IMObject* m_def = nullptr;   // not held: emptied when the definition goes
    TMATD m_tm{};
    IStr* m_name;
    CKvwCachedExtents m_ext;
    uint32_t m_nesting = 0;
    uint8_t m_factory = 0;
    // The definition's change count when the box was measured.
    uint32_t m_measuredAt = 0;
};

IMObject* MakeKvwSymRef(IMObject* doc, IMObject* owner);
