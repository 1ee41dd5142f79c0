#pragma once
// Doubles for the editing dialogs that attributes open (a later part of the
// library): each records the objects it was opened on.

#include <drawkit.h>

#include <vector>

// The objects the entity editor was opened on, in order.
std::vector<IMObject*>& EntEditorOpens();
// The entity editor's double, registered with the command manager's makers
// as the editing dialogs register the real one; keeps its object.
IMObject* EntEditorDouble(IMObject* object, IMObject* asker);
