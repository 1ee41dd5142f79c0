#pragma once
// A chooser that shows a table's styles as samples in a thumbnail strip:
// the current style is chosen in the strip, a click on a sample is the
// choice, answered with the style's name and id.

#include "dialogs/CDlgSelect.h"

struct SampleSelectKind {
    uint32_t layout;          // framework layout text
    uint32_t enumMsg;         // to the document, the dialog as callback
    uint32_t itemMsg;         // one style, to the callback
    uint32_t resultMsg;       // to the asker: MSGS_SelResult*
    int32_t cellW;            // 0: the strip's own cell size
    int32_t cellH;
    // The message that asks the document for the style to show chosen: with
    // the caller's id as parameter when byId, else with none.
    uint32_t currentMsg;
    bool byId;
};

class CDlgSampleSelect : public CDlgSelect {
public:
    CDlgSampleSelect(const SampleSelectKind& kind, IDocFile* doc, IMObject* asker, uint32_t curId, void* data);

private:
    static constexpr uint32_t kThumbsId = 1710;

    void Fill() override;
    void* OnOther(MSGDISPATCH) override;
    void* OnPicked(MSGP);

    const SampleSelectKind& m_kind;
};
