// Import and export through a real converter library: the calls, the chunks that cross,
// and every way a conversion can fail.
#include "converters/ConverterGlue.h"
#include "converters/ConversionMessages.h"
#include "richedit/TRichEdit98.h"
#include "tests/converters/ConverterTestSupport.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

namespace nib {
namespace {

using test::resetControl;

// Path of the full test converter library, used to find its control block and to check messages.
const QString Full = QStringLiteral(TEST_CONVERTER_FULL);

// Registers five converters under both directions and resets the four test variants' shared
// control blocks to success. Each test gets a fresh editor holding old text that a failed
// conversion must leave untouched.
class ConverterGlueTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The broken entry points at a file of plain text, so loading it as a library has to fail.
        const std::vector<test::ConverterEntry> entries = {
            {"full", "Test", TEST_CONVERTER_FULL},
            {"noinit", "Sans init", TEST_CONVERTER_NOINIT},
            {"noimport", "Sans import", TEST_CONVERTER_NOIMPORT},
            {"noexport", "Sans export", TEST_CONVERTER_NOEXPORT},
            {"broken", "Cassé", temp.write("broken.so", "not a library")},
        };
        registry.use(temp.write(
            "machine.ini",
            test::TestRegistry::convertersText(ConverterDirection::Import, entries) +
                test::TestRegistry::convertersText(ConverterDirection::Export, entries)));
        // Control blocks live in files that persist across tests, so each test starts from
        // success; broken.so has no block to reset.
        for (const char* path : {TEST_CONVERTER_FULL, TEST_CONVERTER_NOINIT,
                                 TEST_CONVERTER_NOIMPORT, TEST_CONVERTER_NOEXPORT})
            resetControl(path);
        editor_ = std::make_unique<TRichEdit98>();
        editor().setPlainText("ancien contenu");
    }
    void TearDown() override {
        // The converter is unloaded before the editor is destroyed, so none stays loaded into the
        // next test.
        UnloadConverter();
        editor_.reset();
        GuiTest::TearDown();
    }

    test::TestRegistry registry{temp};
    std::unique_ptr<TRichEdit98> editor_;
    TRichEdit98& editor() { return *editor_; }
};

TEST_F(ConverterGlueTest, ExportHandsTheRtfOverIn4096ByteChunksAndKeepsTheSelection) {
    // A document whose RTF is exactly 10000 bytes.
    int n = 10000 - int(GetEditorRtf(editor()).size());
    // The first guess starts from the RTF of the old text. Each round writes n 'x' characters and
    // then corrects n by the remaining gap to 10000. The assert below catches the case where 20
    // rounds do not land exactly.
    for (int tries = 0; tries < 20 && GetEditorRtf(editor()).size() != 10000; ++tries) {
        editor().setPlainText(QString(n, QLatin1Char('x')));
        n += 10000 - int(GetEditorRtf(editor()).size());
    }
    const QByteArray rtf = GetEditorRtf(editor());
    ASSERT_EQ(rtf.size(), 10000);
    // A selection is set before the export; the test expects it unchanged afterwards.
    editor().select(3, 5);

    const QString target = temp.path("out.tst");
    // The converter is chosen by its display name, Test.
    ASSERT_TRUE(ExportWithConverter(target, "Test", editor()));

    const TestConverterControl* c = test::controlOf(Full);
    // 10000 bytes leave the editor as 4096 + 4096 + 1808 = 10000, followed by an empty chunk that
    // marks the end.
    EXPECT_EQ(std::vector<int32_t>(c->exportChunks, c->exportChunks + c->exportChunkCount),
              (std::vector<int32_t>{4096, 4096, 1808, 0}));
    EXPECT_EQ(temp.read("out.tst"), rtf);
    // The converter receives the target path in the local 8-bit encoding.
    EXPECT_EQ(QString::fromLocal8Bit(c->fileName), target);
    // The module name the converter is given is the application's own path in upper case.
    EXPECT_EQ(QString::fromLocal8Bit(c->module), QCoreApplication::applicationFilePath().toUpper());
    EXPECT_EQ(editor().selStart(), 3);
    EXPECT_EQ(editor().selLength(), 5);
    // A successful export shows no message at all.
    EXPECT_TRUE(prompter().asked.empty());
}

TEST_F(ConverterGlueTest, ImportReplacesTheContentWithWhatTheConverterDelivers) {
    // Larger than the stream's first 512 KB, so that it grows on the way.
    const QString body(600000, QLatin1Char('a'));
    // 600000 bytes of body are more than 524288 (512 KB), so the buffer has to grow at least once
    // during the import.
    const QString file = temp.write("big.tst", "{\\rtf1\\ansi " + body.toLatin1() + "}");
    ASSERT_TRUE(ImportWithConverter(file, "Test", editor()));
    EXPECT_TRUE(editor().text().contains(body));
    // The old text is gone: an import replaces the whole content.
    EXPECT_FALSE(editor().text().contains("ancien"));
    EXPECT_EQ(QString::fromLocal8Bit(test::controlOf(Full)->fileName), file);
    EXPECT_TRUE(prompter().asked.empty());
}

TEST_F(ConverterGlueTest, ImportThatDeliversNothingLeavesTheEditorEmpty) {
    // An empty file makes the converter deliver no RTF; the import still succeeds and empties the
    // editor.
    const QString file = temp.write("empty.tst", "");
    ASSERT_TRUE(ImportWithConverter(file, "Test", editor()));
    EXPECT_EQ(editor().text(), "");
    EXPECT_TRUE(prompter().asked.empty());
}

// One failing import or export: the converter name, how to set the control blocks up, and the
// messages expected in order.
struct FailureCase {
    const char* title;
    bool import;
    QString converter;
    // Applied to every variant's control block, not only to the one the converter name selects.
    void (*setUp)(TestConverterControl&);
    QStringList messages; // "*" stands for any one message
};

TEST_F(ConverterGlueTest, EveryFailureReturnsFalseWithItsMessages) {
    const auto none = [](TestConverterControl&) {};
    const QString file = temp.write("doc.tst", "{\\rtf1 importé}");
    const QString target = temp.path("out.tst");
    // Each step of a conversion is made to fail in turn: name lookup, library load,
    // InitConverter32 missing or returning 0, the format check, and a missing or failing entry
    // point. A cancel inside the converter returns false with no message at all.
    const std::vector<FailureCase> cases = {
        {"import, unknown name", true, "Inconnu", none, {converterNotFoundText("Inconnu")}},
        {"import, library does not load", true, "Cassé", none, {"*"}},
        {"import, no InitConverter32",
         true,
         "Sans init",
         none,
         {converterNotStartedText(TEST_CONVERTER_NOINIT, true)}},
        {"import, InitConverter32 returns 0",
         true,
         "Test",
         [](TestConverterControl& c) { c.initResult = 0; },
         {converterNotStartedText(TEST_CONVERTER_FULL, false)}},
        {"import, not the converter's format",
         true,
         "Test",
         [](TestConverterControl& c) { c.formatResult = 0; },
         {wrongFormatText(file, "Test")}},
        {"import, no ForeignToRtf32", true, "Sans import", none, {"*"}},
        {"import, ForeignToRtf32 fails",
         true,
         "Test",
         [](TestConverterControl& c) { c.importResult = fceInvalidFile; },
         {"*"}},
        {"import, cancelled in the converter",
         true,
         "Test",
         [](TestConverterControl& c) { c.importResult = fceUserCancel; },
         {}},
        {"export, unknown name", false, "Inconnu", none, {converterNotFoundText("Inconnu")}},
        {"export, no InitConverter32",
         false,
         "Sans init",
         none,
         {converterNotStartedText(TEST_CONVERTER_NOINIT, true)}},
        {"export, InitConverter32 returns 0",
         false,
         "Test",
         [](TestConverterControl& c) { c.initResult = 0; },
         {converterNotStartedText(TEST_CONVERTER_FULL, false)}},
        {"export, no RtfToForeign32",
         false,
         "Sans export",
         none,
         {exportFailedText(target, cannotExportReason())}},
        {"export, RtfToForeign32 fails",
         false,
         "Test",
         [](TestConverterControl& c) { c.exportResult = fceDiskFull; },
         {"*"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.title);
        for (const char* path : {TEST_CONVERTER_FULL, TEST_CONVERTER_NOINIT,
                                 TEST_CONVERTER_NOIMPORT, TEST_CONVERTER_NOEXPORT})
            if (TestConverterControl* control = resetControl(path)) c.setUp(*control);
        // Queues one OK answer per expected message, so every message box gets an answer.
        prompter().asked.clear();
        for (int i = 0; i < c.messages.size(); ++i)
            prompter().then(test::Answer::button_(ButtonOk));
        editor().setPlainText("ancien contenu");
        // Marked modified so the check after the call can show that a failure leaves the mark as
        // it was.
        editor().setModified(true);

        const bool ok = c.import ? ImportWithConverter(file, c.converter, editor())
                                 : ExportWithConverter(target, c.converter, editor());
        EXPECT_FALSE(ok);
        const QStringList shown = prompter().messages();
        // A count mismatch stops the test and logs the messages actually shown, joined together.
        ASSERT_EQ(shown.size(), c.messages.size()) << shown.join(" / ").toStdString();
        for (int i = 0; i < shown.size(); ++i)
            if (c.messages[i] != "*")
                EXPECT_EQ(shown[i], c.messages[i]);
            else
                EXPECT_FALSE(shown[i].isEmpty());
        // A failed conversion leaves the editor's content and modified mark alone.
        EXPECT_EQ(editor().text(), "ancien contenu");
        EXPECT_TRUE(editor().modified());
    }
    // Drops any answer still queued, so none carries over past this test.
    prompter().answers.clear();
}

// Converter libraries that crash, hang, exhaust memory, chatter on their output, deliver
// too much, are cut short or are no file at all: each costs only its own conversion, with
// a message that names the file and says why; the editor and its document live on.
TEST_F(ConverterGlueTest, MisbehavingConvertersCostOnlyTheirConversion) {
    // A copy of the full library cut to 6000 bytes, and a FIFO under a .so name: library files
    // that exist but cannot be loaded whole.
    QFile::copy(Full, temp.path("cut.so"));
    QFile(temp.path("cut.so")).resize(6000);
    ASSERT_EQ(mkfifo(QFile::encodeName(temp.path("fifo.so")).constData(), 0600), 0);
    const std::vector<test::ConverterEntry> entries = {
        {"full", "Test", TEST_CONVERTER_FULL},
        {"cut", "Coupé", temp.path("cut.so")},
        {"fifo", "Tube", temp.path("fifo.so")},
    };
    registry.use(
        temp.write("machine.ini",
                   test::TestRegistry::convertersText(ConverterDirection::Import, entries) +
                       test::TestRegistry::convertersText(ConverterDirection::Export, entries)));
    // The previous limits are kept so they can be restored at the end. The third limit is each
    // case's maxRtf. The hang cases expect their message to speak of 2 secondes, which matches the
    // first limit of 2000.
    const ConverterLimits before = setConverterLimits({2000, 300 << 20, 512 << 20});
    const QString file = temp.write("doc.tst", "{\\rtf1 importé}");
    const QString target = temp.path("out.tst");

    // Each case expects a message containing says: a crash, the two-second limit, memory, the
    // 10-byte RTF cap, the cut library's file name, or the FIFO not being a regular file.
    const struct {
        const char* title;
        bool import;
        QString converter;
        TestMisbehaviour misbehave;
        qint64 maxRtf;
        QString says; // part of the message
    } cases[] = {
        {"import, the converter crashes", true, "Test", TestCrashes, 512 << 20, "brutalement"},
        {"export, the converter crashes", false, "Test", TestCrashes, 512 << 20, "brutalement"},
        {"import, the converter hangs", true, "Test", TestHangs, 512 << 20, "2 secondes"},
        {"export, the converter hangs", false, "Test", TestHangs, 512 << 20, "2 secondes"},
        {"import, memory runs out", true, "Test", TestExhaustsMemory, 512 << 20, "mémoire"},
        {"import, more than allowed", true, "Test", TestBehaves, 10, "dépasse 10 octets"},
        {"import, a library cut short", true, "Coupé", TestBehaves, 512 << 20, "cut.so"},
        {"import, a FIFO as library", true, "Tube", TestBehaves, 512 << 20, "fichier ordinaire"},
        {"export, a FIFO as library", false, "Tube", TestBehaves, 512 << 20, "fichier ordinaire"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Only the full variant's block is set; the Coupé and Tube entries fail on their library
        // files.
        resetControl(Full)->misbehave = c.misbehave;
        // Limits are set again in every case, so the 10-byte cap applies only to its own case.
        setConverterLimits({2000, 300 << 20, c.maxRtf});
        prompter().asked.clear();
        // Each case has to answer exactly one message.
        prompter().then(test::Answer::button_(ButtonOk));
        editor().setPlainText("ancien contenu");
        editor().setModified(true);
        const bool ok = c.import ? ImportWithConverter(file, c.converter, editor())
                                 : ExportWithConverter(target, c.converter, editor());
        EXPECT_FALSE(ok);
        ASSERT_EQ(prompter().messages().size(), 1);
        const QString shown = prompter().messages()[0];
        EXPECT_TRUE(shown.contains(c.says)) << shown.toStdString();
        // Failures of the Test converter must name the document (import) or the target (export);
        // failures of the broken libraries must name the .so file.
        EXPECT_TRUE(shown.contains(c.converter == "Test" ? (c.import ? file : target)
                                                         : QStringLiteral(".so")))
            << shown.toStdString();
        EXPECT_EQ(editor().text(), "ancien contenu");
        EXPECT_TRUE(editor().modified());
    }

    // What a converter prints is not taken for what it delivers.
    resetControl(Full)->misbehave = TestPrints;
    prompter().asked.clear();
    // TestPrints makes the converter write to its output. The import must still succeed with the
    // RTF actually delivered, whose text starts with import.
    ASSERT_TRUE(ImportWithConverter(file, "Test", editor()));
    EXPECT_TRUE(editor().text().startsWith("import"));
    EXPECT_TRUE(prompter().asked.empty());
    // Restores the limits saved at the start of the test.
    setConverterLimits(before);
}

TEST_F(ConverterGlueTest, CancelInTheProgressWindowEndsAHungConversionSilently) {
    // The first limit becomes 60000, well past the 30000 ms bound checked below, so only the
    // Cancel click can end the hung conversion in time.
    const ConverterLimits before = setConverterLimits({60000, 300 << 20, 512 << 20});
    resetControl(Full)->misbehave = TestHangs;
    bool cancelled = false;
    QTimer poll;
    // Every 50 ms, the timer looks for a visible progress dialog and clicks its button once. It
    // can only fire if the import keeps processing events while it waits.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w);
                progress && progress->isVisible() && !cancelled) {
                cancelled = true;
                // findChild returns the first push button, which this test takes to be the Cancel
                // button.
                progress->findChild<QPushButton*>()->click();
            }
    });
    poll.start(50);
    QElapsedTimer clock;
    clock.start();
    const QString file = temp.write("doc.tst", "{\\rtf1 importé}");
    // A cancel from the progress window gives false, shows no message and keeps the old content.
    EXPECT_FALSE(ImportWithConverter(file, "Test", editor()));
    EXPECT_TRUE(cancelled);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_TRUE(prompter().asked.empty());
    EXPECT_EQ(editor().text(), "ancien contenu");
    setConverterLimits(before);
}

} // namespace
} // namespace nib
