/*
 * Keeps a fixed stack of kTMStackLevels matrices, with m_top indexing the current one; level 0
 * starts as identity and is never popped. Msg routes each message to a handler. Identity, set,
 * multiply, translate, scale and rotate change only the top level, and each "Pre" message
 * multiplies on the other side through Combine. Push copies the top upward, while the PushMul
 * messages store the product of a supplied matrix and the old top in the new level. The point and
 * vector transforms use the top only while at least one level has been pushed.
 */
#include "geometry/CTMStack.h"

#include "basekit/geometry/GeomXform.h"

#include <new>

ITMStack* MakeTMStack()
{
    return new (std::nothrow) CTMStack;
}

CTMStack::CTMStack()
{
    TMIdentity(&m_levels[0]);
}

void* CTMStack::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_TMIdentity: return OnIdentity();
    case MSG_TMPush: return OnPush();
    case MSG_TMPop: return OnPop();
    case MSG_TMMult: return OnMult(MPPTR, false);
    case MSG_TMPreMult: return OnMult(MPPTR, true);
    case MSG_TMSet: return OnSet(MPPTR);
    case MSG_TMGet: return OnGet(MPPTR);
    // The pointer addresses the level current at the time of the call; after a later push or pop
    // it no longer refers to the top.
    case MSG_TMTop: return &Top();
    case MSG_TMTranslate: return OnTranslate(MPPTR, false);
    case MSG_TMPreTranslate: return OnTranslate(MPPTR, true);
    case MSG_TMScale: return OnScale(MPPTR, false);
    case MSG_TMPreScale: return OnScale(MPPTR, true);
    case MSG_TMRotZ: return OnRotate(MPPTR, TMRotXY, false);
    case MSG_TMPreRotZ: return OnRotate(MPPTR, TMRotXY, true);
    case MSG_TMRotX: return OnRotate(MPPTR, TMRotYZ, false);
    case MSG_TMPreRotX: return OnRotate(MPPTR, TMRotYZ, true);
    case MSG_TMRotY: return OnRotate(MPPTR, TMRotZX, false);
    case MSG_TMPreRotY: return OnRotate(MPPTR, TMRotZX, true);
    case MSG_TMXformP3: return OnXformP3(MPPTR);
    case MSG_TMXformP2: return OnXformP2(MPPTR);
    case MSG_TMPushMulF: return OnPushMulF(MPPTR);
    case MSG_TMPushMulD: return OnPushMulD(MPPTR);
    case MSG_TMPushMulAxes: return OnPushMulAxes(MPPTR);
    case MSG_TMXformDV2: return OnXformDV2(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CTMStack::Combine(const TMATD& m, bool pre)
{
    if (pre)
        MatMul3(&m, &Top(), &Top());
    else
        MatMul3(&Top(), &m, &Top());
}

bool CTMStack::PushProduct(const TMATD& a)
{
    // Full when the top is already the last level; nothing is written and the caller gets false.
    if (m_top >= kTMStackLevels - 1)
        return false;
    // Unlike OnPush, the new level is computed rather than copied, so the level below keeps its
    // matrix as the parent.
    MatMul3(&a, &m_levels[m_top], &m_levels[m_top + 1]);
    ++m_top;
    return true;
}

template <class T>
TMATD CTMStack::FromAffine(const T* v)
{
    TMATD a;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            a.m[c][r] = static_cast<double>(v[4 * r + c]);
    a.m[0][3] = a.m[1][3] = a.m[2][3] = 0.0;
    a.m[3][3] = 1.0;
    return a;
}

void* CTMStack::OnIdentity()
{
    TMIdentity(&Top());
    return IM_RTN_NOTHING;
}

void* CTMStack::OnPush()
{
    if (m_top >= kTMStackLevels - 1)
        return IM_RTN_FALSE;
    m_levels[m_top + 1] = m_levels[m_top];
    ++m_top;
    return IM_RTN_TRUE;
}

void* CTMStack::OnPop()
{
    // Popping at level 0 does nothing, so level 0 always remains.
    if (m_top > 0)
        --m_top;
    return IM_RTN_NOTHING;
}

void* CTMStack::OnMult(MSGP, bool pre)
{
    MPARMPTR(const TMATD*, m);
    if (m)
        Combine(*m, pre);
    return IM_RTN_NOTHING;
}

void* CTMStack::OnSet(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (m)
        Top() = *m;
    return IM_RTN_NOTHING;
}

void* CTMStack::OnGet(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (m)
        *m = Top();
    return IM_RTN_NOTHING;
}

void* CTMStack::OnTranslate(MSGP, bool pre)
{
    MPARMPTR(const double*, d);
    if (!d)
        return IM_RTN_NOTHING;
    TMATD t;
    TMIdentity(&t);
    // d must point to three doubles, x, y and z, and the scale handler reads s the same way.
    TMTran(&t, d[0], d[1], d[2]);
    Combine(t, pre);
    return IM_RTN_NOTHING;
}

void* CTMStack::OnScale(MSGP, bool pre)
{
    MPARMPTR(const double*, s);
    if (!s)
        return IM_RTN_NOTHING;
    TMATD t;
    TMIdentity(&t);
    TMScale(&t, s[0], s[1], s[2]);
    Combine(t, pre);
    return IM_RTN_NOTHING;
}

void* CTMStack::OnRotate(MSGP, void (*rotate)(TMATD*, double), bool pre)
{
    MPARMPTR(const double*, angle);
    if (!angle)
        return IM_RTN_NOTHING;
    TMATD r;
    TMIdentity(&r);
    rotate(&r, *angle);
    Combine(r, pre);
    return IM_RTN_NOTHING;
}

void* CTMStack::OnXformP3(MSGP)
{
    MPARMPTR(GPOINT3D*, p);
    // At level 0 the point is left untouched, whatever matrix level 0 holds.
    if (p && m_top > 0)
        TFormP3(&Top(), p);
    return IM_RTN_NOTHING;
}

void* CTMStack::OnXformP2(MSGP)
{
    MPARMPTR(GPOINT2D*, p);
    if (p && m_top > 0)
        TFormP2(&Top(), p);
    return IM_RTN_NOTHING;
}

void* CTMStack::OnPushMulF(MSGP)
{
    MPARMPTR(const float*, v);
    if (!v)
        return IM_RTN_FALSE;
    return PushProduct(FromAffine(v)) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CTMStack::OnPushMulD(MSGP)
{
    MPARMPTR(const double*, v);
    if (!v)
        return IM_RTN_FALSE;
    return PushProduct(FromAffine(v)) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CTMStack::OnPushMulAxes(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_FALSE;
    TMATD a = *m;
    // Values the caller left in the fourth column are discarded, so only the axes and translation
    // reach the product.
    a.m[0][3] = a.m[1][3] = a.m[2][3] = 0.0;
    a.m[3][3] = 1.0;
    return PushProduct(a) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CTMStack::OnXformDV2(MSGP)
{
    MPARMPTR(double*, v);
    if (!v || m_top == 0)
        return IM_RTN_NOTHING;
    // Copied through a GPOINT2D because the caller passes two bare doubles; v must hold at least
    // two.
    GPOINT2D d{v[0], v[1]};
    TFormDV2(&Top(), &d);
    v[0] = d.x;
    v[1] = d.y;
    return IM_RTN_NOTHING;
}
