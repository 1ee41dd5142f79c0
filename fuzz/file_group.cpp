// The file group reading arbitrary files: a file is in the group only when
// it holds every required text, its entry's text has LF line ends and holds
// those texts, the group's lengths add up, and an entry saved reads back as
// the same text. (The text of an 8-bit file ends at its first zero byte, so
// what follows one is not part of the entry, nor of the file once saved.)
//
// Input: the required text (8-bit, at most 16 characters), then the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <basekit.h>

#include <fstream>
#include <string>

#include "FuzzCore.h"
#include "basekit/filegroups/IFileGroup.h"
#include "basekit/strings/IStr.h"

namespace {

struct GroupFolder {
    GroupFolder()
    {
        folder = FuzzScratchFolder("kvfuzzgrp");
        file = folder + "/one.txt";
        spec.assign(folder.begin(), folder.end());
        spec += u"/*.txt";
        wideFile.assign(file.begin(), file.end());
    }
    std::string folder;
    std::string file;
    std::u16string spec;
    std::u16string wideFile;
};

IFileGroup* Build(const GroupFolder& g, const std::u16string& required)
{
    IFileGroup* group = MakeFileGroup();
    FuzzCheck(group != nullptr);
    group->FGrpAddSpec(g.spec.c_str());
    if (!required.empty())
        group->FGrpAddText(required.c_str());
    const uint32_t n = group->FGrpBuild();
    FuzzCheck(n <= 1 && n == group->FGrpCount());
    return group;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    static GroupFolder g;
    FuzzedDataProvider in(data, size);
    const std::string req = in.ConsumeRandomLengthString(16);
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    {
        std::ofstream out(g.file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    // The required text as the group compares it: up to its first zero.
    std::u16string required;
    for (char c : req) {
        if (c == 0)
            break;
        required += char16_t(static_cast<unsigned char>(c));
    }

    IFileGroup* group = Build(g, required);
    if (group->FGrpCount() == 0) {
        FuzzCheck(group->FGrpTotalLen() == 0);
        group->Release();
        return 0;
    }
    FGRPENTRY* e = group->FGrpEntry(0);
    FuzzCheck(e && e->path && e->text && e->index == 0);
    FuzzCheck(e->path->StrText() == g.wideFile);
    const std::u16string text(e->text->StrText(), e->text->StrLength());
    FuzzCheck(text.find(u'\r') == std::u16string::npos);
    // Found as the group looks for it (without regard to case).
    FuzzCheck(required.empty() || e->text->StrFind(required.c_str(), 0) >= 0);
    FuzzCheck(group->FGrpTotalLen() == text.size());
    FuzzCheck(group->FGrpEntry(1) == nullptr);

    // Saved back, the file reads as the same text.
    group->FGrpMarkChanged(e);
    FuzzCheck(group->FGrpSaveChanged() == 0);
    group->Release();
    // An empty text makes an empty file, which reads as no text at all.
    if (text.empty())
        return 0;
    IFileGroup* again = Build(g, required);
    FuzzCheck(again->FGrpCount() == 1);
    FGRPENTRY* back = again->FGrpEntry(0);
    FuzzCheck(std::u16string(back->text->StrText(), back->text->StrLength()) == text);
    again->Release();
    return 0;
}
