// nibtool print: a document to PDF with the editor's header, footer and margins.
#include "PrintTestSupport.h"

#include <QProcess>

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
