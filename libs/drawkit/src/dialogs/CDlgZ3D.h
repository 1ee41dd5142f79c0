#pragma once
// The "Zoom 3d view" dialog: the ten standard views, the view record's
// numbers typed one at a time, and the perspective, rendered and wireframe
// switches. It always acts on the view of the canvas that is current at
// that moment, so one dialog serves whichever window the user works in.
// One dialog at a time: the open one, the switch words and the last
// standard view chosen are kept program-wide (the class's statics) and
// outlive the dialog.

#include <cstdint>

#include <drawkit.h>

#include "drawkit/dialogs/DrawingDlgs.h"

class CDlgZ3D : public IDialog {
public:
    static constexpr uint32_t kLayout = 102;

    CDlgZ3D() = default;
    ~CDlgZ3D() override;

    void* Msg(MSGDISPATCH) override;

    // The program-wide state.
    static CDlgZ3D* s_open;
    static int32_t s_perspective;
    static int32_t s_rendered;
    static int32_t s_wireframe;
    static uint32_t s_lastView;

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnEditEnter(MSGP);
    void* OnButton(MSGP);
    void OnSwitch(uint32_t id, int32_t* word, uint8_t state);
    void OnStandardView(uint32_t number);
    void Refresh(bool redrawFields);

    IMObject* m_dialog = nullptr;    // the window owns it
    IMObject* m_boxes[3] = {};       // perspective, rendered, wireframe
    IEditCtl* m_fields[7] = {};      // centre, width, height, forward, up, fov, forward offset
    GVIEW m_view{};                  // the view record as last read
};
