#pragma once
// The tools manager: one record per open tool window, kept in opening order.
// A toolbar definition is a drawing object with a toolbar attribute whose
// text is the toolbar's name; it is looked for in the current document, then
// in the user-interface document (slot 93).

#include <drawkit.h>

#include <string>
#include <vector>

// One open tool window.
struct TOOLWINREC {
    IMObject* object;        // the definition shown; the key for removal
    IMObject* window;
    IMObject* view;          // written back by the document that made the window
    std::u16string name;     // as asked for; the key for reopening
};

class CToolsMgr : public IMObject {
public:
    CToolsMgr() = default;
    ~CToolsMgr() override;

    void* Msg(MSGDISPATCH) override;

    // The window side no tool window is made larger than.
    static constexpr uint32_t kLargestWindowSide = 16384;
    // The folders a tool file is looked for in, first found first.
    static constexpr const char16_t* kToolFolders[] = {u"%UserAppData/", u"%AppData/", u"%RscPath/"};

    // Widens a window size to the aspect of a dx by dy box, never shrinking it.
    static void AspectSize(uint32_t* width, uint32_t* height, double dx, double dy);

private:
    void* OnLoadRsc(MSGP);
    void* OnOpen(MSGP);
    void* OnRemove(MSGP);
    void* OnClosePopup();
    void* OnFindDef(MSGP);
    void* OnEraseCursor(MSGP);
    // The text of the first trusted tool file of that name, or null.
    IStr* ReadToolFile(const char16_t* name);
    // The first object of doc with a toolbar attribute of that name.
    static IMObject* FindToolbarIn(IMObject* doc, const char16_t* name);

    std::vector<TOOLWINREC> m_records;
};
