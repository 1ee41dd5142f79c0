/*
 * Reads the command line before anything else starts, and answers --help, --version and unknown
 * options itself. ParseStartOptions boils the options down to one action. AnswerStartOptions
 * prints the text for that action and sets the exit status, leaving kRun to the caller. Arguments
 * that do not start with '-' are never looked at here.
 */
#include "app/StartOptions.h"

#include <cstdio>
#include <cstring>

#include "app/Version.h"

StartOptions ParseStartOptions(int argc, const char* const* argv)
{
    StartOptions out;
    // A null entry in argv ends the scan just as argc does.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* a = argv[i];
        // Whatever follows "--" is never read here, so a later "--help" there is a document name.
        if (std::strcmp(a, "--") == 0)
            break;
        if (a[0] != '-' || a[1] == '\0')
            continue;   // a document, or "-" which names none
        // Help and version answer at once, even after an unknown option: "-x --version" prints the
        // version.
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
            return StartOptions{StartAction::kHelp, {}};
        if (std::strcmp(a, "--version") == 0)
            return StartOptions{StartAction::kVersion, {}};
        // The first option not understood decides, unless a later --help
        // asks for the usage anyway: keep looking for that.
        if (out.action == StartAction::kRun) {
            // Only the first unknown option is kept. With "-x -y", badOption is "-x".
            out.action = StartAction::kBadOption;
            out.badOption = a;
        }
    }
    return out;
}

std::string UsageText()
{
    return "Usage: korvane [OPTION] [DOCUMENT]\n"
           "Korvane is a desktop drafting program: it draws and edits 2-D and 3-D\n"
           "drawings and saves them in its drawing files.\n"
           "\n"
           "DOCUMENT is a file to open (an absolute path). When Korvane is already\n"
           "running, the running program opens it and this one ends. Without a\n"
           "DOCUMENT the documents that were open when Korvane last ended with EXIT\n"
           "open again (hold Shift while it starts to leave them closed).\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n"
           "  --             what follows is a document, even if it starts with '-'\n"
           "\n"
           "Korvane keeps its start-up script in $XDG_DATA_HOME/korvane/korvane.ini\n"
           "and its settings in $XDG_CONFIG_HOME/korvane.\n";
}

std::string VersionText()
{
    return std::string("Korvane ") + kKorvaneVersionUtf8 + "\n";
}

bool AnswerStartOptions(int argc, const char* const* argv, int* status)
{
    const StartOptions opts = ParseStartOptions(argc, argv);
    switch (opts.action) {
    case StartAction::kRun:
        return false;
    case StartAction::kHelp:
        std::fputs(UsageText().c_str(), stdout);
        *status = 0;
        return true;
    case StartAction::kVersion:
        std::fputs(VersionText().c_str(), stdout);
        *status = 0;
        return true;
    // The unknown option and then the usage both go to standard error, with exit status 2.
    case StartAction::kBadOption:
        std::fprintf(stderr, "korvane: unknown option '%s'\n", opts.badOption.c_str());
        std::fputs(UsageText().c_str(), stderr);
        *status = 2;
        return true;
    }
    // Reached only for a value outside the four actions; the program then starts.
    return false;
}
