#pragma once
// What the commands that turn, scale, mirror and stretch picked objects do
// alike: the values they remember for the life of the process, their
// prompts, the undo step of one run, replacing objects by transformed
// copies, and the end of an aborted run.

#include <cstdint>
#include <vector>

#include <drawkit.h>

namespace xform {

// Degrees to radians and back with the program's value of pi.
constexpr double kPi = 3.141592654;

// The angle of the last ROTATE (radians) and the factor of the last SCALE:
// kept from one run to the next, never saved.
double& RememberedAngle();
double& RememberedFactor();

// Focus, the plug-in's text n as the prompt (none for 0), refresh.
void Prompt(uint32_t n);
// The same with one number placed into the text (type letters as the
// positional formatter reads them).
void PromptWith(uint32_t n, const char16_t* types, double value);

// Marks the undo step that one run of a command fills.
void MarkUndo();
// Takes the step of this run back and drops it.
void RollbackUndo();

// The objects of the document's entity list that are selected, in order.
std::vector<IMObject*> SelectedObjects(IMObject* doc);

// Replaces the object by a copy in its place (the object stays for undo):
// its selection is taken off, the copy is transformed by m (when m is set)
// and drawn. Null when the object made no copy; it then stays unchanged.
IMObject* ReplaceByCopy(IMObject* doc, IMObject* object, const TMATD* m);

// The selected objects of the document, each replaced by an untransformed
// copy in its place whose pointer is appended to copies (the copies belong
// to the drawing); the old objects are drawn away, the copies drawn when
// drawCopies is set, and the views refreshed once.
void CopySelected(IMObject* doc, IArray* copies, bool drawCopies);

// Every copy listed transformed by m and drawn, then the views refreshed
// once.
void TransformCopies(IMObject* doc, IArray* copies, TMATD* m);

// The end of an aborted run that changed objects as it went: the command
// ends first, then the step is undone (the copies go, the objects return)
// and the document redrawn. Nothing touches the command after it ended.
void EndUndoing(CCmd* cmd, IMObject* doc);

// The rotation in plan by angle a about (cx, cy).
TMATD TurnAbout(double cx, double cy, double a);

}  // namespace xform
