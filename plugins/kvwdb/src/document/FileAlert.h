#pragma once
// The alert a drawing file's reader or writer shows when it cannot do all
// it was asked: titled "Error Saving File" or the like by the framework,
// its message the text followed by the file's name.

// Shows text, then name when given.
void KvwFileAlert(const char16_t* text, const char16_t* name = nullptr);
