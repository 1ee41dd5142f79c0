#include "parts/PartFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/DraftopsText.h"

namespace parts {

namespace {

// The plug-in's texts: the title of the file dialog, the alert of a part
// that cannot be placed with its three reasons, and the alert of a run that
// would make too many objects.
constexpr uint32_t kTextPartFile = 17;
constexpr uint32_t kTextCannotPlace = 50;
constexpr uint32_t kTextNoSuchFile = 51;
constexpr uint32_t kTextCannotRead = 52;
constexpr uint32_t kTextNotADrawing = 53;
constexpr uint32_t kTextTooMany = 54;
// The kind of a group.

// The box copies its text, so the formatted one may go at once.
void Alert(IStr* text)
{
    if (!text)
        return;
    MSGS_CmdMgrAlert m{text->StrText()};
    if (IMObject* mgr = pgp[hCmdMgr])
        mgr->Msg(MSG_CmdMgrAlert, &m);
}

// Why a file that did not load as a drawing cannot be placed.
uint32_t ReasonFor(const char16_t* path)
{
    std::error_code ec;
    const std::filesystem::path p(std::u16string(path ? path : u""));
    if (!std::filesystem::is_regular_file(p, ec))
        return kTextNoSuchFile;
    std::ifstream in(p, std::ios::binary);
    if (!in.good())
        return kTextCannotRead;
    return kTextNotADrawing;
}

}  // namespace

IDialog* OpenDialog(IMObject* owner, IMObject* doc, PartChoice* choice)
{
    if (!choice)
        return nullptr;
    if (choice->name.empty() || choice->name[0] == 0) {
        const auto* name = static_cast<const char16_t*>(doc ? doc->Msg(MSG_DocGetName, nullptr) : nullptr);
        choice->name.assign(name ? name : u"");
    }
    // The dialog writes up to its own buffer's length; a longer document
    // name keeps its whole length.
    const size_t used = std::char_traits<char16_t>::length(choice->name.c_str());
    choice->name.resize(std::max<size_t>(used + 1, kFileDlgPathMax), u'\0');
    MSGS_DMgrFileNameDlg req{owner, nullptr, choice->name.data(), choice->name.data(), FDLG_OPEN, &choice->filter,
                             pgp[hCurDoc]};
    IMObject* mgr = pgp[hDocMgr];
    auto* dialog = static_cast<IDialog*>(mgr ? mgr->Msg(MSG_DMgrFileNameDlg, &req) : nullptr);
    if (!dialog)
        return nullptr;
    dialog->AddRef();
    if (IMObject* ctl = dialog->DlgGetCtl())
        if (const char16_t* title = DraftopsText(kTextPartFile))
            ctl->Msg(MSG_DlgSetTitle, const_cast<char16_t*>(title));
    return dialog;
}

void DropDialog(IMObject* owner, IDialog** dialog)
{
    if (!dialog || !*dialog)
        return;
    IDialog* d = *dialog;
    *dialog = nullptr;
    d->Msg(MSG_DlgSetAsker, nullptr);
    if (IMObject* ctl = d->DlgGetCtl())
        ctl->Msg(MSG_CtlReqDlgEnd, nullptr);
    // An answer posted before the asker was cleared still waits.
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue)) {
        mq->MQCancel(owner, MSG_DlgFileResult);
        mq->MQCancel(owner, MSG_DlgFileCancel);
    }
    d->Release();
}

IMObject* LoadPart(const char16_t* path)
{
    IMObject* mgr = pgp[hDocMgr];
    auto* part = static_cast<IMObject*>(
        mgr && path ? mgr->Msg(MSG_DMgrLoadDataDoc, const_cast<char16_t*>(path)) : nullptr);
    if (part && part->Msg(MSG_DocGetEntList, nullptr))
        return part;
    if (part)
        part->Release();
    const char16_t* format = DraftopsText(kTextCannotPlace);
    const char16_t* reason = DraftopsText(part ? kTextNotADrawing : ReasonFor(path));
    ObjRef<IStr> text(MakeStr());
    if (!text)
        return nullptr;
    StrFormat(text.Get(), u"ss", format ? format : u"%1: %2", path ? path : u"", reason ? reason : u"");
    Alert(text.Get());
    return nullptr;
}

bool WithinLimit(uint64_t positions, uint64_t objects)
{
    // Neither factor is above 2^31, so the product fits.
    const uint64_t total = positions * objects;
    if (total <= kMostObjects)
        return true;
    const char16_t* format = DraftopsText(kTextTooMany);
    ObjRef<IStr> text(MakeStr());
    if (!text)
        return false;
    StrFormat(text.Get(), u"LLLL", format ? format : u"%1 x %2 = %3 > %4", positions, objects, total,
              static_cast<uint64_t>(kMostObjects));
    Alert(text.Get());
    return false;
}

IMObject* MakePlacementGroup(IMObject* doc)
{
    if (!doc)
        return nullptr;
    MSGS_DocMakeEnt make{OBJKIND_GROUP, nullptr};
    auto* group = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    if (!group)
        return nullptr;
    group->Msg(MSG_DbSetTemp, MsgParm(0));
    doc->Msg(MSG_DocAssignId, group);
    group->Msg(MSG_EntSetProps, nullptr);
    return group;
}

}  // namespace parts
