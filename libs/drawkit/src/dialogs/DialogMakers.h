#pragma once
// Registers the dialogs that earlier parts of the library reach by name
// through the command manager's makers.

class IMObject;

void RegisterDialogMakers(IMObject* cmdMgr);
