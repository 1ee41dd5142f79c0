#pragma once
// The report files commands leave in the user's documents folder (the
// variable listing, entity listings, counts): written afresh on every run,
// readable by the user alone since they hold what was typed and drawn,
// then shown.

#include <drawkit.h>

#include <functional>
#include <string>

class ISelSet;

namespace report {

// "%Documents/" and the name, expanded; empty when the folder is unknown.
std::u16string DocumentsPath(const char16_t* name);

// Replaces the file at path with text; false when it could not be written.
bool Write(const std::u16string& path, IStr* text);

// Opens the file as a document; a file no document type takes is shown
// read in a text window titled with its name.
void Show(const std::u16string& path, IStr* text);

// Write and Show; when the write fails an alert says so and nothing is
// shown (an older file at the name would be a stale report).
bool WriteAndShow(const char16_t* name, IStr* text);

// A listing of a picked set: each member goes to the walker as
// MSG_SSEachMember with the drawing's cursors off, then makeReport writes
// and shows what the walker gathered and the drawing is drawn again.
void ReportOnSet(ISelSet* set, IMObject* walker, const std::function<void()>& makeReport);

}  // namespace report
