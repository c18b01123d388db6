// nibtool print: a document to PDF with the editor's header, footer and margins.
#include "PrintTestSupport.h"

#include <QProcess>
#include <QRegularExpression>

namespace nib::test {
namespace {

class NibtoolPrint : public GuiTest {
protected:
    int run(const QStringList& args, QString* errors = nullptr) {
        QProcess p;
        p.start(QStringLiteral(NIBTOOL_PATH), QStringList{QStringLiteral("print")} + args);
        p.waitForFinished(60000);
        if (errors) *errors = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
};

TEST_F(NibtoolPrint, PrintsWithTheSettingsFileLines) {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("ligne%1").arg(i, 3, 10, QLatin1Char('0'));
    const QString in = temp.write("notes.txt", lines.join(QLatin1Char('\n')).toUtf8());
    const QString ini = temp.write("nib.ini", "[page]\nhead=1\nfoot=1\n");
    const QString out = temp.path("notes.pdf");
    ASSERT_EQ(run({QStringLiteral("--settings"), ini, in, out}), 0);

    const QStringList pages = pdfPages(out);
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("notes.txt"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1").arg(i + 1))) << i;
    }
    const QString all = pages.join(QString());
    qsizetype at = -1;
    for (const QString& line : lines) {
        const qsizetype next = all.indexOf(line);
        ASSERT_GT(next, at) << line.toStdString();
        at = next;
    }
}

TEST_F(NibtoolPrint, DefaultsPrintNoHeaderOrFooter) {
    const QString in = temp.write("a.txt", "seul texte");
    const QString out = temp.path("a.pdf");
    ASSERT_EQ(run({in, out}), 0);
    const QStringList pages = pdfPages(out);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("seul texte")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Page 1")));
}

// The page size as pdfinfo reports it, in points: "595 x 842" for A4 portrait.
QString pageSize(const QString& pdf) {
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

TEST_F(NibtoolPrint, LandscapeAndMarginsShapeThePages) {
    QStringList words;
    for (int i = 0; i < 3000; ++i)
        words << QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0'));
    const QString in = temp.write("w.txt", words.join(QLatin1Char(' ')).toUtf8());
    const QString portrait = temp.path("p.pdf"), landscape = temp.path("l.pdf"),
                  narrow = temp.path("n.pdf");
    ASSERT_EQ(run({in, portrait}), 0);
    ASSERT_EQ(run({QStringLiteral("--landscape"), in, landscape}), 0);
    ASSERT_EQ(run({QStringLiteral("--margins"), QStringLiteral("60,60,50,50"), in, narrow}), 0);
    EXPECT_EQ(pageSize(portrait), QStringLiteral("595 x 842"));
    EXPECT_EQ(pageSize(landscape), QStringLiteral("842 x 595"));
    EXPECT_GT(pdfPages(narrow).size(), pdfPages(portrait).size());
    const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& out : {portrait, landscape, narrow})
        EXPECT_TRUE(pdfPages(out).join(QLatin1Char(' ')).split(space, Qt::SkipEmptyParts) == words)
            << out.toStdString();

    QString errors;
    EXPECT_NE(run({QStringLiteral("--margins"), QStringLiteral("10,x,10,10"), in, narrow}, &errors),
              0);
    EXPECT_TRUE(errors.contains(QStringLiteral("--margins"))) << errors.toStdString();
}

TEST_F(NibtoolPrint, ReportsFilesItCannotUse) {
    QString errors;
    EXPECT_NE(run({temp.path("absent.rtf"), temp.path("x.pdf")}, &errors), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("absent.rtf"))) << errors.toStdString();

    const QString in = temp.write("b.txt", "x");
    EXPECT_NE(run({in, temp.path("no/such/folder/b.pdf")}, &errors), 0);
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_NE(run({in}, &errors), 0);
}

} // namespace
} // namespace nib::test
