#include "dialogs/CDlgFSEdit.h"

#include <drawkit.h>

CDlgFSEdit::CDlgFSEdit(IMObject* owner, IFStyleIB* style)
    : CDlgStyleEdit(owner, style, style ? style->FStyleGetRec() : nullptr)
{
}
