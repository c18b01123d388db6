// The checker on the dictionaries Debian installs, and the underline it draws in a real
// editor: shown, never stored.
#include "editing/spelling/SpellChecker.h"
#include "editing/spelling/SpellLayer.h"
#include "editing/spelling/WordSplit.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/GuiTest.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

class Spelling : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        checker = std::make_shared<SpellChecker>(SpellChecker::systemDictionaryFolders(),
                                                 temp.path(QStringLiteral("nib/mots.txt")));
        if (checker->resolve(QStringLiteral("fr_FR")).isEmpty() ||
            checker->resolve(QStringLiteral("en_US")).isEmpty())
            GTEST_SKIP() << "the hunspell-fr and hunspell-en-us dictionaries are not installed";
    }
    std::shared_ptr<SpellChecker> checker;
};

std::vector<std::string> misspelt(SpellChecker& checker, const QString& lang, const QString& text) {
    std::vector<std::string> out;
    for (const WordSpan& w : splitWords(text)) {
        const QStringView word = QStringView(text).mid(w.start, w.length);
        if (!checker.isCorrect(lang, word)) out.push_back(word.toString().toStdString());
    }
    return out;
}

TEST_F(Spelling, FrenchProseRaisesNoFalseAlarmAndRealMistakesAreCaught) {
    const QString fr = QStringLiteral("fr_FR");
    // Loaded on another thread as the window starts, as often as asked; a checker gone
    // before its dictionary came waits for it.
    checker->preload(fr);
    checker->preload(QStringLiteral("fr"));
    checker->preload(QStringLiteral("xx_XX"));
    SpellChecker(SpellChecker::systemDictionaryFolders(), QString()).preload(fr);
    const QString prose = QStringLiteral(
        "Aujourd’hui, l’homme qu’il voit n’est pas là\u202F; c’est-à-dire qu'elle l'attend "
        "jusqu’à midi. Dis-moi\u00A0: peut-être viendra-t-il le 14 juillet\u202F? "
        "Voir www.exemple.fr ou écrire à jean@exemple.fr\u202F!");
    EXPECT_EQ(misspelt(*checker, fr, prose), std::vector<std::string>{});
    EXPECT_EQ(misspelt(*checker, fr, QStringLiteral("l’homle mange une pomne aujourdhui")),
              (std::vector<std::string>{"l’homle", "pomne", "aujourdhui"}));
    // The same words through the English dictionary, and a language by its tongue only.
    EXPECT_EQ(misspelt(*checker, QStringLiteral("en"), QStringLiteral("Don’t recieve mail")),
              std::vector<std::string>{"recieve"});
    EXPECT_EQ(checker->resolve(QStringLiteral("fr-CA")), QStringLiteral("fr_CA"));
    // No dictionary for a language: nothing is flagged rather than everything.
    EXPECT_TRUE(checker->isCorrect(QStringLiteral("xx_XX"), u"zzzq"));
}

TEST_F(Spelling, SuggestionsAreFewAndIgnoredOrAddedWordsPass) {
    const QString fr = QStringLiteral("fr_FR");
    const QStringList s = checker->suggestions(fr, u"l’homle");
    EXPECT_LE(s.size(), 8);
    ASSERT_FALSE(s.isEmpty());
    // Whatever form the dictionary gives, the user's elision comes out once.
    EXPECT_EQ(replacementKeepingPrefix(u"l’homle", s.first()), QStringLiteral("l’homme"))
        << s.join(u',').toStdString();

    const int before = checker->generation();
    checker->ignoreAll(u"Nibouille");
    EXPECT_TRUE(checker->isCorrect(fr, u"Nibouille"));
    EXPECT_NE(checker->generation(), before);

    ASSERT_TRUE(checker->addToPersonal(u"Zorglub’s"));
    EXPECT_TRUE(checker->isCorrect(fr, u"Zorglub's"));
    QFile list(temp.path(QStringLiteral("nib/mots.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("Zorglub's\n"));
    // A later run reads the list back; the ignored word is gone with the run.
    SpellChecker next(SpellChecker::systemDictionaryFolders(), list.fileName());
    EXPECT_TRUE(next.isCorrect(fr, u"Zorglub’s"));
    EXPECT_FALSE(next.isCorrect(fr, u"Nibouille"));
}

bool underlined(const QTextBlock& block, int start, int length) {
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (r.start <= start && start + length <= r.start + r.length &&
            r.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            return true;
    return false;
}

TEST_F(Spelling, TheUnderlineShowsButNeverReachesTheDocument) {
    TRichEdit98 editor;
    editor.resize(500, 200);
    editor.show();
    editor.setPlainText(QStringLiteral("Une pomne verte.\nUne pomme rouge."));
    editor.setModified(false);
    const QByteArray rtfBefore = editor.streamOut(StreamFormat::Rtf);
    auto* layer = new SpellLayer(editor, checker, QStringLiteral("fr_FR"));
    processEvents();
    const QTextBlock first = editor.document()->firstBlock();
    EXPECT_TRUE(underlined(first, 4, 5));
    EXPECT_FALSE(underlined(first, 0, 3));
    EXPECT_FALSE(underlined(first.next(), 4, 5));
    EXPECT_FALSE(editor.modified());
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    EXPECT_EQ(editor.streamOut(StreamFormat::Rtf), rtfBefore);

    const std::optional<Misspelling> m = layer->misspellingAt(6);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->start, 4);
    EXPECT_EQ(m->word, QStringLiteral("pomne"));
    EXPECT_FALSE(layer->misspellingAt(20));

    // Typing a mistake into the second paragraph underlines it at once.
    QTextCursor c(editor.document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(c);
    editor.insertPlainText(QStringLiteral(" et jaunne"));
    EXPECT_TRUE(underlined(editor.document()->findBlockByNumber(1), 20, 6));

    // Switched off, the underline goes; the word ignored, it does not come back.
    layer->setEnabled(false);
    EXPECT_FALSE(underlined(editor.document()->firstBlock(), 4, 5));
    checker->ignoreAll(u"pomne");
    layer->setEnabled(true);
    processEvents();
    EXPECT_FALSE(underlined(editor.document()->firstBlock(), 4, 5));
    EXPECT_TRUE(underlined(editor.document()->findBlockByNumber(1), 20, 6));

    // An empty paragraph checked before it had words underlines the first mistake typed in
    // it, and loses the underline with the word.
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    processEvents();
    editor.setTextCursor(end);
    editor.insertPlainText(QStringLiteral("rouje "));
    processEvents();
    EXPECT_TRUE(underlined(editor.document()->lastBlock(), 0, 5));
    end.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    editor.setTextCursor(end);
    editor.textCursor().removeSelectedText();
    processEvents();
    EXPECT_FALSE(underlined(editor.document()->lastBlock(), 0, 5));
    EXPECT_FALSE(layer->misspellingAt(editor.document()->lastBlock().position()));
}

TEST_F(Spelling, ABigDocumentIsCheckedInTheBackground) {
    QString text;
    for (int i = 0; i < 4000; ++i)
        text += QStringLiteral("Le chat dort sur la chaise près de la fenêtre ouverte, "
                               "et le vent souffle doucement dans les rideaux blanc.\n");
    text += QStringLiteral("Une pomne.");
    TRichEdit98 editor;
    editor.resize(500, 300);
    editor.show();
    editor.setPlainText(text);
    SpellLayer layer(editor, checker, QStringLiteral("fr_FR"));
    // The walk is spread over turns of the event loop; a test never spins without end.
    for (int turn = 0; turn < 100000 && !layer.idle(); ++turn)
        processEvents();
    ASSERT_TRUE(layer.idle());
    // Checked in the background, drawn once in view.
    editor.moveCursor(QTextCursor::End);
    editor.ensureCursorVisible();
    processEvents();
    EXPECT_TRUE(underlined(editor.document()->lastBlock(), 4, 5));
    EXPECT_FALSE(editor.modified());

    // Typing pauses a walk (here, after a change of word lists): the paragraph typed in is
    // checked at once, the rest once typing pauses.
    layer.recheck();
    QTextCursor(editor.document()).insertText(QStringLiteral("Une pomne. "));
    processEvents();
    EXPECT_TRUE(underlined(editor.document()->firstBlock(), 4, 5));
    EXPECT_FALSE(layer.idle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer.idle(); }, 60000));
}

} // namespace
} // namespace nib::test
