#pragma once
// The commands that make a folder on disk and place an object that opens
// it: the parent folder path (an empty Enter takes the last one given),
// the new folder's name, the centre of the object (the folder is made
// then) and its size (an empty Enter keeps the last size clicked). What
// the object is, and where each command keeps its last path and size, is
// the derived command's.

#include <cstdint>
#include <string>

#include <drawkit.h>

class CMakeDirCmd : public CCmd {
public:
    // Asks for the folder path.
    void Begin();

protected:
    CMakeDirCmd(uint32_t kind, GSIZE2 size);

    // The kind of the object made.
    uint32_t Kind() const { return m_kind; }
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
    void* OnCmdGPoint2(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void AskPath();
    void AskName();
    void TakePath(const std::u16string& path);
    void* PlaceAt(const GPOINT2D& p);
    void* Finish();
    // The size that a point at p gives: the box about the centre.
    GSIZE2 SizeAt(double x, double y) const;

    int32_t state = 1;   // 1 the path, 2 the name, 3 the centre, 4 the size
    uint32_t m_kind;
    std::u16string m_folder;
    std::u16string m_name;
};
