#pragma once
// The metadata viewer: a developer's list of every field an object and its
// attributes report (key, type name and number, flags, display label, the
// texts and values of enumerations). A click on a row makes the source line
// that sets that field through the metadata manager; the line is shown in
// the edit field and put on the clipboard. It reads the grid only after
// filling it, so it stays usable after the object has gone.

#include <cstdint>
#include <string>

#include <panekit.h>

class CDlgMetadata : public IDialog {
public:
    static constexpr uint32_t kLayout = 128;

    explicit CDlgMetadata(IMObject* object);
    ~CDlgMetadata() override;

    void* Msg(MSGDISPATCH) override;

    // The line a click on a row with that key and type name makes.
    static std::u16string SourceLine(const char16_t* key, const char16_t* typeName);

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnCellChanged(MSGP);
    void AddField(const MDMFIELD& f);
    void AddEnumRows(const MDMFIELD& f);
    uint32_t AppendRow(int32_t level);

    IArray* m_fields = nullptr;      // of MDMFIELD, taken once
    IMObject* m_dialog = nullptr;    // the window owns it
    IDataGridCtl* m_grid = nullptr;
    IMObject* m_edit = nullptr;
    uint32_t m_rows = 0;
};
