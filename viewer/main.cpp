// The viewer carried inside exported executables: it shows the document stored at the
// end of its own file. "--text" prints the document's plain text instead.
#include "formats/EditorContent.h"
#include "richedit/TRichEdit98.h"
#include "viewer/ViewerDocument.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>

namespace {

bool textMode(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--text") == 0) return true;
    return false;
}

int printText(const QByteArray& document) {
    nib::TRichEdit98 reader;
    nib::loadDocumentInto(reader, document);
    const QByteArray text = reader.text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool text = textMode(argc, argv);
    if (text && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Visionneuse"));

    const std::optional<QByteArray> document =
        nib::carriedDocument(QCoreApplication::applicationFilePath());
    if (!document) {
        const QString why = QStringLiteral("Ce programme ne contient pas de document lisible.");
        if (text) {
            std::fprintf(stderr, "%s\n", why.toUtf8().constData());
        } else {
            QMessageBox::critical(nullptr, QStringLiteral("Visionneuse"), why);
        }
        return 1;
    }
    if (text) return printText(*document);

    nib::ViewerWindow window(*document);
    window.show();
    return app.exec();
}
