// nibtool print: a document printed to a PDF file by the editor's print engine, with the
// header, footer and margins the editor would use.
#include "Commands.h"
#include "DocumentInput.h"

#include "platform/ProfileFile.h"
#include "printing/PrintSource.h"
#include "printing/TRichPrinter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QStringList>
#include <QTextDocument>

#include <array>
#include <optional>

namespace nibtool {
namespace {

// The main window's engine: its margins and lines, switched by the settings file.
void setUpAsTheEditor(nib::TRichPrinter& engine, const QString& settingsPath) {
    // Sets fixed margins and an 8-point monospaced header and footer font. The header and footer
    // texts stay empty unless the settings file's [page] section sets head or foot to true; with
    // no settings file, both stay empty.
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

// "T,B,L,R" in millimetres.
std::optional<std::array<double, 4>> parseMargins(const std::string& text) {
    // Needs exactly four comma-separated parts, each trimmed, numeric and not negative. "30,
    // 25,25,15" passes, while "30,25,25" and "-1,25,25,15" give nullopt.
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    std::array<double, 4> margins{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        margins[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || margins[i] < 0) return std::nullopt;
    }
    return margins;
}

int runPrint(const Args& args) {
    const char* usage = "usage: nibtool print [--settings nib.ini] [--landscape | --portrait] "
                        "[--margins T,B,L,R] [--password-file F] IN OUT.pdf";
    QString settings;
    // The shared options are taken out first. The rest are scanned here for print options, and
    // whatever is left must be the two files.
    const DocumentArgs a = parseDocumentArgs(args);
    std::optional<QPageLayout::Orientation> orientation;
    std::optional<std::array<double, 4>> margins;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < a.operands.size(); ++i) {
        // A --settings or --margins with nothing after it is kept as a file name, which then fails
        // the count of two.
        if (a.operands[i] == "--settings" && i + 1 < a.operands.size()) {
            settings = QString::fromStdString(a.operands[++i]);
        } else if (a.operands[i] == "--landscape") {
            orientation = QPageLayout::Landscape;
        } else if (a.operands[i] == "--portrait") {
            orientation = QPageLayout::Portrait;
        } else if (a.operands[i] == "--margins" && i + 1 < a.operands.size()) {
            margins = parseMargins(a.operands[++i]);
            if (!margins) return fail("--margins takes four lengths in millimetres: T,B,L,R");
        } else {
            files.push_back(a.operands[i]);
        }
    }
    if (files.size() != 2) return fail(usage);
    // A named settings file must exist, and this is reported before the document is read.
    if (!settings.isEmpty() && !QFileInfo::exists(settings))
        return fail("cannot read '" + settings.toStdString() + "': no such file");

    QTextDocument document;
    loadDocumentInput(document, files[0], a.passwordFile);

    // A PDF at 600 dots per inch, written to the second file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setOutputFileName(QString::fromStdString(files[1]));
    nib::TRichPrinter engine(nullptr, &printer);
    engine.ShowProgress = false;
    // Must come before the overrides below, since it sets the margins they replace.
    setUpAsTheEditor(engine, settings);
    // What is given here wins over the document's own page set-up, as the user's choice
    // does in the editor; the document gives the rest.
    if (orientation) {
        engine.setOrientation(*orientation);
        engine.UserPageChoices |= nib::pcOrientation;
    }
    if (margins) {
        // Given margins replace the defaults set just above, and the flag keeps them over the
        // document's own.
        engine.UserPageChoices |= nib::pcMargins;
        engine.setMarginTop((*margins)[0]);
        engine.setMarginBottom((*margins)[1]);
        engine.setMarginLeft((*margins)[2]);
        engine.setMarginRight((*margins)[3]);
    }
    // The input's file name becomes the title, which the header shows through {$TITLE} when it is
    // on.
    engine.setTitle(QFileInfo(QString::fromStdString(files[0])).fileName());

    nib::TextDocumentSource source(document);
    engine.PrintDocument(source, 1);
    return 0;
}

const CommandRegistrar registrar({"print",
                                  "  nibtool print [--settings nib.ini] [--landscape | "
                                  "--portrait]\n"
                                  "                [--margins T,B,L,R] [--password-file F]\n"
                                  "                IN OUT.pdf\n"
                                  "                                   print a document to PDF "
                                  "as the editor prints it\n"
                                  "                                   (margins in millimetres; "
                                  "the document's own\n"
                                  "                                   page set-up where none "
                                  "is given)\n",
                                  runPrint});

} // namespace
} // namespace nibtool
