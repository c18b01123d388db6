// nibtool: the command-line companion of the editor.
#include "Commands.h"

#include <QGuiApplication>

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>

static int usage() {
    std::cerr << "usage:\n";
    auto all = nibtool::commands();
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const auto& c : all)
        std::cerr << c.usage;
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string name = argv[1];
    for (const auto& command : nibtool::commands()) {
        if (command.name != name) continue;
        std::optional<QGuiApplication> app;
        if (command.needsQt) {
            // A command-line tool never needs a display; documents are still laid out with
            // real fonts.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            app.emplace(argc, argv);
        }
        try {
            return command.run(nibtool::Args(argv + 2, argv + argc));
        } catch (const std::exception& e) {
            return nibtool::fail(e.what());
        }
    }
    // Errors stay on one line; the list of commands is what "nibtool" alone prints.
    return nibtool::fail("unknown command '" + name + "' (run nibtool alone for the list)");
}
