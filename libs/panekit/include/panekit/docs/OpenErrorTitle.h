#pragma once
// The title of every alert that tells the user a drawing could not be opened:
// the document manager's own refusals and those of the readers of each file
// type say it in the same words.

constexpr char16_t kDocOpenErrorTitle[] = u"Error Opening File";
