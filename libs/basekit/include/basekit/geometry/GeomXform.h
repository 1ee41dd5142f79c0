#pragma once
// 3-D transforms (TMATD, row vectors, p' = p × M), rotation quaternions
// (QROT) and orientation angles (OANG). The rotation, scale and translation
// builders post-multiply: the transform given last is applied last.

#include "basekit/core/Export.h"
#include "basekit/geometry/GeomTypes.h"

// Matrices.
BASEKIT_API void TMIdentity(TMATD* m);
BASEKIT_API void CopyTM(TMATD* dst, const TMATD* src);
// out = a × b; out may be a or b.
BASEKIT_API void MatMul3(const TMATD* a, const TMATD* b, TMATD* out);
BASEKIT_API void TMTranspose(TMATD* m);
// Turns in the x-y plane (about z), the y-z plane (about x) and the z-x plane
// (about y).
BASEKIT_API void TMRotXY(TMATD* m, double angle);
BASEKIT_API void TMRotYZ(TMATD* m, double angle);
BASEKIT_API void TMRotZX(TMATD* m, double angle);
BASEKIT_API void TMScale(TMATD* m, double sx, double sy, double sz);
BASEKIT_API void TMTran(TMATD* m, double dx, double dy, double dz);
// Points with translation; the projective division is made only when
// m[2][3] is not 0, from the already transformed coordinates.
BASEKIT_API void TFormP3(const TMATD* m, GPOINT3D* p);
// A null matrix leaves the point as it is.
BASEKIT_API void TFormP2(const TMATD* m, GPOINT2D* p);
// Directions: the upper 3 x 3 (2 x 2) part only.
BASEKIT_API void TFormDV3(const TMATD* m, GPOINT3D* v);
BASEKIT_API void TFormDV2(const TMATD* m, GPOINT2D* v);
BASEKIT_API void TFormSZ2(const TMATD* m, GSIZE2* size);
BASEKIT_API void TFormSZ3(const TMATD* m, GSIZE3* size);
// *len becomes the length of the image of len·(dx, dy, dz).
BASEKIT_API void TFormD(const TMATD* m, double dx, double dy, double dz, double* len);
// *angle becomes the direction of the image of the direction *angle.
BASEKIT_API void TFormBA2(const TMATD* m, double* angle);
// Exactly one of m00 and m11 negative.
BASEKIT_API bool AskMirrorTForm(const TMATD* m);
// The x scale exceeds the y scale.
BASEKIT_API bool AskNUTForm(const TMATD* m);

// Quaternions and orientation angles.
BASEKIT_API void QIdentity(QROT* q);
// Hamilton product a ⊗ b; out may be a or b.
BASEKIT_API void QMult(const QROT* a, const QROT* b, QROT* out);
BASEKIT_API void QRot(const QROT* q, GPOINT3D* p);
BASEKIT_API void QRotI(const QROT* q, GPOINT3D* p);
// The matrix that turns a row vector as QRot does.
BASEKIT_API void QRot2TM(const QROT* q, TMATD* m);
BASEKIT_API void TM2QRot(const TMATD* m, QROT* q);
// The turn by angle about axis (the axis is taken as given, not normalised).
BASEKIT_API void QRotDV(double angle, const GPOINT3D* axis, QROT* q);
// The turn that takes unit vector u onto unit vector v.
BASEKIT_API void QRotDV2(const GPOINT3D* u, const GPOINT3D* v, QROT* q);
// q followed by the rotation part of m.
BASEKIT_API void QTForm(const TMATD* m, QROT* q);
BASEKIT_API void OAng2QRot(const OANG* o, QROT* q);
BASEKIT_API void QRot2OAng(const QROT* q, OANG* o);
// Orientation angles from the turned z axis and x axis.
BASEKIT_API void DV2OAng(const GPOINT3D* zdir, const GPOINT3D* xdir, OANG* o);
