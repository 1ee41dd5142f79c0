#pragma once
// A fill style's editor: the shared style-editor frame over the record the
// fill style answers.

#include "dialogs/CDlgStyleEdit.h"

class IFStyleIB;

class CDlgFSEdit : public CDlgStyleEdit {
protected:
    CDlgFSEdit(IMObject* owner, IFStyleIB* style);
};
