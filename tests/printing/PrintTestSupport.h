#pragma once
// Documents and PDF reading shared by the print engine's tests.

#include "printing/Printer.h"
#include "printing/TRichPrinter.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QDir>
#include <QPointF>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace nib::test {

// A document of one paragraph per page: each paragraph is one line whose fixed height
// takes most of a body, so the page count is known whatever the fonts.
inline void fillPages(TRichEdit98& editor, const TRichPrinter& engine, int pages) {
    editor.clear();
    QTextCursor c(editor.document());
    QTextBlockFormat f;
    f.setLineHeight(engine.BodyHeight() * 0.6, QTextBlockFormat::FixedHeight);
    for (int i = 1; i <= pages; ++i) {
        if (i > 1) c.insertBlock();
        c.setBlockFormat(f);
        c.insertText(QStringLiteral("paragraphe%1").arg(i));
    }
}

// The text of each page of a PDF file, as pdftotext reads it.
inline QStringList pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The first page's size as pdfinfo reports it, in points: "595 x 842" for A4 portrait.
inline QString pdfPageSize(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.section(QLatin1Char(':'), 1)
                .section(QStringLiteral(" pts"), 0, 0)
                .trimmed();
    return {};
}

// Where a word first stands in a PDF file, in points from the sheet's top left corner; an
// empty point when it is not there.
inline QPointF pdfWordPosition(const QString& pdf, const QString& word) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QRegularExpression box(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>") +
                                 QRegularExpression::escape(word) + QStringLiteral("</word>"));
    const auto m = box.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF();
}

// Deletes the preview windows left open. Deleting one also deletes its own top-level
// children (its tool bar's overflow menu), so the list is taken as guarded pointers first.
inline void deletePreviews() {
    QList<QPointer<QWidget>> previews;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TRichPreviewForm*>(w)) previews << w;
    for (const QPointer<QWidget>& w : previews)
        delete w.data();
}

// Points the engine's printer at a PDF file.
inline void printToPdf(TRichPrinter& engine, const QString& path) {
    engine.printer().setOutputFormat(QPrinter::PdfFormat);
    engine.printer().setOutputFileName(path);
}

} // namespace nib::test
