// The options the program answers before it starts: which arguments are
// options, which are documents, and what an unknown option does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartOptions.h"

namespace {

StartOptions Parse(std::vector<const char*> args)
{
    // The program name is put in front as argv[0], so each case lists only the user's arguments.
    args.insert(args.begin(), "korvane");
    return ParseStartOptions(int(args.size()), args.data());
}

} // namespace

TEST(StartOptions, HelpAndVersionAreAnsweredAndEverythingElseStartsTheProgram)
{
    // The table covers these rules. Help wins wherever it appears, even after a document or an
    // unknown option. Only the first unknown option is named. A lone "-", "/P" and anything after
    // "--" are not options. Matching is case-sensitive.
    const struct Case {
        const char* name;
        std::vector<const char*> args;
        StartAction action;
        const char* bad;
    } cases[] = {
        {"nothing", {}, StartAction::kRun, ""},
        {"a document", {"/home/u/plan.kvdwg"}, StartAction::kRun, ""},
        {"the shell's print request", {"/P", "/home/u/plan.kvdwg"}, StartAction::kRun, ""},
        {"--help", {"--help"}, StartAction::kHelp, ""},
        {"-h", {"-h"}, StartAction::kHelp, ""},
        {"--version", {"--version"}, StartAction::kVersion, ""},
        {"--help after a document", {"/d/a.kvdwg", "--help"}, StartAction::kHelp, ""},
        {"an unknown option", {"--bogus"}, StartAction::kBadOption, "--bogus"},
        {"--help after an unknown option", {"-x", "--help"}, StartAction::kHelp, ""},
        {"the first unknown option is named", {"-x", "-y"}, StartAction::kBadOption, "-x"},
        {"a lone dash is no option", {"-"}, StartAction::kRun, ""},
        {"-- ends the options", {"--", "--help"}, StartAction::kRun, ""},
        {"-- leaves a dashed document alone", {"--", "-plan.kvdwg"}, StartAction::kRun, ""},
        {"options are case-sensitive", {"--HELP"}, StartAction::kBadOption, "--HELP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartOptions got = Parse(c.args);
        EXPECT_EQ(got.action, c.action);
        // badOption stays empty unless the action is kBadOption.
        EXPECT_EQ(got.badOption, c.bad);
    }
}

TEST(StartOptions, TheUsageNamesEveryOptionAndTheVersionTheProgram)
{
    const std::string usage = UsageText();
    // "DOCUMENT" is the usage's name for the document arguments.
    for (const char* option : {"--help", "--version", "DOCUMENT"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // "Korvane ".
    EXPECT_EQ(VersionText().rfind("Korvane ", 0), 0u);
    EXPECT_EQ(VersionText().back(), '\n');
}
