#pragma once
// The options the program answers itself before it touches the display or
// the user's files. Everything else on the command line is a document to
// open (or the shell's print request), which the framework reads later.

#include <string>

enum class StartAction {
    kRun,         // start the program
    kHelp,        // print the usage to standard output, exit 0
    kVersion,     // print the name and version to standard output, exit 0
    kBadOption,   // print the usage to standard error, exit 2
};

struct StartOptions {
    StartAction action = StartAction::kRun;
    std::string badOption;   // the option that was not understood
};

// Reads argv[1..argc-1]. "--" ends the options: what follows is a document
// even when it starts with '-'.
StartOptions ParseStartOptions(int argc, const char* const* argv);

std::string UsageText();
std::string VersionText();

// Answers the options that end the program at once; true when it did (and
// *status is the exit status), false when the program is to start.
bool AnswerStartOptions(int argc, const char* const* argv, int* status);
