#pragma once
// The text editor (see panekit/controls/ITextEdit.h). Its document is a run
// of TXCELLs in a text buffer that sibling editors may share: each cell
// carries its line number and its advance, so drawing, hit tests and caret
// moves read the cells and never measure a string again. CTextEdit.cpp
// holds the control (layout, drawing, mouse, keys, loading and storing);
// CTextEditCommands.cpp its commands (clipboard, drop, context menu,
// actions, find and replace, save and print).

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IScrollBarCtl.h"
#include "panekit/controls/ITextEdit.h"
#include "panekit/window/IWinMgr.h"

class IDraw;

class CTextEdit : public ITextEdit {
public:
    CTextEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc, ITxBfr* buffer, IStr* path);
    ~CTextEdit() override;

    void* Msg(MSGDISPATCH) override;
    // False when a part could not be made.
    bool Valid() const { return m_buffer && m_path && m_scratch && m_findText && m_replaceText; }

    static constexpr int32_t kDefaultFontSize = 20;
    // The process-wide mark that the next left release or drag is ignored.
    static bool& IgnoreLeft();

private:
    // ---- The control (CTextEdit.cpp) ----
    void* OnAppActivate(MSGP);
    void* OnScrollNotify();
    void* OnTimeTick(MSGP);
    void* OnLoad(MSGP);
    void* OnStore(MSGP);
    void* OnShowChar(MSGP);
    void* OnSetFilePath(MSGP);
    void* OnSetSection(MSGP);
    void* OnClone();
    void* OnDraw();
    void* OnMouse(MSGP);
    void* OnKey(MSGP);

    // Cells.
    TXCELL* Cells();
    int32_t Count();
    int32_t LineCount();
    // The first cell on line l or later (cells are in line order).
    int32_t FirstOfLine(int32_t l);
    TXBFRSEL Sel();

    // Layout and drawing.
    bool LayoutMetrics(IDraw* draw);
    void Measure(int32_t from, int32_t to);
    int32_t TextX0() const;
    void DrawRows(IDraw* draw, int32_t top);
    void DrawCaret(IDraw* draw, int32_t x, int32_t y);
    void DrawScrollState(IDraw* draw);

    // Positions.
    int32_t HitTest(int32_t x, int32_t y);
    int32_t CaretX(int32_t index);
    int32_t ColumnSearch(int32_t line, int32_t goalX);
    void ScrollTo(int32_t index);

    // Renumbering and colouring after an edit at `at` that put `inserted`
    // new cells there and took `removed` cells away.
    void Renumber(int32_t from, int32_t inserted);
    void RenumberAll();
    void Recolour();
    // Colours again only the lines an edit at `at` can have changed.
    void RecolourAround(int32_t at, int32_t inserted);
    // A cell colouring left plain after which it is in plain text with no
    // word open, whatever follows.
    static bool IsPlainBreak(const TXCELL& c);
    void Edited(int32_t at, int32_t inserted, int32_t removed);
    void ParentRedraw();

    // Mouse.
    void StartAutoscroll(int32_t step, const MOUSEPKT& pkt);
    void StopAutoscroll();
    void AutoscrollTick();
    void SelectWord();

    // Keys.
    bool NavigationKey(uint32_t key);
    void StartMoving(const TXBFRSEL& sel);
    void Goal(const TXBFRSEL& sel);
    bool VerticalKey(uint32_t key, bool shift);
    bool HomeEndKey(uint32_t key, bool shift);
    void MovedTo(int32_t index, bool shift);
    void EditKey(uint32_t key);

    // ---- The commands (CTextEditCommands.cpp) ----
    void* OnDoAction(MSGP);
    void* OnSelectorNotify(MSGP);
    void* OnFindText(MSGP);
    void* OnReplaceText(MSGP);
    void* OnFileResult(MSGP);
    void* OnDrop(MSGP);

    bool ControlKey(uint32_t key);
    void DeleteSelection();
    void InsertText(IStr* text);
    void Copy();
    void Cut();
    void Paste();
    void OpenMenu();
    void MenuTimerTick();
    void RunMenuEntry(uint32_t popup, int32_t entry);
    void SectionRequest(uint32_t msg);
    void OpenFind();
    void OpenReplace();
    void FindNext();
    void ReplaceNext();
    // The index of the next match, or -1.
    int32_t Search();
    void Save();
    void SaveLnx();
    void SaveAs();
    bool WriteTo(const char16_t* path);
    void Print();
    // One page of a print job; false when no line fitted on it.
    bool PrintPage(IMObject* printer);
    int32_t DrawPageHeader(IDraw* draw);

    ITxBfr* m_buffer = nullptr;
    ITxBfr* m_colourScratch = nullptr;   // the lines an edit recolours, made when first needed
    IStr* m_path = nullptr;
    IMObject* m_project = nullptr;
    int32_t m_section = 0;
    IMObject* m_font = nullptr;   // the draw context's, not held
    int32_t m_fontSize = kDefaultFontSize;
    int32_t m_tabWidth = 0;
    int32_t m_spaceWidth = 0;
    int32_t m_topLine = 1;
    int32_t m_lineHeight = kDefaultFontSize;
    int32_t m_visibleLines = 0;
    int32_t m_gutterWidth = 0;
    bool m_active = true;
    bool m_moving = false;
    int32_t m_movingEnd = 0;
    int32_t m_goalX = -1;
    int32_t m_goalLine = 0;
    int32_t m_autoStep = 0;
    MOUSEPKT m_autoPacket{};
    IScrollBarCtl* m_scrollBar = nullptr;   // a child: the tree destroys it
    bool m_printing = false;
    int32_t m_measuredSize = 0;
    // Cells inserted since the last measure: only they need their advance
    // while the font size stays (m_dirtyFrom > m_dirtyTo when none).
    int32_t m_dirtyFrom = 1;
    int32_t m_dirtyTo = 0;
    int32_t m_lastLine = INT32_MAX;
    int32_t m_pageNumber = 0;
    IStr* m_scratch = nullptr;
    bool m_menuPending = false;
    MOUSEPKT m_menuPacket{};
    bool m_rightDouble = false;
    int32_t m_findPos = -1;
    IStr* m_findText = nullptr;
    IStr* m_replaceText = nullptr;
    bool m_replaceMode = false;
    bool m_lfSaves = false;
};
