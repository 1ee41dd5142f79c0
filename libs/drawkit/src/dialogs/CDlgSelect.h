#pragma once
// What every chooser of a document's entries shares: the asker it answers
// once, the caller's data it hands back, how it ends (posted, so that the
// control that reported the choice is not destroyed under its own call),
// and forgetting the asker that goes away. The derived classes fill their
// list control and turn a choice into their own answer record.

#include <cstdint>

#include <panekit.h>

#include "drawkit/dialogs/SelectDlgs.h"

class CDlgSelect : public IDialog {
public:
    void* Msg(MSGDISPATCH) override;

    // Builds the dialog of the framework layout; false when it is missing.
    bool Build(uint32_t layout);

protected:
    CDlgSelect(IDocFile* doc, IMObject* asker, uint32_t curId, void* data, uint32_t listId, uint32_t resultMsg);
    // Answers once: the choice (name and id) or, with a null name, none.
    void Answer(const char16_t* name, uint32_t id);
    // Asks the dialog control for its end, which arrives later; nothing
    // once the end has come.
    void RequestEnd();

    // Fills the list control once the dialog exists.
    virtual void Fill() = 0;
    // Sends the answer record to the asker (set when called): the result
    // message with {name, id, caller data}.
    virtual void SendAnswer(const char16_t* name, uint32_t id);
    // What must happen before an unanswered end is told (a grid's pending
    // cell is reported first).
    virtual void BeforeEnd() {}
    // The dialog's other messages; IM_RTN_IGNORED when not answered.
    virtual void* OnOther(MSGDISPATCH);

    IDocFile* Doc() const { return m_doc; }
    IMObject* DocObj() const;
    IMObject* List() const { return m_list; }
    IMObject* Asker() const { return m_asker; }
    uint32_t ResultMsg() const { return m_resultMsg; }
    uint32_t CurId() const { return m_curId; }
    void* Data() const { return m_data; }
    bool Answered() const { return m_answered != 0; }

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnChildDone();

    IMObject* m_dialog = nullptr;   // the window owns it
    IMObject* m_list = nullptr;     // a child of the dialog
    IMObject* m_asker;              // not counted; null once forgotten
    IDocFile* m_doc;                // not counted
    uint32_t m_curId;
    void* m_data;
    uint32_t m_listId;
    uint32_t m_resultMsg;
    uint8_t m_answered = 0;
    uint8_t m_ending = 0;
};
