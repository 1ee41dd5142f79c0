/*
 * Carries out view actions on an entity through the document and the current canvas. Each action
 * looks up the canvas, view and engine at the moment of the call. It quietly stops at the first
 * one that is missing.
 */
#include "entity/CEntViewActions.h"

#include "drawkit/attributes/IAtrEvent.h"
#include "drawkit/controls/ICanvas.h"
#include "drawkit/entity/EntityServices.h"
#include "viewcmds/ViewTarget.h"

namespace {

// The copy "FACTORY1;" makes sits this many pixels right of and below the original.
constexpr double kFactoryOffsetPx = 3.0;

} // namespace

void* CEntViewActions::ShowContainer()
{
    MSGS_DocShowView m{nullptr, 1, static_cast<IMObject*>(&m_ent)};
    if (IMObject* doc = m_ent.Doc())
        doc->Msg(MSG_DocShowView, &m);
    // Answers true even when there is no document to show the view.
    return IM_RTN_TRUE;
}

void CEntViewActions::ContainerWindow()
{
    MakeEntContainer(&m_ent);
    ShowContainer();
}

void CEntViewActions::FactoryCopy()
{
    auto* copy = static_cast<IEntity*>(m_ent.EntDuplicate(false, nullptr));
    if (!copy)
        return;
    IMObject* canvas = GPObj(hCurCanvas);
    auto* engine = canvas ? static_cast<IGeoProc*>(canvas->Msg(MSG_CanvasGetGDraw, nullptr)) : nullptr;
    if (!engine)
        return;
    // The offset is in geometry units: at 2 units per pixel, d is 6 and the copy moves by (6, -6),
    // so the negative y puts it below.
    const double d = kFactoryOffsetPx * engine->GPUnitsPerPixel();
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, d, -d, 0.0);
    copy->Msg(MSG_EntTransform, &m);
    copy->Msg(MSG_EntDraw, engine);
}

void CEntViewActions::Zoom(bool ownBox)
{
    IMObject* canvas = GPObj(hCurCanvas);
    IMObject* view = canvas ? static_cast<IMObject*>(canvas->Msg(MSG_CanvasGetView, nullptr)) : nullptr;
    // The engine comes from the canvas's view, not from the canvas itself as it does in
    // FactoryCopy.
    auto* engine = view ? static_cast<IGeoProc*>(view->Msg(MSG_ViewGetGDraw, nullptr)) : nullptr;
    if (!engine)
        return;
    GEXT3 box{};
    if (ownBox) {
        if (!viewcmds::EntityBox(&m_ent, &box))
            return;
    } else if (!MsgBool(view->Msg(MSG_ViewGetExtents, &box))) {
        return;
    }
    engine->Msg(MSG_GPZoomBox, &box);
    // The window comes forward and then redraws after the zoom, so the new box is the one shown.
    WinMgrBringToFront(dynamic_cast<IWindow*>(static_cast<IMObject*>(canvas->Msg(MSG_CtlWindow, nullptr))));
    canvas->Msg(MSG_CtlDraw, nullptr);
}
