#pragma once
// MAKEDIRXLINK: makes a folder and places a boxed link, labelled with the
// folder's name, whose double click opens it.

#include "links/CMakeDirCmd.h"

class CCmdMakeDirXLink final : public CMakeDirCmd {
public:
    CCmdMakeDirXLink();

private:
    void Place(IMObject* object, const std::u16string& name) override;
    void Size(IMObject* object) override;
    std::u16string& Prior() override;
    GSIZE2& LastSize() override;
    // The top-left corner of the box about the centre.
    GPOINT2D Origin() const;
};

IMObject* StartCmdMakeDirXLink();
