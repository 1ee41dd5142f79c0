#pragma once
// What a command that asks for a file through the document manager's file
// dialog does as it lets go of the dialog: the dialog may outlive the
// command, so it is told to answer nobody, and an answer already waiting in
// the queue (which may point into the command's own name buffer) is
// dropped.

#include <drawkit.h>

// Detaches *dialog (held by the asker; cleared) from the asker and drops
// the file answers queued for the asker. Nothing is held: only the queue.
void DetachFileDialog(IMObject* asker, IMObject** dialog);
