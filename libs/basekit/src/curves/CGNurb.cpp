/*
 * Holds a NURBS curve over 2-D or 3-D points, with one template serving both types. Init copies
 * the caller's points, optional weights and knots into counted arrays. It extends a closed curve
 * with repeated points and makes uniform knots when none are given. Init must succeed before Eval,
 * OnPoints, OnDump or CopyInto run, because MakeArrays also sizes the scratch vectors that Basis
 * reuses. Eval finds the knot span holding u, computes the nonzero basis values there and blends
 * the matching control points.
 */
#include "curves/CGNurb.h"

#include <type_traits>

#include "basekit/geometry/GeomBasic.h"
#include "basekit/strings/IStr.h"

namespace {

// Definitions beyond these are refused rather than allocated.
constexpr int32_t kMaxNurbDegree = 255;
constexpr int32_t kMaxNurbPts = 1 << 24;
constexpr uint32_t kMaxNurbSamples = 1 << 22;

bool SamePt(const GPOINT2D& a, const GPOINT2D& b)
{
    return DNSame2(&a, &b);
}

bool SamePt(const GPOINT3D& a, const GPOINT3D& b)
{
    return DNSame3(&a, &b);
}

void AddScaled(GPOINT2D* acc, const GPOINT2D& p, double s)
{
    acc->x += s * p.x;
    acc->y += s * p.y;
}

void AddScaled(GPOINT3D* acc, const GPOINT3D& p, double s)
{
    acc->x += s * p.x;
    acc->y += s * p.y;
    acc->z += s * p.z;
}

void DivideBy(GPOINT2D* p, double d)
{
    p->x /= d;
    p->y /= d;
}

void DivideBy(GPOINT3D* p, double d)
{
    p->x /= d;
    p->y /= d;
    p->z /= d;
}

// One point of the dump; the non-rational space form has always been
// written with a period before z.
void FormatPoint(IStr* line, int32_t i, const GPOINT2D& p, bool rational, double w)
{
    if (rational)
        StrFormat(line, u"iddd", u"point %1: x=%2, y=%3, w=%4", i, p.x, p.y, w);
    else
        StrFormat(line, u"idd", u"point %1: x=%2, y=%3", i, p.x, p.y);
}

void FormatPoint(IStr* line, int32_t i, const GPOINT3D& p, bool rational, double w)
{
    if (rational)
        StrFormat(line, u"idddd", u"point %1: x=%2, y=%3, z=%4, w=%5", i, p.x, p.y, p.z, w);
    else
        StrFormat(line, u"iddd", u"point %1: x=%2, y=%3. z=%4", i, p.x, p.y, p.z);
}

// A new counted array of n elements of the given size.
IArray* CountedArray(uint32_t elemSize, uint32_t n)
{
    // Points are made only of doubles, so double alignment serves both point and knot arrays. An
    // array that cannot be counted up is released, and null is returned.
    IArray* arr = MakeArray(elemSize, n, alignof(double));
    if (arr && !arr->ArrayAddCount(static_cast<int32_t>(n))) {
        arr->Release();
        arr = nullptr;
    }
    return arr;
}

// Nulls the member after release, so releasing it again does nothing.
void ReleaseArray(IArray** arr)
{
    if (*arr)
        (*arr)->Release();
    *arr = nullptr;
}

} // namespace

template <class Pt>
CGNurb<Pt>::~CGNurb()
{
    ReleaseArray(&m_ptsArr);
    ReleaseArray(&m_knotsArr);
    ReleaseArray(&m_weightsArr);
}

template <class Pt>
void* CGNurb<Pt>::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_NurbDump: return OnDump(MPPTR);
    case MSG_NurbGetInfo: return OnGetInfo(MPPTR);
    }
    return IM_RTN_IGNORED;
}

template <class Pt>
bool CGNurb<Pt>::MakeArrays(uint32_t nPts, uint32_t nKnots, bool rational)
{
    // On failure, the arrays already made stay in their members for the destructor to release. The
    // scratch vectors hold degree + 1 values, one per nonzero basis function, so m_degree must be
    // set before this call.
    m_ptsArr = CountedArray(sizeof(Pt), nPts);
    m_knotsArr = CountedArray(sizeof(double), nKnots);
    m_weightsArr = rational ? CountedArray(sizeof(double), nPts) : nullptr;
    if (!m_ptsArr || !m_knotsArr || (rational && !m_weightsArr))
        return false;
    m_pts = static_cast<Pt*>(m_ptsArr->ArrayData());
    m_knots = static_cast<double*>(m_knotsArr->ArrayData());
    m_weights = rational ? static_cast<double*>(m_weightsArr->ArrayData()) : nullptr;
    m_basis.assign(m_degree + 1, 0.0);
    m_left.assign(m_degree + 1, 0.0);
    m_right.assign(m_degree + 1, 0.0);
    return true;
}

template <class Pt>
bool CGNurb<Pt>::Init(int32_t degree, bool closed, int32_t nPts, const Pt* pts, const double* knots,
                      const double* weights)
{
    // When knots are given they must hold degree + total + 1 values, counted after the closed
    // extension. When weights are given they must hold nPts values.
    if (!pts || degree < 1 || degree > kMaxNurbDegree || nPts < 1 || nPts > kMaxNurbPts)
        return false;
    // A closed curve repeats its first points at the end: degree − 1 of them
    // from the second when the ends already meet, else degree from the first.
    int32_t extra = 0;
    int32_t from = 0;
    if (closed) {
        // Example with degree 3 and points p0..p4. When p0 equals p4, the stored points are
        // p0..p4, p1, p2 (seven). Otherwise they are p0..p4, p0, p1, p2 (eight).
        bool ends = SamePt(pts[0], pts[nPts - 1]);
        extra = ends ? degree - 1 : degree;
        from = ends ? 1 : 0;
        // A curve with too few points to repeat cannot be closed, such as two distinct points at
        // degree 3.
        if (from + extra > nPts)
            return false;
    }
    int32_t total = nPts + extra;
    // Every span needs degree + 1 control points.
    if (total <= degree)
        return false;
    m_degree = degree;
    m_closed = closed ? 1 : 0;
    m_rational = weights ? 1 : 0;
    m_nPts = total;
    m_nKnots = degree + total + 1;
    // The uniform closed knots divide by this.
    int32_t closedDiv = m_nKnots - degree - 4;
    // closedDiv equals total − 3. For degree 3 and seven stored points there are 11 knots, and
    // closedDiv is 4.
    if (closed && !knots && closedDiv <= 0)
        return false;
    if (!MakeArrays(total, m_nKnots, weights != nullptr))
        return false;

    for (int32_t i = 0; i < total; ++i)
        m_pts[i] = pts[i < nPts ? i : from + (i - nPts)];
    // The weights are the caller's, one per given point, extended as the
    // points were.
    for (int32_t i = 0; weights && i < total; ++i)
        m_weights[i] = weights[i < nPts ? i : from + (i - nPts)];

    if (knots) {
        for (int32_t i = 0; i < m_nKnots; ++i)
            m_knots[i] = knots[i];
    } else if (!closed) {
        // Clamped uniform: degree + 1 zeros, the inner knots, degree + 1 ones.
        int32_t inner = m_nKnots - 2 * (degree + 1);
        // Degree 3 with five points gives nine knots, one of them inner, with c = 0.5: 0, 0, 0, 0,
        // 0.5, 1, 1, 1, 1.
        double c = 1.0 / (inner + 1);
        int32_t i = 0;
        for (; i <= degree; ++i)
            m_knots[i] = 0.0;
        for (int32_t k = 1; k <= inner; ++k)
            m_knots[i++] = k * c;
        for (; i < m_nKnots; ++i)
            m_knots[i] = 1.0;
    } else {
        // Degree 3 with seven points gives c = 0.25. Knots 3..10 run from 0 to 1.75, and knots
        // 0..2 are −0.75, −0.5, −0.25, so the spacing stays even throughout.
        double c = 1.0 / closedDiv;
        for (int32_t i = degree; i < m_nKnots; ++i)
            m_knots[i] = (i - degree) * c;
        for (int32_t k = 1; k <= degree; ++k)
            m_knots[degree - k] = -k * c;
    }
    return true;
}

template <class Pt>
int32_t CGNurb<Pt>::FindSpan(double u) const
{
    // last equals total − 1, the final span. Any u that lies in no half-open span, including u at
    // the end knot or below the start, gets the final span. With the clamped nine knots above, u =
    // 1 falls in span 4.
    int32_t last = m_nKnots - m_degree - 2;
    for (int32_t i = m_degree; i < last; ++i)
        if (m_knots[i] <= u && u < m_knots[i + 1])
            return i;
    return last;
}

template <class Pt>
void CGNurb<Pt>::Basis(int32_t span, double u)
{
    // Raises the basis values one degree at a time, in place. left and right hold u's distances to
    // the knots around the span, and saved carries each value's share into the next slot.
    double* n = m_basis.data();
    double* left = m_left.data();
    double* right = m_right.data();
    n[0] = 1.0;
    for (int32_t j = 1; j <= m_degree; ++j) {
        left[j] = u - m_knots[span + 1 - j];
        right[j] = m_knots[span + j] - u;
        double saved = 0.0;
        for (int32_t r = 0; r < j; ++r) {
            double t = n[r] / (right[r + 1] + left[j - r]);
            n[r] = saved + right[r + 1] * t;
            saved = left[j - r] * t;
        }
        n[j] = saved;
    }
}

template <class Pt>
Pt CGNurb<Pt>::Eval(double u)
{
    int32_t span = FindSpan(u);
    Basis(span, u);
    Pt sum{};
    double weightSum = 0.0;
    for (int32_t k = 0; k <= m_degree; ++k) {
        // The span's basis values weight control points span − degree through span.
        int32_t idx = span - m_degree + k;
        double f = m_basis[k];
        // A rational curve weights each basis value and divides the blended point by the sum of
        // those weights.
        if (m_rational) {
            f *= m_weights[idx];
            weightSum += f;
        }
        AddScaled(&sum, m_pts[idx], f);
    }
    if (m_rational)
        DivideBy(&sum, weightSum);
    return sum;
}

template <class Pt>
void* CGNurb<Pt>::OnEval(MSGP)
{
    using EvalRec = std::conditional_t<std::is_same_v<Pt, GPOINT2D>, MSGS_NurbEval2, MSGS_NurbEval3>;
    MPARMPTR(const EvalRec*, rec);
    // A null record or null output pointer is ignored.
    if (rec && rec->out)
        *rec->out = Eval(rec->u);
    return IM_RTN_NOTHING;
}

template <class Pt>
void* CGNurb<Pt>::OnPoints(MSGP)
{
    constexpr bool kPlane = std::is_same_v<Pt, GPOINT2D>;
    using EvalRec = std::conditional_t<kPlane, MSGS_NurbEval2, MSGS_NurbEval3>;
    MPARMPTR(const MSGS_NurbPoints*, rec);
    // n + 1 samples are made, so n is held below the cap before the addition.
    if (!rec || rec->n >= kMaxNurbSamples)
        return IM_RTN_NULL;
    uint32_t n = rec->n;
    IArray* arr = CountedArray(sizeof(Pt), n + 1);
    if (!arr)
        return IM_RTN_NULL;
    auto* out = static_cast<Pt*>(arr->ArrayData());
    for (uint32_t i = 0; i <= n; ++i) {
        // Each point through the curve's own evaluation message; a count of
        // 0 asks for the start alone.
        EvalRec ev{n ? static_cast<double>(i) / n : 0.0, &out[i]};
        // Parameters run evenly from 0 to 1 in steps of 1 / n.
        Msg(kPlane ? MSG_NurbEval2 : MSG_NurbEval3, &ev);
    }
    return arr;
}

template <class Pt>
void* CGNurb<Pt>::CopyInto(CGNurb* blank)
{
    // blank is consumed: it is returned filled on success and released on failure.
    if (!blank)
        return IM_RTN_NULL;
    // These fields are copied first because MakeArrays sizes the scratch vectors from blank's own
    // m_degree.
    blank->m_degree = m_degree;
    blank->m_closed = m_closed;
    blank->m_rational = m_rational;
    blank->m_nPts = m_nPts;
    blank->m_nKnots = m_nKnots;
    if (!blank->MakeArrays(m_nPts, m_nKnots, m_rational != 0)) {
        blank->Release();
        return IM_RTN_NULL;
    }
    for (int32_t i = 0; i < m_nPts; ++i)
        blank->m_pts[i] = m_pts[i];
    for (int32_t i = 0; m_rational && i < m_nPts; ++i)
        blank->m_weights[i] = m_weights[i];
    for (int32_t i = 0; i < m_nKnots; ++i)
        blank->m_knots[i] = m_knots[i];
    return blank;
}

template <class Pt>
void* CGNurb<Pt>::OnDump(MSGP)
{
    MPARMPTR(IStr*, out);
    IStr* line = out ? MakeStr() : nullptr;
    if (!line)
        return IM_RTN_NOTHING;
    // Each line is formatted on its own and appended.
    auto append = [out, line] { out->StrAppend(line->StrText()); };
    // The header names CGNurb2 for both point types.
    StrFormat(line, u"i", u"\nCGNurb2 object: Rational = %1\n", int32_t{m_rational});
    append();
    StrFormat(line, u"iiii", u" degree: %1\n closed: %2\n nPts: %3\n nKnots: %4\n", m_degree, int32_t{m_closed},
              m_nPts, m_nKnots);
    append();
    // Reads the array counts directly, so the arrays must exist, as they do after a successful
    // Init.
    uint32_t nPtsArr = m_ptsArr->ArrayCount();
    uint32_t nWeights = m_weightsArr ? m_weightsArr->ArrayCount() : 0;
    // Flags a rational curve whose weight count differs from its point count.
    if (m_rational && nWeights != nPtsArr) {
        StrFormat(line, u"nn", u"  ** # ctrlpts (%1) != # weights (%2)", nPtsArr, nWeights);
        append();
    }
    // The points follow one another on one line, the knots on the next.
    for (int32_t i = 0; i < m_nPts; ++i) {
        FormatPoint(line, i, m_pts[i], m_rational != 0, m_rational ? m_weights[i] : 0.0);
        append();
    }
    out->StrAppend(u"\r\n");
    for (int32_t i = 0; i < m_nKnots; ++i) {
        StrFormat(line, u"id", u"  knot %1: %2", i, m_knots[i]);
        append();
    }
    out->StrAppend(u"\r\n");
    line->Release();
    return IM_RTN_NOTHING;
}

template <class Pt>
void* CGNurb<Pt>::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_NurbGetInfo*, info);
    // A null info is ignored. Otherwise the pointers handed back lead into the curve's own arrays
    // and stay valid only while the curve holds them.
    if (!info)
        return IM_RTN_NOTHING;
    *info = MSGS_NurbGetInfo{m_degree, m_closed, m_nPts, m_nKnots, m_rational, m_pts,
                             m_rational ? m_weights : nullptr, m_knots};
    return IM_RTN_NOTHING;
}

// The member definitions live only in this file, so these two point types are the only ones
// available.
template class CGNurb<GPOINT2D>;
template class CGNurb<GPOINT3D>;
