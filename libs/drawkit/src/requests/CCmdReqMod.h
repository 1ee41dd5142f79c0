#pragma once
// The point modifiers: a keyword typed at a point request starts one, as
// a request of that point request. It asks through the ordinary requests
// for what it needs (a picked object, a number, a distance, a bearing, a
// point), works out one point and hands it to the point request, or ends
// without one and the point request waits on. The modifiers that bind the
// cursor (same X/Y/Z, a line through the last point, a reference point)
// become the cursor tracker while they run and give the slot back after.

#include "requests/CCmdReq.h"

class CCmdReqMod : public CCmdReq {
public:
    // Starts the modifier a typed keyword names; false when text is none.
    static bool StartFromText(const char16_t* text);
    // Whether the text (letter case aside) is one of the modifiers' keywords.
    static bool IsKeyword(const char16_t* text);

    explicit CCmdReqMod(uint32_t keyword);
    ~CCmdReqMod() override;

private:
    enum Keyword : uint32_t {
        K_EPT = 1, K_CEN, K_MID, K_ORG, K_ON, K_PCT, K_DIST, K_DIST0, K_DIST1, K_DEG, K_SAMEX, K_SAMEY,
        K_SAMEZ, K_REF, K_PRL, K_PRP, K_ANG, K_BRNG, K_EPTS, K_MIDS, K_PCTS, K_FIXD, K_TAN, K_INT,
    };

    // Runs the first request of the keyword.
    void Begin();
    void Ask(uint32_t phase, const char16_t* request);
    void BecomeTracker();
    void* OnOther(MSGDISPATCH) override;
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdGetWorkEnt(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDbl(MSGP) override;
    void* OnCmdDist(MSGP) override;
    void* OnCmdBrng(MSGP) override;
    void* OnCmdEnt(MSGP) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdAdjustCsrPt(MSGP) override;
    void* OnModDrawCsr(MSGP);
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;
    // The construction line through the reference point along dir, then a
    // 3-D point bound to it.
    void AlongLine(const GPOINT3D& dir);
    // The point the keyword takes from ent near c; false when it has none.
    bool PointFromEntity(IMObject* ent, const GPOINT3D& c, GPOINT3D* out, uint32_t* kind) const;
    void* EndWithPoint(uint32_t id, uint32_t kind, const GPOINT3D& ref, const GPOINT3D& pt);

    uint32_t m_phase = 0;
    uint32_t m_keyword;
    const char16_t* m_keywordText = nullptr;
    double m_value = 0.0;
    GPOINT3D m_p0{};
    GPOINT3D m_rawCsr{};
    GPOINT3D m_dir{};
    GLINE3D m_line{};
    IMObject* m_prevTracker = nullptr;
    IMObject* m_subReq = nullptr;      // not held; compared only
    IMObject* m_first = nullptr;       // not held
    IMObject* m_second = nullptr;      // not held
};
