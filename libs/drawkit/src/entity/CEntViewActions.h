#pragma once
// What an entity does to the views and windows that show it: opens its
// container window, zooms the current canvas to the drawing or to itself,
// and shows a factory copy beside itself. Made for one call on the stack;
// the canvas, its view and its window are the ones current at the call.

#include "drawkit/entity/CDbEntity.h"

class CEntViewActions {
public:
    explicit CEntViewActions(CDbEntity& entity) : m_ent(entity) {}

    // The document shows the entity's contents in a window of their own; 1.
    void* ShowContainer();
    // The entity becomes a container first ("ZOBJWIN;").
    void ContainerWindow();
    // The current canvas fits the drawing's extents ("ZEXT;") or the
    // entity's own box ("ZOBJ;"), its window comes to the front and it
    // draws again. Quietly nothing without a canvas, view, engine or box.
    void Zoom(bool ownBox);
    // A copy of the entity, three pixels right of and below it, drawn into
    // the current canvas's engine ("FACTORY1;").
    void FactoryCopy();

private:
    CDbEntity& m_ent;
};
