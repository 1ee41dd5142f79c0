#include "base/PlacementBudget.h"

#include <basekit.h>
#include <panekit.h>

#include "document/CKvwFile.h"

namespace {

constexpr char16_t kSpentTitle[] = u"Drawing simplified";
constexpr char16_t kSpentText[] =
    u"This drawing places more copies of symbols and fill patterns than one redraw can show; "
    u"past that, symbols are drawn as their boxes and fills are left open:\n";

uint32_t s_depth = 0;
uint64_t s_taken = 0;
bool s_spent = false;
IMObject* s_doc = nullptr;   // not held: the pass ends inside the doc's drawing

} // namespace

CPlacementPass::CPlacementPass(IMObject* doc)
{
    if (s_depth++ > 0)
        return;
    m_outermost = true;
    s_taken = 0;
    s_spent = false;
    s_doc = doc;
}

CPlacementPass::~CPlacementPass()
{
    --s_depth;
    if (!m_outermost || !s_spent)
        return;
    CKvwFile* file = CKvwFile::From(s_doc);
    s_doc = nullptr;
    if (!file || !file->TakeSimplifiedNotice())
        return;
    ObjRef<IStr> message(MakeStr(kSpentText));
    if (const char16_t* name = file->DocGetName())
        message->StrAppend(name);
    MakeDlgAlert(kSpentTitle, message->StrText(), nullptr);
}

bool CPlacementPass::Take()
{
    if (s_depth == 0 || s_spent)
        return false;
    if (s_taken >= kBudget) {
        s_spent = true;
        return false;
    }
    ++s_taken;
    return true;
}

uint64_t CPlacementPass::Taken()
{
    return s_taken;
}
