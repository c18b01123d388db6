// Documents written by other programs: each opens, shows the words the reference reader
// shows, and survives a write and a second read unchanged.
#include "tests/richedit/DocumentSignature.h"
#include "tests/support/GuiTest.h"

#include "richedit/DocumentBytes.h"
#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include "richedit/CharFormat.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

QString corpusDir() {
    // NIB_RTF_CORPUS names the corpus folder; the folder may be missing.
    return QStringLiteral(NIB_RTF_CORPUS);
}

std::vector<std::string> corpusFiles() {
    std::vector<std::string> names;
    // Only *.rtf files directly in the folder are listed. A folder that is missing gives an empty
    // list, and no parameterized case is made.
    for (const QString& name : QDir(corpusDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files))
        names.push_back(name.toStdString());
    return names;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty. The read() helper below relies on that to
    // report a missing fixture.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The corpus is optional: without it its tests are skipped, and this one says why.
TEST(RtfCorpusFolder, IsThereOrSkipped) {
    if (corpusFiles().empty())
        GTEST_SKIP() << "no RTF corpus at " << corpusDir().toStdString()
                     << ": the tests of documents from other programs are skipped";
}

// Each instance is one file name from the corpus.
class RtfCorpus : public GuiTest, public ::testing::WithParamInterface<std::string> {
protected:
    QString name() const { return QString::fromStdString(GetParam()); }
    // The file is read from disk again on each call.
    QByteArray bytes() const { return readAll(QDir(corpusDir()).filePath(name())); }
};

TEST_P(RtfCorpus, ShowsTheWordsOfTheReferenceText) {
    QTextDocument doc;
    // readDocumentBytes is used instead of readRtf, so the file goes through the same detection of
    // its kind as any other opened file.
    readDocumentBytes(doc, bytes());
    // The reference text has the same name, with ".rtf" swapped for ".txt", under expected/. For
    // example, "a.rtf" is checked against "expected/a.txt".
    const QString expectedPath =
        QDir(corpusDir()).filePath(QStringLiteral("expected/") + name().chopped(4) + ".txt");
    if (!QFile::exists(expectedPath)) GTEST_SKIP() << "no reference text: the file must only open";
    QString expected = QString::fromUtf8(readAll(expectedPath));
    // Byte-order marks are removed from the reference so they are not counted as words.
    expected.remove(QChar(0xFEFF));
    // At least 98% of the reference words must appear in order in the displayed text.
    const double found = wordsInOrder(expected, documentDisplayText(doc));
    EXPECT_GE(found, 0.98) << documentDisplayText(doc).toStdString();
}

TEST_P(RtfCorpus, SurvivesWriteAndReadAgain) {
    QTextDocument first;
    readDocumentBytes(first, bytes());
    const QByteArray written = writeRtf(first);
    QTextDocument second;
    ASSERT_TRUE(readRtf(written, second));
    // The signatures of the first and second reads must match. Writing the second document must
    // then give the same bytes, so a second round changes nothing.
    EXPECT_EQ(documentSignature(second).toStdString(), documentSignature(first).toStdString());
    // Writing is stable: the re-read document writes the same bytes.
    EXPECT_EQ(writeRtf(second).toStdString(), written.toStdString());
}

// Two files the reference reader could not open, so they have no reference text: what
// each should show is checked here instead. They are kept with the tests.
class RtfCorpusWithoutReference : public GuiTest {
protected:
    // A fatal ASSERT inside this helper only returns from the helper, so each test wraps the call
    // in ASSERT_NO_FATAL_FAILURE to stop there too.
    void read(const char* name) {
        const QByteArray bytes =
            readAll(QStringLiteral(NIB_TEST_DATA "/rtf/") + QString::fromLatin1(name));
        ASSERT_FALSE(bytes.isEmpty()) << "missing fixture " << name;
        readDocumentBytes(doc, bytes);
        ASSERT_FALSE(doc.isEmpty()) << name << " read as an empty document";
    }
    QTextDocument doc;
};

TEST_F(RtfCorpusWithoutReference, BinWithoutLengthIsFollowedByHexPicture) {
    ASSERT_NO_FATAL_FAILURE(read("pandoc_jpegblip_bin_without_length.rtf"));
    const QTextFragment picture = doc.begin().begin().fragment();
    ASSERT_TRUE(picture.isValid());
    ASSERT_TRUE(picture.charFormat().isImageFormat());
    const QTextImageFormat f = picture.charFormat().toImageFormat();
    // Both sides are 2880 twips, while the decoded image is 250×250 pixels. The raw picture bytes
    // are also kept on the format under RtfPictureBytes.
    EXPECT_EQ(layoutToTwips(f.width()), 2880);
    EXPECT_EQ(layoutToTwips(f.height()), 2880);
    EXPECT_TRUE(f.property(RtfPictureBytes).toByteArray().startsWith("\xFF\xD8\xFF"));
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    EXPECT_EQ(image.size(), QSize(250, 250));
}

TEST_F(RtfCorpusWithoutReference, TruncatedFileShowsItsText) {
    ASSERT_NO_FATAL_FAILURE(read("word2002_truncated_missing_close.rtf"));
    // The text up to where the file stops is shown even though the closing brace is missing.
    EXPECT_EQ(documentPlainText(doc), QStringLiteral("Hello world in {RTF}\u2026"));
    const QTextFragment hello = doc.begin().begin().fragment();
    // The first run stays separate at 16 pt, so the formats read before the cut are kept.
    EXPECT_EQ(hello.text(), QStringLiteral("Hello world"));
    EXPECT_EQ(hello.charFormat().fontPointSize(), 16.0);
}

INSTANTIATE_TEST_SUITE_P(Files, RtfCorpus, ::testing::ValuesIn(corpusFiles()),
                         [](const auto& info) {
                             // ".rtf" is dropped and every non-alphanumeric character becomes '_',
                             // as test names require. For example, "word-2003.rtf" gives
                             // "word_2003".
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
// Without a corpus there are no instances. This line keeps googletest from reporting that as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RtfCorpus);

} // namespace
} // namespace nib::test
