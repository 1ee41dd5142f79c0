#pragma once
// Where things live for the current user: the home and XDG base folders, the
// XDG user folders, the running program and the temporary folder. Paths are
// UTF-8 and have no trailing "/".

#include <string>
#include <string_view>

namespace hk {

std::string HomeFolder();     // $HOME, else the password entry's home
std::string ConfigHome();     // $XDG_CONFIG_HOME, else ~/.config
std::string DataHome();       // $XDG_DATA_HOME, else ~/.local/share
std::string TempFolder();     // $TMPDIR, else /tmp
// An XDG user folder by its key ("DOCUMENTS", "DESKTOP"), read from
// user-dirs.dirs in the config folder, else ~/Documents or ~/Desktop.
std::string UserFolder(std::string_view key);
// The full path of the running program, "" when it cannot be read.
std::string ExecutablePath();

} // namespace hk
