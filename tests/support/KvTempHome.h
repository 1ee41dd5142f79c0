#pragma once
// An empty home and XDG folders of the run's own, so that a test or a replayed
// input never reads or writes the real user's settings. Shared by the test
// programs' main and the fuzz targets' replay driver.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Makes the folders under the temporary folder (the name starts with
// `prefix`) and points HOME and the XDG variables at them. Answers the root,
// or an empty text when the folder cannot be made.
inline std::string MakeKvTempHome(const char* prefix)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    if (ec)
        return {};
    std::string root = (tmp / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(root.data()))
        return {};
    const char* kinds[][2] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_RUNTIME_DIR", "/run"},
    };
    for (auto& kind : kinds) {
        const std::string path = root + kind[1];
        fs::create_directories(path, ec);
        setenv(kind[0], path.c_str(), 1);
    }
    // The runtime folder holds the hand-over socket: its owner's alone.
    fs::permissions(root + "/run", fs::perms::owner_all, ec);
    return root;
}

// Removes what MakeKvTempHome made; an empty root is nothing to remove.
inline void RemoveKvTempHome(const std::string& root)
{
    std::error_code ec;
    if (!root.empty())
        std::filesystem::remove_all(root, ec);
}
