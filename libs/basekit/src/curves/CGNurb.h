#pragma once
// What plane and space NURBS curves share: construction, evaluation,
// copying, description and the text dump. CGNurb2 and CGNurb3 add their own
// point messages.

#include <cstdint>
#include <new>
#include <vector>

#include "basekit/arrays/IArray.h"
#include "basekit/core/MsgVocab.h"
#include "basekit/geometry/IGNurb.h"

template <class Pt>
class CGNurb : public IGNurb {
public:
    ~CGNurb() override;

    void* Msg(MSGDISPATCH) override;

    // Takes the definition; false when it cannot make a curve.
    bool Init(int32_t degree, bool closed, int32_t nPts, const Pt* pts, const double* knots, const double* weights);

protected:
    void* OnEval(MSGP);
    void* OnPoints(MSGP);
    // Fills a blank curve of the same class with copies of this one.
    void* CopyInto(CGNurb* blank);

private:
    void* OnDump(MSGP);
    void* OnGetInfo(MSGP);

    Pt Eval(double u);
    int32_t FindSpan(double u) const;
    void Basis(int32_t span, double u);
    bool MakeArrays(uint32_t nPts, uint32_t nKnots, bool rational);

    int32_t m_degree = 0;
    uint8_t m_closed = 0;
    uint8_t m_rational = 0;
    int32_t m_nPts = 0;
    int32_t m_nKnots = 0;
    IArray* m_ptsArr = nullptr;
    IArray* m_knotsArr = nullptr;
    IArray* m_weightsArr = nullptr;
    Pt* m_pts = nullptr;
    double* m_knots = nullptr;
    double* m_weights = nullptr;
    // Basis values of the last evaluation and the triangle's scratch rows.
    std::vector<double> m_basis;
    std::vector<double> m_left;
    std::vector<double> m_right;
};

// A curve of class C from its definition, or null.
template <class C, class Pt>
IMObject* NewNurb(int32_t degree, bool closed, int32_t nPts, const Pt* pts, const double* knots, const double* weights)
{
    C* curve = new (std::nothrow) C;
    if (curve && !curve->Init(degree, closed, nPts, pts, knots, weights)) {
        curve->Release();
        curve = nullptr;
    }
    return curve;
}
