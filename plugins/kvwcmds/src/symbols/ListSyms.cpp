#include "symbols/ListSyms.h"

#include <string>

#include "basekit/services/SvcExpandedPath.h"

#include <drawkit/cmd/CmdStarts.h>
#include "symbols/SymbolSteps.h"

namespace {

constexpr char16_t kListListFile[] = u"%Documents/temp.txt";
constexpr char16_t kListWriteFailed[] = u"The list could not be written:";

// Keeps the text the list window shows for as long as the window lives:
// the window only borrows it, and tells this object when it ends.
class CListText final : public IMObject {
public:
    explicit CListText(IStr* text) : m_text(text) { m_text->AddRef(); }
    ~CListText() override { m_text->Release(); }
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DlgEnd)
            Release();
        return IM_RTN_NOTHING;
    }
    IStr* Text() const { return m_text; }

private:
    IStr* m_text;
};

// The file is the user's own: made new beside the name and put in its
// place, so a link left at the name is replaced, never written through.
bool WriteList(const std::u16string& path, IStr* text)
{
    MSGS_SvcWriteText m{path.c_str(), text};
    return MsgBool(MsgTo(pgp[hServices], MSG_SvcWriteOwnText, &m));
}

void ShowList(const std::u16string& path, IStr* text)
{
    MSGS_DMgrLoadDoc m{path.c_str(), nullptr, 1};
    if (MsgTo(pgp[hDocMgr], MSG_DMgrLoadDoc, &m))
        return;
    auto* keeper = new CListText(text);
    if (!MakeDlgTextEdit(keeper->Text(), keeper, 0, path.c_str()))
        keeper->Release();
}

} // namespace

IMObject* StartCmdListSyms()
{
    IMObject* doc = CanvasDocument();
    auto* list = static_cast<IDbObject*>(MsgTo(doc, MSG_DocGetSymDefList));
    ObjRef<IStr> out(MakeStr());
    if (!out)
        return CmdStartStatus(CMDSTART_DONE);
    if (list) {
        ObjRef<IDbEnumObj> walk(list->DbGetEnum());
        while (IDbObject* def = walk ? walk->DbEnumNext() : nullptr) {
            if (IStr* name = symbols::NameOf(def)) {
                out->StrAppendStr(name);
                out->StrAppend(u"\r\n");
            }
        }
    }
    const std::u16string path = SvcExpandedPath(kListListFile);
    if (path.empty() || !WriteList(path, out.Get()))
        MakeDlgAlert(kListWriteFailed, path.empty() ? kListListFile : path.c_str(), nullptr);
    else
        ShowList(path, out.Get());
    return CmdStartStatus(CMDSTART_DONE);
}
