#pragma once
// The file group behind IFileGroup.

#include "basekit/arrays/IArray.h"
#include "basekit/core/MsgVocab.h"
#include "basekit/filegroups/IFileGroup.h"
#include "basekit/strings/IStr.h"

class CFileGroup final : public IFileGroup {
public:
    // A group that cannot work (no entry array) is never handed out.
    static CFileGroup* Make();
    ~CFileGroup() override;

    void* Msg(MSGDISPATCH) override;

private:
    explicit CFileGroup(IArray* entries);

    void* OnAddSpec(MSGP);
    void* OnAddText(MSGP);
    void* OnBuild();
    void* OnFileFound(MSGP);
    void* OnEntry(MSGP);
    void* OnTotalLen();
    void* OnFind(MSGP);
    void* OnMarkChanged(MSGP);
    void* OnSaveChanged();

    // The marks A and B share their code: each operation takes the field.
    using MarkField = uint8_t FGRPENTRY::*;
    void* OnClearMark(MarkField mark);
    void* OnMark(MarkField mark, MSGP);
    void* OnNextMark(MarkField mark, MSGP);

    uint32_t Count();
    FGRPENTRY* At(uint32_t index);
    bool HasRequiredTexts(IStr* text);

    IStr* m_specs[kFGrpMaxSpecs] = {};
    uint32_t m_specCount = 0;
    IStr* m_texts[kFGrpMaxTexts] = {};
    uint32_t m_textCount = 0;
    bool m_built = false;
    IArray* m_entries;
};
