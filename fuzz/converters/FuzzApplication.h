#pragma once
// The importers build QTextDocuments, which need Qt's GUI application (offscreen).

#include <QGuiApplication>

#include <cstdlib>

inline void startFuzzApplication(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
}
