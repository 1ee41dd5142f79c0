#pragma once
// The clipboard service of the window manager (see
// panekit/clipboard/IClipboard.h). The window manager owns one and passes
// it every clipboard and drop-reading id unchanged.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/clipboard/IClipboard.h"

class CClipboard : public IMObject {
public:
    CClipboard();

    void* Msg(MSGDISPATCH) override;

    // The store refuses a block this large: sizes travel as 32-bit counts.
    static constexpr uint32_t kMaxBlock = 0x7FFFFFFFu;

private:
    // Copy and paste.
    void* OnCopyText(MSGP);
    void* OnPasteText();
    void* OnPasteFileName();
    void* OnCopyURL(MSGP);
    void* OnPasteURL();
    void* OnClipGetData(MSGP);
    void* OnClipSetData(MSGP);
    void* OnCopyImage(MSGP);
    void* OnPasteImage();
    void* OnRegisterFormat(MSGP);
    void* OnHasFormat(MSGP);
    void* OnFormat(MSGP);
    void* OnChanged();
    // Reading dropped data.
    void* OnDropGetData(MSGP);
    void* OnDropGetText(MSGP);
    void* OnDropGetImage(MSGP);
    void* OnDropHtml(uint32_t id, MSGP);

    // The one word for a name, made on its first registration; 0 for no name.
    uint32_t RegisterName(const char16_t* name);
    // A copy of text: the system's clipboard takes it, the store empties.
    void SetSystemText(std::u16string_view text);
    // A copy of stored blocks: they replace the store and the system's text
    // is emptied.
    void SetStore(std::map<uint32_t, std::vector<uint8_t>> blocks);
    // The system's text, or false when it holds none.
    bool SystemText(std::u16string* text);
    const std::vector<uint8_t>* Stored(uint32_t slot) const;

    uint32_t m_table[kClipSlots] = {};
    std::vector<std::u16string> m_names;   // registered names; word = first + index
    std::map<uint32_t, std::vector<uint8_t>> m_store;   // by format word
    std::u16string m_copiedUrl;   // the address this program copied last, as long as no other copy followed
};

// The clipboard service with one reference.
IMObject* MakeClipboard();
