// A plug-in for the tests that brings a document type, as the drawing
// plug-in does: loaded by path, it registers ".kvtest" with the document
// manager. Its documents read nothing from their files; each opens one
// window at its placement and writes and reads one view line.

#include <basekit.h>
#include <panekit.h>

#include <string>

KV_DEFINE_PGP()

namespace {

constexpr uint32_t kTestDocKind = 0x40077;
constexpr char16_t kViewLine[] = u"VIEW 1\n";
constexpr char16_t kViewWord[] = u"VIEW\0";

class CTestDoc : public CDbObject {
public:
    CTestDoc(const char16_t* path, WINPLACE* placement) : CDbObject(pgp[hDocList], 0), m_name(path)
    {
        OpenWindow(placement);
    }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(kTestDocKind);
        case MSG_DocIsDoc: return IM_RTN_TRUE;
        case MSG_DocGetName: return m_name.data();
        case MSG_DocGetViewCount: return MRTNVAL(m_window ? 1 : 0);
        case MSG_DocSaveViews: return OnSaveViews(MPPTR);
        case MSG_DocRestoreView: return OnRestoreView(MPPTR);
        case MSG_DocRelease: Release(); return IM_RTN_NOTHING;
        }
        return MSGFWDBASE(CDbObject, MSGID);
    }

private:
    void* OnSaveViews(MSGP)
    {
        MPARMPTR(IStr*, out);
        if (out)
            out->StrAppend(kViewLine);
        return IM_RTN_TRUE;
    }
    // A document from a document set opens its window with its view line.
    void* OnRestoreView(MSGP)
    {
        MPARMPTR(IStr*, in);
        while (in && in->StrScanKeyword(kViewWord)) {
            in->StrNextLine();
            if (!m_window)
                OpenWindow(nullptr);
        }
        return IM_RTN_TRUE;
    }
    // Without a placement the manager's default one, unless it holds
    // windows back while a document set loads.
    void OpenWindow(WINPLACE* placement)
    {
        MSGS_DMgrMakeDocWindow make{placement, this};
        if (IMObject* docs = pgp[hDocMgr])
            m_window = static_cast<IMObject*>(docs->Msg(MSG_DMgrMakeDocWindow, &make));
    }

    std::u16string m_name;
    IMObject* m_window = nullptr;   // held by the "Controls" list
};

class CTestDocType : public IMObject {
public:
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DMgrTypeOpen: return OnOpen(MPPTR);
        }
        return IM_RTN_IGNORED;
    }

private:
    void* OnOpen(MSGP)
    {
        MPARMPTR(const MSGS_DMgrTypeOpen*, m);
        return m && m->path ? static_cast<IMObject*>(new CTestDoc(m->path, m->placement)) : nullptr;
    }
};

struct Registration {
    Registration()
    {
        if (!pgp || !pgp[hDocMgr])
            return;
        // The type lives as long as the process: the manager keeps no
        // reference to it.
        static CTestDocType type;
        MSGS_DMgrRegisterDocType t{&type, u".kvtest", u"tests", u"Korvane", u"Test documents", DTF_NEWOK};
        pgp[hDocMgr]->Msg(MSG_DMgrRegisterDocType, &t);
    }
} registration;

} // namespace
