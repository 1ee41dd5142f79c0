#pragma once
// PASTEOBJ: what the clipboard holds becomes one new drawing object at the
// point the user clicks: an image an image object, an address (a URL on the
// clipboard, or text that begins with the scheme letters of a web address)
// an external link, any other text a paragraph text. The clipboard is read
// once, as the command starts; the document makes the object.
//
// It stands on CCmd's handlers alone: the document, not the command, makes
// and places the object from the clipboard's data, so there is no object
// under construction for the drawing rung to check, build or hand over.

#include <cstdint>

#include <drawkit.h>

// The kinds the document's paste takes.
enum : uint32_t {
    kPasteKindText = 0,
    kPasteKindImage = 1,
    kPasteKindLink = 2,
};

class CCmdPasteObj final : public CCmd {
public:
    // data: an IImage or an IStr, whose reference the command takes over.
    CCmdPasteObj(IMObject* data, uint32_t kind);
    ~CCmdPasteObj() override;

    // Asks for the point.
    void Start();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint2(MSGP) override;

    IMObject* m_data;   // counted until handed to the document
    uint32_t m_kind;
};

// The kind the clipboard's text pastes as: an address when its first four
// characters are the scheme letters of a web address in any case, else a
// paragraph text.
uint32_t PasteKindOfText(const char16_t* text);

// The command, or 1 (done at once, nothing made) when the clipboard holds no
// image, address or text.
IMObject* StartCmdPasteObj();
