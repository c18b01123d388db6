// The keys users type by habit, the menus' access letters and the dialogs' tab order.
#include "dialogs/Tmailer.h"
#include "dialogs/Tprefs.h"
#include "editing/FindDialogs.h"
#include "platform/TableSizeDialog.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/FormTest.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <map>

namespace nib::test {
namespace {

// The widgets Tab visits, in order, from the first one that takes the keyboard.
QList<QWidget*> tabChain(QWidget* dialog) {
    // Starts after the dialog itself and stops when the focus chain wraps back to it. Only the
    // widgets Tab really stops on are kept: those accepting Tab focus, enabled, and visible
    // relative to the dialog. Disabled buttons drop out, which is why the tests below set search
    // texts.
    QList<QWidget*> chain;
    QWidget* first = nullptr;
    for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(dialog)) {
            if (!first) first = w;
            chain << w;
        }
    return chain;
}

// Whether the widgets come in this order in the chain (others may stand between).
::testing::AssertionResult inTabOrder(QWidget* dialog, const QList<QWidget*>& expected) {
    const QList<QWidget*> chain = tabChain(dialog);
    // Each expected widget is searched for from just past the previous match, so order is enforced
    // but other widgets may stand between. For the chain [a, x, b], expected [a, b] passes, while
    // [b, a] fails because no a follows position 2.
    qsizetype at = 0;
    for (QWidget* w : expected) {
        const qsizetype found = chain.indexOf(w, at);
        // The failure names the first widget that is missing or out of order.
        if (found < 0)
            return ::testing::AssertionFailure()
                   << w->metaObject()->className() << " " << w->objectName().toStdString()
                   << " is not where it should be in the tab order";
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

TEST(DialogTabOrder, FollowsTheWayTheDialogsRead) {
    // Builds the QApplication the widgets need.
    application();
    TReplaceDialog replace;
    replace.setFindText(QStringLiteral("x")); // the search buttons wait for a text
    replace.show();
    // The null pointer argument only carries a type, letting one generic lambda call findChildren
    // for QLineEdit, QCheckBox or QPushButton.
    const auto children = [&](auto type) { return replace.findChildren<decltype(type)>(); };
    // Taking the first and second line edits relies on the find field coming before the replace
    // field among the dialog's children.
    QLineEdit* findEdit = children(static_cast<QLineEdit*>(nullptr)).at(0);
    QLineEdit* replaceEdit = children(static_cast<QLineEdit*>(nullptr)).at(1);
    const QList<QCheckBox*> options = children(static_cast<QCheckBox*>(nullptr));
    QPushButton* cancel = nullptr;
    // Cancel is found by its "Annuler" caption; if several buttons had it, the last would win.
    for (QPushButton* b : children(static_cast<QPushButton*>(nullptr)))
        if (b->text() == QStringLiteral("Annuler")) cancel = b;
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(inTabOrder(&replace, {findEdit, replaceEdit, options.at(0), options.at(1),
                                      replace.findButton(), replace.replaceButton(),
                                      replace.replaceAllButton(), cancel}));

    TFindDialog find;
    find.setFindText(QStringLiteral("x"));
    find.show();
    EXPECT_TRUE(inTabOrder(&find, {find.findChild<QLineEdit*>(), find.findButton()}));

    Tprefs prefs;
    prefs.show();
    EXPECT_TRUE(inTabOrder(&prefs, {prefs.SpeedButton1, prefs.Edit2, prefs.openpage,
                                    prefs.CheckBox1, prefs.CheckBox2, prefs.titre, prefs.mtray,
                                    prefs.aurl, prefs.oneinstance, prefs.BitBtn1, prefs.BitBtn2}));

    Tmailer mailer;
    mailer.show();
    EXPECT_TRUE(inTabOrder(
        &mailer, {mailer.Edit1, mailer.Edit2, mailer.Edit3, mailer.BitBtn1, mailer.BitBtn2}));

    // A default TableSize is enough, since only the tab order and the title are checked.
    TableSizeDialog table(TableSize{});
    table.show();
    EXPECT_TRUE(
        inTabOrder(&table, {table.rows, table.columns, table.okButton, table.cancelButton}));
    EXPECT_EQ(table.windowTitle(), QStringLiteral("Insérer un tableau"));
}

TEST(TableSizeDialog, OffersTheSizeAskedWithinTheLimits) {
    application();
    TableSizeDialog dialog(TableSize{4, 7});
    EXPECT_EQ(dialog.rows->value(), 4);
    EXPECT_EQ(dialog.columns->value(), 7);
    // The spin boxes clamp out-of-range values: 1000 columns reads back as kMaxTableColumns and 0
    // rows as 1.
    dialog.columns->setValue(1000);
    dialog.rows->setValue(0);
    EXPECT_EQ(dialog.tableSize().columns, kMaxTableColumns);
    EXPECT_EQ(dialog.tableSize().rows, 1);
}

class ShortcutsTest : public FormTest {
protected:
    TForm1& f() { return *form; }
    TRichEdit98& editor() { return *f().activeEditor(); }
    // Shortcuts of window actions fire only in the active window, so the form is activated and the
    // editor focused before any key is sent.
    void withDocument(const QString& text) {
        start();
        f().Nouveau1Click();
        editor().setPlainText(text);
        f().activateWindow();
        QApplication::setActiveWindow(&f());
        editor().setFocus();
        processEvents();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(&editor(), Qt::Key(key), modifiers);
        processEvents();
    }
    // charFormat reports the format of the character before the cursor, so position 1 gives the
    // format of the first character.
    QTextCharFormat formatOfFirstWord() {
        QTextCursor c(editor().document());
        c.setPosition(1);
        return c.charFormat();
    }
};

TEST_F(ShortcutsTest, FileMenuItemsHaveUniqueAccessLetters) {
    start();
    std::map<QChar, QString> letters;
    // Each non-separator item must carry '&' followed by a letter. Letters are lowercased, and a
    // failed emplace means two captions share one letter, reported with both captions.
    for (QAction* a : f().Fichier1->actions()) {
        if (a->isSeparator()) continue;
        const QString text = a->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << text.toStdString();
        ASSERT_LT(amp + 1, text.size()) << text.toStdString();
        const QChar letter = text.at(amp + 1).toLower();
        ASSERT_TRUE(letter.isLetter()) << text.toStdString();
        EXPECT_TRUE(letters.emplace(letter, text).second)
            << text.toStdString() << " and " << letters[letter].toStdString();
    }
    // Fifteen items, each with its own letter.
    EXPECT_EQ(letters.size(), 15u);
}

// No key reaches two commands of the window: the spec's own keys keep their commands.
TEST_F(ShortcutsTest, EveryKeyHasOneCommand) {
    start();
    // Keyed by the sequence's text. A second action with the same text fails the emplace, and both
    // captions are reported.
    std::map<QString, QString> owner;
    for (QAction* a : f().findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts())
            EXPECT_TRUE(owner.emplace(k.toString(), a->text()).second)
                << k.toString().toStdString() << ": " << a->text().toStdString() << " and "
                << owner[k.toString()].toStdString();
    // Pointers to members name the actions that must still own these keys after the duplicate
    // check.
    const std::pair<const char*, QAction * TForm1::*> kept[] = {
        {"Ctrl+E", &TForm1::Close1},
        {"Ctrl+R", &TForm1::Remplacer1},
        {"Ctrl+G", &TForm1::Gras1},
        {"Ctrl+I", &TForm1::Italique1},
        {"Ctrl+U", &TForm1::Souligne1},
        {"Ctrl+L", &TForm1::Gauche1},
        {"Ctrl+A", &TForm1::ToutSlectionner1},
        {"Ctrl+Y", &TForm1::Refaire1},
    };
    for (const auto& [key, action] : kept)
        EXPECT_TRUE((f().*action)->shortcuts().contains(QKeySequence(QString::fromLatin1(key))))
            << key;
}

TEST_F(ShortcutsTest, HabitKeysFormatSelectAndRedo) {
    withDocument(QStringLiteral("mot suite"));
    editor().setSelStart(1); // in "mot": the word rule formats the whole word
    press(Qt::Key_G);
    // Bold is compared against DemiBold rather than one exact weight, and the second Ctrl+G must
    // bring the weight back below it.
    EXPECT_GE(formatOfFirstWord().fontWeight(), QFont::DemiBold);
    press(Qt::Key_G);
    EXPECT_LT(formatOfFirstWord().fontWeight(), QFont::DemiBold);
    press(Qt::Key_I);
    EXPECT_TRUE(formatOfFirstWord().fontItalic());
    press(Qt::Key_U);
    EXPECT_TRUE(formatOfFirstWord().fontUnderline());

    // Centre is set through its menu action so that Ctrl+L has an alignment to change back.
    f().Centr1->trigger();
    ASSERT_EQ(editor().paraFormat().alignment, Alignment::Center);
    press(Qt::Key_L);
    EXPECT_EQ(editor().paraFormat().alignment, Alignment::Left);

    press(Qt::Key_A);
    EXPECT_EQ(editor().selLength(), editor().textLength());
    // Typing replaces the whole selection made by Ctrl+A. Ctrl+Z must bring back other text, and
    // Ctrl+Y must restore the typed "neuf".
    QTest::keyClicks(&editor(), QStringLiteral("neuf"));
    press(Qt::Key_Z);
    EXPECT_NE(editor().toPlainText(), QStringLiteral("neuf"));
    press(Qt::Key_Y);
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("neuf"));

    const int pages = f().PageControl1->pageCount();
    // The page is marked unmodified first, so closing it has no changes to settle.
    f().activePage()->setModified(false);
    press(Qt::Key_E); // still closes the page
    EXPECT_EQ(f().PageControl1->pageCount(), pages - 1);
}

} // namespace
} // namespace nib::test
