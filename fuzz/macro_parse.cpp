// Macro text over arbitrary bytes: read as 8-bit text (odd first byte) or
// UTF-16 (even), twice into the same table so that replacing bodies is
// exercised, then every name the text could have defined is run and its
// body played as a script with nobody to type into.
#include "FuzzCore.h"

#include <drawkit.h>

#include <cctype>
#include <cstring>
#include <string>

#include "drawkit/script/IMacroMgr.h"

namespace {

struct MacroCore {
    MacroCore()
    {
        FuzzCoreObjects();
        pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
        pgp[hScriptMgr] = MakeScriptMgr();
        macros = MakeMacroMgr();
        FuzzCheck(macros != nullptr);
    }
    IMacroMgr* macros;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MacroCore core;
    if (size < 1)
        return 0;
    std::u16string text;
    if (data[0] & 1) {
        text.assign(data + 1, data + size);
    } else {
        text.assign((size - 1) / 2, u'\0');
        std::memcpy(text.data(), data + 1, text.size() * 2);
    }
    text = text.c_str();
    core.macros->MacroParse(text.c_str());
    core.macros->MacroParse(text.c_str());
    // Every identifier-looking run after "MACRO" is a name to try.
    for (size_t at = text.find(u"MACRO"); at != std::u16string::npos; at = text.find(u"MACRO", at + 1)) {
        size_t b = at + 5;
        while (b < text.size() && (text[b] == u' ' || text[b] == u'\t'))
            ++b;
        size_t e = b;
        while (e < text.size() && (std::isalnum(text[e] < 128 ? int(text[e]) : 0) || text[e] == u'_'))
            ++e;
        core.macros->MacroRun(text.substr(b, e - b).c_str());
    }
    // The bodies play as scripts (to nobody: no command manager is made),
    // and whatever is left is dropped, so nothing piles up between runs.
    GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    if (auto* scripts = GPObj<IScriptMgr>(hScriptMgr))
        scripts->ScriptAbortAll();
    return 0;
}
