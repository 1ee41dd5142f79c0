#pragma once
// The commands that make a folder on disk and place an object that opens
// it: the parent folder path (an empty Enter takes the last one given),
// the new folder's name, the centre of the object (the folder is made
// then) and its size (an empty Enter keeps the last size clicked). What
// the object is, and where each command keeps its last path and size, is
// the derived command's.
//
// They stand on the drawing rung: the object is made at the centre, sized
// and handed over by the rung's steps; the two typed answers before the
// centre are their own.

#include <cstdint>
#include <string>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

#include "base/KvwCmdsText.h"

// The plug-in's prompts by state: the centre (3) and the size (4); the path
// (1) and the name (2) are asked with the framework's texts.
inline constexpr uint32_t kMakeDirPrompts[] = {0, 0, 0, 3, 74};

// The row of a folder command that places objects of the kind. Each object
// is an undo step of its own, marked once the document took the kind.
constexpr DrawCmdRow MakeDirRow(uint32_t kind)
{
    return {kind, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kMakeDirPrompts};
}

class CMakeDirCmd : public CDrawCmd<GPOINT2D> {
public:
    // Asks for the folder path.
    void AskFirst();

protected:
    CMakeDirCmd(const DrawCmdRow& row, GSIZE2 size);

    // The object's fields but its size, once its centre is given.
    virtual void Place(IMObject* object, const std::u16string& name) = 0;
    // The object's size (and what follows from it) from centre and size.
    virtual void Size(IMObject* object) = 0;
    // The folder path given last, kept for the process.
    virtual std::u16string& Prior() = 0;
    // The size clicked last, kept for the process.
    virtual GSIZE2& LastSize() = 0;

    GPOINT2D m_centre{};
    GSIZE2 m_size{};

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdText(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void AskPath();
    void AskName();
    void TakePath(const std::u16string& path);
    void PlaceAt(const GPOINT2D& p);
    void Finish();
    // Any other end: the object under construction, if any, is taken back
    // and the command ends.
    void* Abandon();
    // The size that a point at p gives: the box about the centre.
    GSIZE2 SizeAt(double x, double y) const;

    std::u16string m_folder;
    std::u16string m_name;
};
