// Spelling in the main window: the context menu's suggestions and word lists, the
// switch and the language kept in the settings file.
#include "dialogs/Tprefs.h"
#include "editing/spelling/SpellChecker.h"
#include "editing/spelling/SpellLayer.h"
#include "platform/ProfileFile.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/FormTest.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTextBlock>
#include <QTextLayout>

namespace nib::test {
namespace {

class SpellingMenu : public FormTest {
protected:
    // XDG_CONFIG_HOME is pointed at the test folder so the user word list lands there; its old
    // value is kept for TearDown.
    void SetUp() override {
        FormTest::SetUp();
        // "Ajouter au dictionnaire" writes into the test's own folder.
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", temp.path().toUtf8());
        // Tests skip when fr_FR resolves to no dictionary. TearDown still runs and restores the
        // variable.
        SpellChecker probe;
        if (probe.resolve(QStringLiteral("fr_FR")).isEmpty())
            GTEST_SKIP() << "the hunspell-fr dictionary is not installed";
    }
    void TearDown() override {
        // The variable is restored only after the base teardown, so the form still sees the test
        // folder while it shuts down.
        FormTest::TearDown();
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }
    // Opens the context menu's spelling part on character position of the active page.
    QList<QAction*> menuAt(int position) {
        TRichEdit98& e = *form->activeEditor();
        QTextCursor c(e.document());
        c.setPosition(position);
        form->spellingMenuFor(e, e.cursorRect(c).center());
        return form->spellingItems;
    }
    static QAction* item(const QList<QAction*>& items, const QString& caption) {
        for (QAction* a : items)
            if (a->text() == caption) return a;
        return nullptr;
    }
    // The marks are read from the block layout's format ranges, where a wave underline means a
    // misspelling, not from the character formats.
    static bool underlined(const QTextBlock& block) {
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::WaveUnderline) return true;
        return false;
    }

private:
    QByteArray previousConfig_;
};

TEST_F(SpellingMenu, ASuggestionKeepsTheElisionAndIsOneUndoStep) {
    TForm1& f = start();
    TRichEdit98& e = *f.activeEditor();
    // The apostrophe is typographic. Position 9 falls inside "homle", so the suggestion replaces
    // "l’homle" whole.
    e.insertPlainText(QStringLiteral("Voici l’homle."));
    // Cleared so that the modified check below proves the suggestion marked the document.
    e.setModified(false);
    processEvents();
    EXPECT_TRUE(underlined(e.document()->firstBlock()));
    EXPECT_TRUE(menuAt(2).isEmpty()); // "Voici" is a word of the dictionary

    const QList<QAction*> items = menuAt(9);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_LE(items.size(), 8 + 3); // suggestions, the two word-list items, a separator
    // The spelling items are inserted ahead of the popup menu's own items.
    EXPECT_EQ(f.PopupMenu1->actions().first(), items.first());
    QAction* fix = item(items, QStringLiteral("l’homme"));
    ASSERT_TRUE(fix);
    fix->trigger();
    EXPECT_EQ(e.text(), QStringLiteral("Voici l’homme."));
    EXPECT_TRUE(e.modified());
    processEvents();
    EXPECT_FALSE(underlined(e.document()->firstBlock()));
    // One undo restores the misspelling, so the replacement was a single step.
    e.undo();
    EXPECT_EQ(e.text(), QStringLiteral("Voici l’homle."));

    // A later menu elsewhere takes the previous word's items away.
    EXPECT_TRUE(menuAt(2).isEmpty());
    EXPECT_EQ(f.PopupMenu1->actions().first(), f.Couper2);
}

TEST_F(SpellingMenu, IgnoredAndAddedWordsLeaveEveryPage) {
    TForm1& f = start();
    f.activeEditor()->insertPlainText(QStringLiteral("Nibouille et Zorglubo"));
    // Opens a second page. menuAt works on the active page, where position 14 lies in "Nibouille"
    // and position 1 in "Zorglubo".
    f.Nouveau1->trigger();
    f.activeEditor()->insertPlainText(QStringLiteral("Zorglubo et Nibouille"));
    processEvents();
    QAction* ignore = item(menuAt(14), QStringLiteral("Ignorer tout")); // "Nibouille"
    ASSERT_TRUE(ignore);
    ignore->trigger();
    QAction* add = item(menuAt(1), QStringLiteral("Ajouter au dictionnaire")); // "Zorglubo"
    ASSERT_TRUE(add);
    add->trigger();
    // Rechecking the pages goes through the event loop, so many rounds are run before the marks
    // are checked.
    for (int turn = 0; turn < 100; ++turn)
        processEvents();
    for (TDocumentPage* page : f.PageControl1->pages())
        EXPECT_FALSE(underlined(page->editor()->document()->firstBlock()));
    QFile list(temp.path(QStringLiteral("nib/dictionnaire.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Only the added word reaches the list file, one per line; the ignored word does not.
    EXPECT_EQ(list.readAll(), QByteArray("Zorglubo\n"));
}

TEST_F(SpellingMenu, TheSwitchAndTheLanguageLiveInTheSettingsFile) {
    // The settings start with en_US and spelling off, so "Thiss" gets no mark until Orthographe1
    // turns spelling on.
    temp.write(QStringLiteral("nib.ini"), "[editor]\nlang=en_US\n[user]\nspell=0\n");
    TForm1& f = start();
    EXPECT_FALSE(f.Orthographe1->isChecked());
    EXPECT_FALSE(f.settings.spelling);
    // The preferences show them, among the installed dictionaries.
    f.prefs->load(f.settings);
    EXPECT_FALSE(f.prefs->orthographe->isChecked());
    EXPECT_EQ(f.prefs->langue->currentText(), QStringLiteral("en_US"));
    EXPECT_TRUE(f.prefs->langue->findText(QStringLiteral("fr_FR")) >= 0);
    f.activeEditor()->insertPlainText(QStringLiteral("Thiss"));
    processEvents();
    EXPECT_FALSE(underlined(f.activeEditor()->document()->firstBlock()));
    f.Orthographe1->trigger();
    for (int turn = 0; turn < 100; ++turn)
        processEvents();
    EXPECT_TRUE(underlined(f.activeEditor()->document()->firstBlock()));

    f.prefs->load(f.settings); // the dialog opened again, the language changed, confirmed
    f.prefs->langue->setCurrentText(QStringLiteral("fr_FR"));
    // edited returns the settings with the dialog's changes, here fr_FR. The switch turned on
    // through the menu must persist as well.
    f.settings = f.prefs->edited(f.settings);
    // Marked unmodified so the close goes through with nothing to save and writes nib.ini.
    f.activeEditor()->setModified(false);
    form->close();
    processEvents();
    const ProfileFile ini(temp.path(QStringLiteral("nib.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("editor"), QStringLiteral("lang"), {}),
              QStringLiteral("fr_FR"));
    EXPECT_EQ(ini.readString(QStringLiteral("user"), QStringLiteral("spell"), {}),
              QStringLiteral("1"));
}

} // namespace
} // namespace nib::test
