// nibtool print: a document to PDF with the editor's header, footer and margins.
#include "PrintTestSupport.h"

#include <QProcess>
#include <QRegularExpression>

namespace nib::test {
namespace {

// Runs the built nibtool with print as its first argument, so each test passes only its options
// and files.
class NibtoolPrint : public GuiTest {
protected:
    // Waits up to a minute and copies standard error only when asked for it. It returns the exit
    // code, so callers tell success from failure by zero.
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
    // Zero padding keeps each line the same length and unique, so no line is a prefix of another
    // and indexOf below finds the right one.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("ligne%1").arg(i, 3, 10, QLatin1Char('0'));
    const QString in = temp.write("notes.txt", lines.join(QLatin1Char('\n')).toUtf8());
    // The settings file turns the header and footer on, so each page is expected to carry the file
    // name and its own page number.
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
    // Starting below zero lets the first line match at offset 0. Each later line must be found
    // after the one before it, so no line is lost or reordered across page breaks.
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
    EXPECT_EQ(pdfPageSize(portrait), QStringLiteral("595 x 842"));
    EXPECT_EQ(pdfPageSize(landscape), QStringLiteral("842 x 595"));
    // The given margins are expected to leave less room per page, so the same text takes more
    // pages than the default run.
    EXPECT_GT(pdfPages(narrow).size(), pdfPages(portrait).size());
    const QRegularExpression space(QStringLiteral("\\s+"));
    // Every word must come out once and in order with nothing else between the words, which also
    // shows no header or footer text without a settings file.
    for (const QString& out : {portrait, landscape, narrow})
        EXPECT_TRUE(pdfPages(out).join(QLatin1Char(' ')).split(space, Qt::SkipEmptyParts) == words)
            << out.toStdString();

    QString errors;
    // A margin that is not a number makes the run fail, and the error names the option.
    EXPECT_NE(run({QStringLiteral("--margins"), QStringLiteral("10,x,10,10"), in, narrow}, &errors),
              0);
    EXPECT_TRUE(errors.contains(QStringLiteral("--margins"))) << errors.toStdString();
}

// A document's own sheet and margins shape its pages; the options given win over them, one
// by one.
TEST_F(NibtoolPrint, TheDocumentsOwnPageSetupUnlessTheOptionsSayOtherwise) {
    // A4 landscape, margins of 2 inches left and right, 1.5 inches at the top.
    const QString in =
        temp.write("land.rtf", "{\\rtf1\\ansi\\paperw16838\\paperh11906\\margl2880\\margr2880"
                               "\\margt2160\\margb1440\\landscape\\pard Premier mot.\\par}");
    const QString own = temp.path("own.pdf"), portrait = temp.path("portrait.pdf"),
                  margins = temp.path("margins.pdf");
    // In twips the sheet is 16838 × 11906, which is 842 × 595 points. The left and top margins of
    // 2880 and 2160 twips are 144 and 108 points at 20 twips a point, and that is where the first
    // word is expected.
    ASSERT_EQ(run({in, own}), 0);
    // Forcing portrait turns the sheet but keeps the document's 144 point left margin.
    ASSERT_EQ(run({QStringLiteral("--portrait"), in, portrait}), 0);
    ASSERT_EQ(run({QStringLiteral("--margins"), QStringLiteral("20,20,30,30"), in, margins}), 0);

    EXPECT_EQ(pdfPageSize(own), QStringLiteral("842 x 595"));
    const QPointF at = pdfWordPosition(own, QStringLiteral("Premier"));
    EXPECT_NEAR(at.x(), 144, 1);
    EXPECT_NEAR(at.y(), 108, 1);

    EXPECT_EQ(pdfPageSize(portrait), QStringLiteral("595 x 842"));
    EXPECT_NEAR(pdfWordPosition(portrait, QStringLiteral("Premier")).x(), 144, 1);

    EXPECT_EQ(pdfPageSize(margins), QStringLiteral("842 x 595"));
    const QPointF given = pdfWordPosition(margins, QStringLiteral("Premier"));
    // The given margins put the word 30 mm from the left and 20 mm from the top, about 85 and 57
    // points, while the document's landscape sheet stays.
    EXPECT_NEAR(given.x(), 30 / 25.4 * 72, 1);
    EXPECT_NEAR(given.y(), 20 / 25.4 * 72, 1);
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
