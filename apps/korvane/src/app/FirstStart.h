#pragma once
// The program's first start in a user's account: the installed start-up
// script is copied into the user's data folder, where the user may change
// it. A file already there is the user's and is never replaced.

#include <string>

// Copies the file at "from" to "to" when nothing exists at "to" yet (not
// even a link), making the folders above "to" as needed. True when "to"
// exists afterwards, whether copied now or there before.
bool CopyOnFirstStart(const std::string& from, const std::string& to);
