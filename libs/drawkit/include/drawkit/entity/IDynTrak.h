#pragma once
// The dynamic tracker: live feedback while the user places a set of
// entities. It keeps one transform that carries the set from its base point
// to the cursor; Shift turns the set towards the cursor, Ctrl scales it by
// vertical mouse movement, the arrow keys turn and scale it in steps and
// Insert opens the "Dynamic tracking" settings dialog. Every change is
// published to the tracker's owner (a command) as the whole record below.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "basekit/protocol/CmdMsgs.h"
#include "drawkit/core/Export.h"

class IDialog;
struct MOUSEPKT;

// Tracker messages (class 0x2C).
enum : uint32_t {
    MSGC_DYNTRAK = 0x2C00,
    MSG_DTGetMatrix = 0x2C01,        // -> DYNTRAKREC*
    MSG_DTSetBase = 0x2C02,          // GPOINT3D* or null (the origin)
    MSG_DTSetScale = 0x2C03,         // double*
    MSG_DTSetAngle = 0x2C04,         // double*, radians
    MSG_DTMatrixChanged = 0x2C05,    // to the owner: DYNTRAKREC*
    MSG_DTSetPoint = 0x2C06,         // GPOINT3D*
    MSG_DTGroupParts = 0x2C07,       // -> the group-parts setting
    MSG_DTShowPoint = 0x2C0A,        // to the dialog: GPOINT3D*
    MSG_DTShowScaleAngle = 0x2C0B,   // to the dialog: MSGS_DTShowScaleAngle*
    MSG_DTDlgClosed = 0x2C0D,        // from the dialog as it closes
    MSG_DTSetAngleStep = 0x2C0E,     // double*, radians
    MSG_DTSetAngleSnap = 0x2C0F,     // bool
    MSG_DTSetGroupParts = 0x2C10,    // bool
};

// What the last mouse event did to the transform.
enum DT_MODE : uint32_t {
    DT_MODE_MOVE = 0,
    DT_MODE_ROTATE_SNAP = 1,
    DT_MODE_ROTATE = 2,
    DT_MODE_SCALE = 3,
};

// The published state. The matrix comes first: owners keep a copy of the
// whole record and hand its address on as a TMATD*.
struct DYNTRAKREC {
    TMATD matrix;
    GPOINT3D point;        // where the base point goes (the cursor)
    double angle;          // about the z axis, radians
    double scale[3];       // x, y, z; always equal
    uint32_t mode;         // DT_MODE
    GPOINT3D lastPt;       // the point of the last mouse event
    GPOINT3D basePt;       // the point the set is moved from
    GPOINT2D anchor;       // the cursor at the last plain move: the centre of Shift turns
    int32_t lastY;         // the device y of the last mouse event
};

struct MSGS_DTNotifyMouse {      // MSG_CmdNotifyMouse
    MOUSEPKT* packet;
    GPOINT3D* point;
};

struct MSGS_DTShowScaleAngle {   // MSG_DTShowScaleAngle
    double* scale;
    double* angle;
};

class KV_EXPORT IDynTrak : public IMObject {
public:
    DYNTRAKREC* DTGetMatrix() { return static_cast<DYNTRAKREC*>(Msg(MSG_DTGetMatrix, nullptr)); }
    void DTSetBase(const GPOINT3D* p) { Msg(MSG_DTSetBase, const_cast<GPOINT3D*>(p)); }
    void DTSetScale(double s) { Msg(MSG_DTSetScale, &s); }
    void DTSetAngle(double a) { Msg(MSG_DTSetAngle, &a); }
    void DTSetPoint(const GPOINT3D* p) { Msg(MSG_DTSetPoint, const_cast<GPOINT3D*>(p)); }
    bool DTGroupParts() { return MsgBool(Msg(MSG_DTGroupParts, nullptr)); }
    void DTDlgClosed() { Msg(MSG_DTDlgClosed, nullptr); }
    void DTSetAngleStep(double a) { Msg(MSG_DTSetAngleStep, &a); }
    void DTSetAngleSnap(bool on) { Msg(MSG_DTSetAngleSnap, MsgParmBool(on)); }
    void DTSetGroupParts(bool on) { Msg(MSG_DTSetGroupParts, MsgParmBool(on)); }
    void DTNotifyMouse(MOUSEPKT* packet, GPOINT3D* point)
    {
        MSGS_DTNotifyMouse m{packet, point};
        Msg(MSG_CmdNotifyMouse, &m);
    }
};

// A new tracker with one reference; it makes itself the window manager's
// tracker (so it sees keys first) until it is destroyed. The owner gets the
// notices and is not counted.
DRAWKIT_API IDynTrak* MakeDynTrak(IMObject* owner);

// The non-modal "Dynamic tracking" settings dialog of a tracker, made by the
// editing dialogs; null when it cannot be made. The tracker reaches it
// through the command manager's makers and opens nothing on Insert without.
DRAWKIT_API IDialog* MakeDlgDynTrak(IMObject* tracker);
