/*
 * Keeps the command table in a function-local static vector, built on first use, so
 * CommandRegistrar objects in other files can fill it during static initialization.
 */
#include "Commands.h"

#include <iostream>

namespace nibtool {

static std::vector<Command>& table() {
    static std::vector<Command> all;
    return all;
}

void registerCommand(Command command) {
    table().push_back(std::move(command));
}

const std::vector<Command>& commands() {
    return table();
}

int fail(const std::string& message) {
    std::cerr << "nibtool: " << message << '\n';
    return 1;
}

} // namespace nibtool
