#pragma once
// XLINK: a link box that opens a chosen file. The file dialog asks for the
// file; two corner clicks place the link, labelled with the file's name,
// whose double click opens that file.
//
// It stands on the drawing rung: the link is made, its origin set and
// handed over by the rung's steps; the file dialog before the first corner
// is its own start.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>
#include <panekit.h>

class CCmdXLink final : public CDrawCmd<GPOINT2D> {
public:
    CCmdXLink();
    ~CCmdXLink() override;

    // Opens the file dialog; false when none could be shown (the command
    // has then ended).
    bool ChooseFile();

private:
    void* OnOther(MSGDISPATCH) override;
    // The dialog may outlive the command: it is told to answer nobody, and
    // an answer already waiting in the queue (which points into m_path) is
    // dropped.
    void DetachDialog();
    void* OnAbort(MSGP) override;
    void* OnFileChosen(MSGP);
    void OnPoint(const GPOINT2D& p) override;
    void OnFirstCorner(const GPOINT2D& p);
    void OnSecondCorner(const GPOINT2D& p);
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    // The second corner's size, the origin and the icon's height set.
    void SetCorner(IMObject* link, double x, double y);

    IMObject* m_dialog = nullptr;  // the open file dialog, held
    GPOINT2D m_origin{};
    GSIZE2 m_size{};
    char16_t m_path[kFileDlgPathMax] = {};
};

IMObject* StartCmdXLink();
