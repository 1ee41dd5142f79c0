#pragma once
// The command manager with the real script manager, the real requests and
// the real macro manager, whose registration puts the variable and flow
// commands in place, over the fixture document with a few lines to pick.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../requests/RequestFixture.h"
#include "../requests/TestEntities.h"
#include "drawkit/script/IMacroMgr.h"

class ScriptCmdFixture : public ScriptedRequestFixture {
protected:
    void SetUp() override
    {
        ScriptedRequestFixture::SetUp();
        pgp[hMacroMgr] = nullptr;
        m_macros = MakeMacroMgr();
        ASSERT_NE(m_macros, nullptr);
        m_macros->MacroRegisterCmds();
        docMgr.answers[MSG_DMgrGetCurDoc] = doc.get();
        m_documents = std::filesystem::path(std::getenv("HOME")) / "Documents";
        std::filesystem::create_directories(m_documents);
    }
    void TearDown() override
    {
        mgr->CmdMgrAbortAll();
        if (m_macros)
            m_macros->Release();   // clears its slot
        ScriptedRequestFixture::TearDown();
    }

    LineEntity* AddLine(GPOINT2D p, GPOINT2D q, uint32_t id)
    {
        auto* line = new LineEntity(doc.get(), p, q, id);
        doc->Msg(MSG_DbAppend, line);
        return line;
    }
    // A variable's text, or "(unset)".
    std::u16string Var(const char16_t* name)
    {
        IStr* v = Scripts()->ScriptGetVar(name);
        return v ? std::u16string(v->StrText()) : u"(unset)";
    }
    bool ErrorFlag() { return m_macros->MacroGetErr(); }
    void ClickAt(double x, double y) { Click(PixelX(x), PixelY(y)); }

    // A report file's bytes and its permission bits.
    std::string ReportBytes(const char* name)
    {
        std::ifstream in(m_documents / name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    unsigned ReportMode(const char* name)
    {
        struct stat st{};
        if (::lstat((m_documents / name).c_str(), &st) != 0)
            return 0;
        return st.st_mode & 07777;
    }

    IMacroMgr* m_macros = nullptr;
    std::filesystem::path m_documents;
};
