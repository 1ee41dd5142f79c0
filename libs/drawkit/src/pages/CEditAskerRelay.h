#pragma once
// The asker a page hands the object editors it opens. An editor keeps its
// asker without a reference and tells it of every change and of its end,
// and it may outlive the page (the sheet closes while it is open): the
// relay passes the change notices on to the page while the page lives, and
// each editor holds one reference on it until the editor ends.

#include <cstdint>

#include <basekit.h>

class CEditAskerRelay : public IMObject {
public:
    explicit CEditAskerRelay(IMObject* page) : m_page(page) {}

    void* Msg(uint32_t id, void* parm) override;

    // An editor opened with the relay as its asker: it holds the relay
    // until it ends.
    void EditorOpened() { AddRef(); }
    // The page is gone: nothing is passed on any more.
    void Detach() { m_page = nullptr; }

private:
    void* OnEditorEnded();

    IMObject* m_page;   // not held: it detaches the relay before it goes
};
