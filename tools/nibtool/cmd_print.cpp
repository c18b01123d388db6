// nibtool print: a document printed to a PDF file by the editor's print engine, with the
// header, footer and margins the editor would use.
#include "Commands.h"
#include "DocumentInput.h"

#include "platform/ProfileFile.h"
#include "printing/PrintSource.h"
#include "printing/TRichPrinter.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTextDocument>

namespace nibtool {
namespace {

// The main window's engine: its margins and lines, switched by the settings file.
void setUpAsTheEditor(nib::TRichPrinter& engine, const QString& settingsPath) {
    engine.setMarginTop(30);
    engine.setMarginBottom(25);
    engine.setMarginLeft(25);
    engine.setMarginRight(15);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(8);
    font.setStyleHint(QFont::Monospace);
    engine.setFont_HeaderFooter(font);
    engine.HeaderFormat = QStringLiteral("<50|^100");
    engine.FooterFormat = QStringLiteral(">100");
    bool header = false, footer = false;
    if (!settingsPath.isEmpty()) {
        const nib::ProfileFile settings(settingsPath);
        header = settings.readBool(QStringLiteral("page"), QStringLiteral("head"), false);
        footer = settings.readBool(QStringLiteral("page"), QStringLiteral("foot"), false);
    }
    engine.Header = header ? QStringLiteral("{$DATE} - {$TIME}|{$TITLE}") : QString();
    engine.Footer = footer ? QStringLiteral("Page {$PAGE}") : QString();
}

int runPrint(const Args& args) {
    QString settings;
    const DocumentArgs a = parseDocumentArgs(args);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < a.operands.size(); ++i) {
        if (a.operands[i] == "--settings" && i + 1 < a.operands.size())
            settings = QString::fromStdString(a.operands[++i]);
        else
            files.push_back(a.operands[i]);
    }
    if (files.size() != 2)
        return fail("usage: nibtool print [--settings nib.ini] [--password-file F] IN OUT.pdf");
    if (!settings.isEmpty() && !QFileInfo::exists(settings))
        return fail("cannot read '" + settings.toStdString() + "': no such file");

    QTextDocument document;
    loadDocumentInput(document, files[0], a.passwordFile);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setOutputFileName(QString::fromStdString(files[1]));
    nib::TRichPrinter engine(nullptr, &printer);
    engine.ShowProgress = false;
    setUpAsTheEditor(engine, settings);
    engine.setTitle(QFileInfo(QString::fromStdString(files[0])).fileName());

    nib::TextDocumentSource source(document);
    engine.PrintDocument(source, 1);
    return 0;
}

const CommandRegistrar
    registrar({"print",
               "  nibtool print [--settings nib.ini] [--password-file F] IN OUT.pdf\n"
               "                                   print a document to PDF "
               "as the editor prints it\n",
               runPrint});

} // namespace
} // namespace nibtool
