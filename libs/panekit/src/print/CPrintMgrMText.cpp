// The print manager's plain-text printer.
#include "print/CPrintMgrM.h"

namespace {

constexpr uint32_t kPaper = 0xFFFFFFFF;
constexpr uint32_t kInk = 0xFF000000;
constexpr double kMarginInches = 0.1;
constexpr double kFontOfLine = 0.9;
constexpr double kGapOfLine = 0.1;

// The length of the line at pos; pos moves past its end (CR, LF or CR LF).
size_t NextLine(const char16_t* text, size_t length, size_t* pos)
{
    const size_t start = *pos;
    size_t i = start;
    while (i < length && text[i] != u'\r' && text[i] != u'\n')
        ++i;
    const size_t n = i - start;
    if (i < length) {
        if (text[i] == u'\r' && i + 1 < length && text[i + 1] == u'\n')
            ++i;
        ++i;
    }
    *pos = i;
    return n;
}

} // namespace

void* CPrintMgrM::OnPrintRun(MSGP)
{
    MPARMPTR(IStr*, text);
    ObjRef<IStr> hold;
    if (text) {
        text->AddRef();   // the text stays whole while its job runs
        hold.Reset(text);
    }
    PrintText(text ? text->StrText() : nullptr);
    return IM_RTN_NOTHING;
}

void CPrintMgrM::PrintText(const char16_t* text)
{
    if (!Msg(MSG_PrintMgrStartDoc, nullptr))
        return;
    // The text is copied: nothing the pages do can change it under the job.
    const std::u16string copy = text ? std::u16string(text) : std::u16string();
    size_t pos = 0;
    bool more = true;
    while (more) {
        more = PrintTextPage(copy.c_str(), copy.size(), &pos);
        if (!OnPump())
            break;
    }
    Msg(MSG_PrintMgrEndDoc, nullptr);
}

bool CPrintMgrM::PrintTextPage(const char16_t* text, size_t length, size_t* pos)
{
    DEVICE device{};
    IDraw* draw = nullptr;
    MSGS_PrintMgrStartPage start{&device, &draw};
    Msg(MSG_PrintMgrStartPage, &start);
    bool full = false;
    if (draw) {
        const int32_t lines = m_textLines > 0 ? m_textLines : kPrintTextLines;
        const std::u16string face = m_textFace.empty() ? std::u16string(kPrintTextFace) : m_textFace;
        const RECT page = m_page;
        draw->DrawSetFillColor(kPaper);
        RECT all = page;
        draw->Msg(MSG_DrawFillRect, &all);
        draw->DrawSetTextColor(kInk);
        const int32_t margin = int32_t(device.ydpi * kMarginInches);
        const int32_t lh = (page.bottom - page.top - 2 * margin) / lines;
        MSGS_DrawSetFont font{face.c_str(), int32_t(lh * kFontOfLine), 0, 0, 0};
        draw->Msg(MSG_DrawSetFont, &font);
        const int32_t step = MsgI32(draw->Msg(MSG_DrawGetLineHeight, nullptr)) + int32_t(lh * kGapOfLine);
        const int32_t x = page.left + margin;
        int32_t y = page.top + margin + step;
        std::u16string line;
        for (;;) {
            const size_t start = *pos;
            const size_t n = NextLine(text, length, pos);
            if (n > 0) {
                line.assign(text + start, n);
                MSGS_DrawText at{x, y, line.c_str()};
                draw->Msg(MSG_DrawText, &at);
            }
            y += step;
            if (y > page.bottom - margin) {
                full = true;
                break;
            }
            if (*pos >= length)
                break;
        }
    }
    Msg(MSG_PrintMgrEndPage, nullptr);
    // Another page only while text is left: an exhausted text never starts
    // a blank page.
    return full && *pos < length;
}
