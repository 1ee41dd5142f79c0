#pragma once
// XLINK: a link box that opens a chosen file. The file dialog asks for the
// file; two corner clicks place the link, labelled with the file's name,
// whose double click opens that file.

#include <cstdint>

#include <drawkit.h>
#include <panekit.h>

class CCmdXLink final : public CCmd {
public:
    CCmdXLink();
    ~CCmdXLink() override;

    // Opens the file dialog; false when none could be shown (the command
    // has then ended).
    bool Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    // The dialog may outlive the command: it is told to answer nobody, and
    // an answer already waiting in the queue (which points into m_path) is
    // dropped.
    void DetachDialog();
    void* OnCmdRestore(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnFileChosen(MSGP);
    void* OnCmdGPoint2(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    // The second corner's size, the origin and the icon's height set.
    void SetCorner(IMObject* link, double x, double y);

    IMObject* m_dialog = nullptr;  // the open file dialog, held
    int32_t state = 0;             // 0 the dialog, 1 the first corner, 2 the second
    GPOINT2D m_origin{};
    GSIZE2 m_size{};
    char16_t m_path[kFileDlgPathMax] = {};
};

IMObject* StartCmdXLink();
