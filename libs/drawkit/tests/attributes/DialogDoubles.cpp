#include "DialogDoubles.h"

std::vector<IMObject*>& EntEditorOpens()
{
    static std::vector<IMObject*> opens;
    return opens;
}

// Stands in for the editing dialogs' entity editor.
IMObject* EntEditorDouble(IMObject* object, IMObject*)
{
    EntEditorOpens().push_back(object);
    return nullptr;
}
