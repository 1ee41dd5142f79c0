#pragma once
// What every style editor shares, fill and line styles alike: the dialog
// built from its framework layout, the name field, the live sample, the
// owner's close group, and the end, which keeps a name typed without Enter
// and tells the owner. The editors change the style's record in place (its
// first word is the name); the derived classes fill and answer their own
// controls. The style is held while the editor lives, so that a style
// deleted from its table meanwhile is still there to edit.

#include <cstdint>

#include <basekit.h>
#include <panekit.h>

class CDlgStyleEdit : public IDialog {
public:
    static constexpr uint32_t kNameId = 1601;
    static constexpr uint32_t kSampleId = 1602;
    static constexpr uint32_t kSettingsId = 1603;
    static constexpr uint32_t kFourthId = 1604;

    void* Msg(MSGDISPATCH) override;

    // Builds the dialog of the framework layout; false when it is missing.
    bool Build(uint32_t layout);

protected:
    // Holds the style; `rec` is its record, null when it has none.
    CDlgStyleEdit(IMObject* owner, IMObject* style, void* rec);

    // Fills the editor's own controls, each time the frame is filled.
    virtual void FillOwn() {}
    // The editor's other messages; IM_RTN_NULL when not answered.
    virtual void* OnOther(MSGDISPATCH);
    // After a change the editor's own controls reported: the sample shows it.
    virtual void Changed() { RedrawSample(); }
    // After Enter in the name field stored the name.
    virtual void NameEntered() {}
    // First thing at the end, while every control is still there.
    virtual void Ending() {}

    // Copies the name field into the style's name (when the field exists),
    // then shows the name, the sample and the editor's own controls.
    void Fill();
    void RedrawSample();
    // The dialog's control of that id, or null.
    IMObject* Child(uint32_t id) const;

    // Keeps the pick list the editor opened, whose answer comes later; the
    // one before is forgotten, and one still open closes when the editor
    // ends. Its choice is taken with TakeMenu.
    void HoldMenu(IControl* menu);
    // Whether the answer is from the pick list held (then let go); false
    // for a late or stray one.
    bool TakeMenu();

    IMObject* Style() const { return m_style.Get(); }
    void* Record() const { return m_rec; }
    IMObject* DialogCtl() const { return m_dialog; }
    IMObject* NameField() const { return m_nameEdit; }
    IMObject* Settings() const { return m_settings; }
    IMObject* Fourth() const { return m_fourth; }

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnEditEnter(MSGP);
    void* OnChanged();

    IStr* Name() const;
    void NameFromField();
    void CloseGroup(uint32_t msg);

    IMObject* m_dialog = nullptr;     // the window owns it
    ObjRef<IMObject> m_style;
    IMObject* m_owner;                // not held; closes its group before it goes
    IMObject* m_nameEdit = nullptr;   // children of the dialog, or null
    IMObject* m_sample = nullptr;
    IMObject* m_settings = nullptr;
    IMObject* m_fourth = nullptr;
    void* m_rec = nullptr;            // the style's record: its first word is the name
    ObjRef<IControl> m_menu;          // the pick list whose answer is awaited
    uint8_t m_firstFill = 1;
    uint8_t m_ending = 0;
};
