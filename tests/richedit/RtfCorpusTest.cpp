// Documents written by other programs: each opens, shows the words the reference reader
// shows, and survives a write and a second read unchanged.
#include "tests/richedit/DocumentSignature.h"
#include "tests/support/GuiTest.h"

#include "richedit/DocumentBytes.h"
#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

QString corpusDir() { return QStringLiteral(NIB_RTF_CORPUS); }

std::vector<std::string> corpusFiles() {
    std::vector<std::string> names;
    for (const QString& name : QDir(corpusDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files))
        names.push_back(name.toStdString());
    return names;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RtfCorpus : public GuiTest, public ::testing::WithParamInterface<std::string> {
protected:
    QString name() const { return QString::fromStdString(GetParam()); }
    QByteArray bytes() const { return readAll(QDir(corpusDir()).filePath(name())); }
};

TEST_P(RtfCorpus, ShowsTheWordsOfTheReferenceText) {
    QTextDocument doc;
    readDocumentBytes(doc, bytes());
    const QString expectedPath =
        QDir(corpusDir()).filePath(QStringLiteral("expected/") + name().chopped(4) + ".txt");
    if (!QFile::exists(expectedPath))
        GTEST_SKIP() << "no reference text: the file must only open";
    QString expected = QString::fromUtf8(readAll(expectedPath));
    expected.remove(QChar(0xFEFF));
    const double found = wordsInOrder(expected, documentDisplayText(doc));
    EXPECT_GE(found, 0.98) << documentDisplayText(doc).toStdString();
}

TEST_P(RtfCorpus, SurvivesWriteAndReadAgain) {
    QTextDocument first;
    readDocumentBytes(first, bytes());
    const QByteArray written = writeRtf(first);
    QTextDocument second;
    ASSERT_TRUE(readRtf(written, second));
    EXPECT_EQ(documentSignature(second).toStdString(), documentSignature(first).toStdString());
    // Writing is stable: the re-read document writes the same bytes.
    EXPECT_EQ(writeRtf(second).toStdString(), written.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Files, RtfCorpus, ::testing::ValuesIn(corpusFiles()),
                         [](const auto& info) {
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RtfCorpus);

} // namespace
} // namespace nib::test
