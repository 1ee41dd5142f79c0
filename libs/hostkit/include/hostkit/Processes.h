#pragma once
// Starting programs: always with an argument vector (never through a shell),
// never with raised rights.

#include <string>
#include <string_view>
#include <vector>

namespace hk {

// Starts the program with argv[0] = path followed by args. With wait, the
// call returns when the program has ended; otherwise the ended program is
// reaped in the background. True when the program was started.
bool RunProgram(const std::string& path, const std::vector<std::string>& args, bool wait);

// Splits an argument text at blanks and tabs; double quotes group blanks into
// one argument and \" stands for a quote.
std::vector<std::string> SplitArguments(std::string_view text);

// The value of an environment variable; false when it is not set.
bool EnvironmentValue(const std::string& name, std::string* value);

// The arguments this process was started with, argv[0] first.
std::vector<std::string> ProcessArguments();

} // namespace hk
