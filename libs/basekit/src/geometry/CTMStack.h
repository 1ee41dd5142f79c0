#pragma once
// The matrix stack behind ITMStack.

#include "basekit/core/MsgVocab.h"
#include "basekit/geometry/ITMStack.h"

class CTMStack : public ITMStack {
public:
    CTMStack();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnIdentity();
    void* OnPush();
    void* OnPop();
    void* OnMult(MSGP, bool pre);
    void* OnSet(MSGP);
    void* OnGet(MSGP);
    void* OnTranslate(MSGP, bool pre);
    void* OnScale(MSGP, bool pre);
    void* OnRotate(MSGP, void (*rotate)(TMATD*, double), bool pre);
    void* OnXformP3(MSGP);
    void* OnXformP2(MSGP);
    void* OnPushMulF(MSGP);
    void* OnPushMulD(MSGP);
    void* OnPushMulAxes(MSGP);
    void* OnXformDV2(MSGP);

    // top := m × top (pre) or top × m (post).
    void Combine(const TMATD& m, bool pre);
    // Pushes a level whose matrix is a × the old top; false when full.
    bool PushProduct(const TMATD& a);
    // The 3 x 4 column-vector affine values, row by row, as a row-vector
    // matrix.
    template <class T>
    static TMATD FromAffine(const T* v);

    TMATD& Top() { return m_levels[m_top]; }

    TMATD m_levels[kTMStackLevels];
    int m_top = 0;
};
