#pragma once
// What the link and folder commands share: the folder a user names, made
// safely, and the fields they set on the object they build.
//
// A folder path and a new name come from the command line. The name is
// one path component (no "/", no "." or "..", not empty), so it can only
// make a folder inside the one the user named; "/" joins them. A folder
// that exists already is fine; any other failure is reported with its
// reason and nothing is made.

#include <cstdint>
#include <string>

#include <drawkit.h>

namespace links {

// Whether the text is a name one folder may bear.
bool IsFolderName(const std::u16string& name);

// The folder path and the name joined by one "/".
std::u16string JoinFolder(const std::u16string& folder, const std::u16string& name);

// Makes the folder through the system object. Empty when the folder
// exists now (made or found); otherwise the reason it could not be made.
std::u16string MakeFolder(const std::u16string& path);

// The text copied into a string object and set as that field.
void SetText(IMObject* object, const char16_t* key, const std::u16string& text);

// A field of the enumeration set by its text.
void SetEnumText(IMObject* object, const char16_t* key, const char16_t* text);

// The double-click event that opens the path, and the tooltip that shows it.
void AddOpenEvents(IMObject* object, const std::u16string& path);

// The object's fill becomes the drawing's "Folder" fill style, in the
// folder colour, when the drawing has that style.
void FillAsFolder(IMObject* object);

}  // namespace links
