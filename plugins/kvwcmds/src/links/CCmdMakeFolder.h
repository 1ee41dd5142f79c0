#pragma once
// MAKEDIRFOLDER: makes a folder and places a folder shape, labelled with
// the folder's name, whose double click opens it.

#include "links/CMakeDirCmd.h"

class CCmdMakeFolder final : public CMakeDirCmd {
public:
    CCmdMakeFolder();

private:
    void Place(IMObject* object, const std::u16string& name) override;
    void Size(IMObject* object) override;
    std::u16string& Prior() override;
    GSIZE2& LastSize() override;
};

IMObject* StartCmdMakeDirFolder();
