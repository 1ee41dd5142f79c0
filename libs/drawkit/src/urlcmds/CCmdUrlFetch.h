#pragma once
// What the URL commands share: the URL typed at the prompt is fetched
// through the network service into a data object, with the busy cursor on
// until the reply; a reply of bytes is kept in the cache folder, anything
// else is told to the user with the service's text for it and the URL.
//
// They stand on CCmd's handlers alone: they fetch into a data object and
// neither build a drawing object from points nor change picked objects in
// one undo step, so no rung above CCmd fits them.

#include <drawkit.h>
#include <basekit/protocol/NetMsgs.h>

#include <string>

class CCmdUrlFetch : public CCmd {
public:
    // Marks an undo step, as every URL command starts with one.
    explicit CCmdUrlFetch(IMObject* doc);

protected:
    // MSG_CmdText: the URL as typed.
    void* OnCmdText(MSGP) override;
    // The cached file's path for the reply; empty after the alert when the
    // fetch failed or the file could not be written.
    std::u16string StoreReply(IData* reply);

    IMObject* m_doc = nullptr;   // not counted: the current canvas's document

private:
    ObjRef<IStr> m_url;
    ObjRef<IData> m_result;   // the service answers into it
};

// Why a URL command cannot start: CMDSTART_INVALIDDOC without a document
// behind the current canvas, CMDSTART_UNSUPPORTED without the network
// service; 0 when it can, with the document in doc.
uint32_t UrlCmdRefusal(IMObject*& doc);

// Starts a URL command of class Cmd on the current document and asks for
// the URL through the given text request; the refusal code instead when
// the command cannot start.
template <class Cmd>
IMObject* StartUrlCmd(const char16_t* request)
{
    IMObject* doc = nullptr;
    if (const uint32_t why = UrlCmdRefusal(doc))
        return static_cast<IMObject*>(MRTNVAL(why));
    auto* cmd = new Cmd(doc);
    CmdMgrRunCmd(request);
    return cmd;
}
