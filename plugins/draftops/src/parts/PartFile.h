#pragma once
// What PART and the part arrays do alike with a part file: the file dialog
// opened on a name kept from one run to the next, the file loaded without a
// view (with an alert that names the file and the reason when it does not
// load), the part's objects in list order, the dialog let go when the
// command ends before it answered, and the alert of a run that would make
// more objects than one run may.

#include <cstdint>
#include <string>

#include <drawkit.h>
#include <panekit.h>

namespace parts {

// The name offered by the dialog and the type it starts on, kept for the
// life of the process. The name grows with a longer document name, and is
// never shorter than the dialog's path buffer.
struct PartChoice {
    std::u16string name;
    int32_t filter = 0;
};

// The open-file dialog with owner as its asker, titled with the plug-in's
// text 17; an empty name is first filled with the name of doc. The dialog is
// answered with a reference of its own, or null when none opened.
IDialog* OpenDialog(IMObject* owner, IMObject* doc, PartChoice* choice);

// Detaches owner from the dialog, asks it to close and drops any answer
// already posted, then lets the reference go.
void DropDialog(IMObject* owner, IDialog** dialog);

// The part document of the path with one reference, loaded without a view,
// or null after an alert naming the file and why it cannot be placed.
IMObject* LoadPart(const char16_t* path);

// The objects of a list in list order, erased ones left out. A sheet is no
// object of the part: a drawing keeps its objects on its sheets, and those
// are what is placed.
template <class Fn>
void ForEachIn(IDbObject* list, Fn& fn)
{
    IDbObject* end = list->DbSLEnd();
    for (IDbObject* o = list->DbFirstSL(); o && o != end; o = o->DbNextMain()) {
        if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
            continue;
        if (MsgBool(o->Msg(MSG_DbAskIsSheet, nullptr)))
            ForEachIn(o, fn);
        else
            fn(o);
    }
}

// The part's objects in list order, those of its sheets in their places.
template <class Fn>
void ForEachObject(IMObject* part, Fn fn)
{
    auto* list = static_cast<IDbObject*>(part ? part->Msg(MSG_DocGetEntList, nullptr) : nullptr);
    if (list)
        ForEachIn(list, fn);
}

// The most objects one run may make.
constexpr uint64_t kMostObjects = 1000000;

// False, after an alert that names the product, when positions copies of
// objects objects would be more than one run may make.
bool WithinLimit(uint64_t positions, uint64_t objects);

// A group made in doc as the gathering of one placement: its own id, not
// temporary, the current properties; null when the document makes none.
IMObject* MakePlacementGroup(IMObject* doc);

}  // namespace parts
