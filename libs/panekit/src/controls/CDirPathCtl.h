#pragma once
// The folder path line: the path in one line after an up-one-level icon
// that shortens it by one folder and tells the parent.

#include <cstdint>
#include <string>

#include "panekit/controls/IDirPathCtl.h"

class IButtonCtl;

class CDirPathCtl : public IDirPathCtl {
public:
    CDirPathCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc);
    ~CDirPathCtl() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetPath(MSGP);
    void* OnPathDraw();
    void* OnUpLevel();

    // The path one folder up: cut after the last "/" that has at least one
    // character after it; a path without one becomes empty.
    static std::u16string ParentFolder(const std::u16string& path);

private:
    std::u16string m_path;
    IButtonCtl* m_up = nullptr;   // a child: the tree owns it
};
