#pragma once
// CHANGELC, CHANGEFC, CHANGELS, CHANGEFS, CHANGELYR and CHANGELW: every
// picked object gets a new line colour, fill colour, line style, fill
// style, layer or line weight. Each object is replaced by a copy that takes
// its place and id, and the copy is changed, so that the whole change is
// one undo step that brings the objects back as they were.

#include <cstdint>

#include <drawkit.h>

class CCmdChangeC final : public CEditCmd {
public:
    enum Kind : int32_t {
        kLineColor = 0,
        kFillColor = 1,
        kLineStyle = 2,
        kFillStyle = 3,
        kLayer = 4,
        kWeight = 5,
    };

    CCmdChangeC(IMObject* document, Kind kind);
    ~CCmdChangeC() override;

private:
    void* OnAbort(MSGP) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnCmdInt(MSGP) override;
    void* OnCmdColor(MSGP) override;
    void* OnCmdLayer(MSGP) override;
    void* OnCmdLStyle(MSGP) override;
    void* OnCmdFStyle(MSGP) override;
    void* OnValue(uint32_t msg, MSGP);
    void* OnOther(MSGDISPATCH) override;
    void* OnEachMember(MSGP);
    // The value request of the kind, started with its initial value.
    void AskValue();
    void WalkMembers();

    IMObject* m_doc;                  // not held
    Kind m_kind;
    ISelSet* m_selection = nullptr;   // owned
    uint8_t m_aborting = 0;
    int32_t m_color = 0;
    uint32_t m_tableId = 0;
    int32_t m_weight = 0;
};

IMObject* StartCmdChangeLC();
IMObject* StartCmdChangeFC();
IMObject* StartCmdChangeLS();
IMObject* StartCmdChangeFS();
IMObject* StartCmdChangeLyr();
IMObject* StartCmdChangeLW();
