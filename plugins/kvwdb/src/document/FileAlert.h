#pragma once
// The alerts a drawing file's reader or writer shows when it cannot do all
// it was asked, their message the text followed by the file's name. A save
// says so under the framework's file-error title ("Error Saving File"); an
// open under the title every refused open has.

// Shows text, then name when given, as an alert of a save.
void KvwFileAlert(const char16_t* text, const char16_t* name = nullptr);

// Shows text, then name when given, as an alert of an open.
void KvwOpenFileAlert(const char16_t* text, const char16_t* name = nullptr);
