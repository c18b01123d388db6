// The viewer carried inside exported executables: it shows the document stored at the
// end of its own file. "--text" prints the document's plain text instead.
#include "richedit/DocumentBytes.h"
#include "richedit/PlainText.h"
#include "viewer/ViewerDocument.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

namespace {

bool textMode(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--text") == 0) return true;
    return false;
}

// The same text, byte for byte, as nibtool prints for the document.
int printText(const QByteArray& document) {
    QTextDocument doc;
    nib::readDocumentBytes(doc, document);
    const QByteArray text = nib::documentTextOutput(doc);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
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
