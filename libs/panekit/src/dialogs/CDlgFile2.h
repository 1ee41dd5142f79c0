#pragma once
// The owner of the framework's file dialog: it keeps the folder shown, the
// pattern of the chosen file type and the typed or chosen name, drives the
// folder path line and the folder list, and posts exactly one outcome to
// the asker (unless the asker was cleared).

#include <cstdint>
#include <string>
#include <vector>

#include "panekit/dialogs/FileDialogs.h"

class CDlgFile2 : public IDialog {
public:
    CDlgFile2(IMObject* asker, const char16_t* filters, char16_t* path, FDLGTYPE type, int32_t* filterIndex,
              IMObject* document);
    ~CDlgFile2() override;

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnEnd();
    void* OnSetAsker(MSGP);
    void* OnButton(MSGP);
    void* OnEnter(MSGP);
    void* OnTypeChosen(MSGP);
    void* OnNewFolder(MSGP);
    void* OnFileChosen(MSGP);
    void* ToDialog(uint32_t id, void* parm);

    // Starts at the caller's path, or at the default path when that is empty.
    void Start(const char16_t* defaultPath);
    // The system dialog's protocol: the prompt box off while open and on
    // again at the end, and the closing click kept from the window beneath.
    void UseSystemProtocol();
    // The type shown first when the caller gave no filter index.
    void SetStartType(int32_t index) { m_ownIndex = index; }

    // One type of the filter list.
    struct Filter {
        std::u16string text;       // shown, without the two markers
        std::u16string patterns;   // ";"-separated
        uint32_t level = 0;
        uint8_t expanded = 0;
    };
    // The pairs of a filter list (see FileDialogs.h); a description shorter
    // than its markers is shown as it is, at level 0.
    static std::vector<Filter> ParseFilters(const char16_t* filters);
    // The first extension of a pattern list: from its first "." up to the
    // first ";" or the end; empty when it has none or it holds a wildcard.
    static std::u16string FirstExtension(const std::u16string& patterns);
    // The type to preselect for a default path: the last whose pattern,
    // after its first character, begins with the path's extension (letters
    // compared without regard to case); 0 when none does.
    static int32_t TypeOfPath(const std::vector<Filter>& filters, const char16_t* defaultPath);

    // A path as the dialog reads a typed name: path macros expanded, "/" as
    // the separator, and a relative name taken inside the folder shown.
    std::u16string Resolve(const char16_t* text) const;

private:
    void TakeName(const char16_t* text);
    void CompleteExtension(std::u16string& path) const;
    std::u16string DocumentExtension() const;
    void Finish(const std::u16string& path);
    void Refresh();
    void ApplyCurrentType();
    void PostOutcome(uint32_t msg, uint32_t size, const void* data);

    IMObject* m_asker;              // not counted; cleared by MSG_DlgSetAsker 0
    IMObject* m_dialog = nullptr;   // the dialog control; its window owns it
    IMObject* m_edit = nullptr;
    IMObject* m_combo = nullptr;
    IMObject* m_pathCtl = nullptr;
    IMObject* m_list = nullptr;
    IMObject* m_document;           // asked for the default extension
    IMObject* m_currentDoc;         // the current document when the dialog was made
    FDLGTYPE m_type;
    char16_t* m_callerPath;         // kFileDlgPathMax units, the caller's
    // Where the path goes once the caller let go of the dialog: the
    // caller's buffer may then be gone.
    char16_t m_ownPath[kFileDlgPathMax] = {};
    int32_t* m_filterIndex;         // the caller's, or m_ownIndex
    int32_t m_ownIndex = 0;
    std::vector<Filter> m_filters;
    std::u16string m_folder;        // ends in "/" once refreshed
    std::u16string m_fileName;
    std::u16string m_pattern;
    uint8_t m_posted = 0;           // an outcome went to the asker
    uint8_t m_ended = 0;
    uint8_t m_nested = 0;           // the window manager counts this dialog
    uint8_t m_system = 0;           // opened through the system dialog's call
};
