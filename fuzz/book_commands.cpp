// Object command text of any length and content sent to a book of three
// pages, in turn: the keyword up to the first ";" and the text to the next
// are taken whole, and whatever the commands do to the pages (turn, add,
// find, index, print), the book's current page stays within its pages and
// the book draws and writes itself.
//
// Input: the bytes as UTF-16 units, little-endian; a 0 unit, or the end of
// the input, ends one command. At most 64 commands.
#include <drawkit.h>
#include "FuzzCore.h"

#include <string>

#include "document/CKvwFile.h"
#include "entities/book/CKvwBook.h"
#include "entities/book/CKvwPage.h"
#include "tables/CKvwHdr.h"

namespace {

constexpr size_t kMostCommands = 64;

class Sink : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    auto* doc = new CKvwFile();
    MakeKvwHdr(doc);
    auto* book = static_cast<CKvwBook*>(MakeKvwBook(doc, doc->DocGetEntList()));
    for (int i = 0; i < 3; ++i)
        book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"ADDPAGE;"));
    std::u16string command;
    size_t sent = 0;
    for (size_t i = 0; i <= size && sent < kMostCommands; i += 2) {
        const char16_t unit = i + 1 < size ? static_cast<char16_t>(data[i] | (data[i + 1] << 8)) : 0;
        if (unit != 0) {
            command += unit;
            continue;
        }
        book->Msg(MSG_ScriptRunText, command.data());
        ++sent;
        command.clear();
        Sink sink;
        book->Msg(MSG_EntDraw, &sink);
        book->FindCurPage();
        FuzzCheck(book->CurPageNumber() <= book->PageCount());
        FuzzCheck((book->CurPageNumber() == 0) == (book->FindCurPage() == nullptr));
    }
    // Printing walks every page once and ends.
    uint32_t pages = 0;
    book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"PRINTALL;"));
    do {
        book->Msg(MSG_PrintSelectPage, MsgParm(++pages));
        FuzzCheck(pages <= book->PageCount() + 1);
    } while (book->Msg(MSG_PrintMorePages, nullptr));
    book->Msg(MSG_PrintCancel, nullptr);
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return 0;
}
