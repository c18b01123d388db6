#pragma once
// nibtool's command table. Each command file defines one static CommandRegistrar,
// so adding a command never touches main.cpp.

#include <string>
#include <vector>

namespace nibtool {

using Args = std::vector<std::string>;

struct Command {
    std::string name;             // first word on the command line, e.g. "lzh"
    std::string usage;            // one or more usage lines, shown by "nibtool" without arguments
    int (*run)(const Args& args); // args exclude "nibtool" and the command name
    // Commands that lay out documents need Qt's application object; the others start
    // without it, quicker and without Qt's start-up notes on stderr.
    bool needsQt = true;
};

void registerCommand(Command command);
const std::vector<Command>& commands();

struct CommandRegistrar {
    explicit CommandRegistrar(Command command) { registerCommand(std::move(command)); }
};

// Prints "nibtool: <message>" to stderr and returns the failure exit code.
int fail(const std::string& message);

} // namespace nibtool
