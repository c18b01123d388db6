// The real prompter: each of its dialogs, as Qt shows it offscreen, answered as a user
// would, gives back what the user chose.
#include "formats/DocumentForm.h"
#include "platform/Prompter.h"
#include "platform/TableSizeDialog.h"
#include "platform/UserLocale.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ModalDialogDriver.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace nib::test {
namespace {

class QtPrompterTest : public GuiTest {
protected:
    // Each test uses the Qt-backed prompter, whose modal dialogs are answered by the
    // ModalDialogDriver callbacks set up just before each call.
    std::unique_ptr<Prompter> real = makeQtPrompter();

    // What the dialog's button does: QFileDialog checks the typed name, then ends.
    static void accept(QFileDialog& d) { static_cast<QDialog&>(d).accept(); }
    static void typeFileName(QFileDialog& d, const QString& name) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A failed ASSERT here only returns from this helper, so the calling test goes on.
        ASSERT_NE(edit, nullptr) << "the file dialog is not Qt's own";
        edit->setText(name);
    }
    // Every save request opens in the temporary folder with "doc1" as the name; only the
    // preselected type varies.
    FileDialogRequest saveRequest(int filterIndex) const {
        FileDialogRequest r;
        r.caption = QStringLiteral("Enregistrer sous");
        r.filter = kSaveFilter;
        r.filterIndex = filterIndex;
        r.directory = temp.path();
        r.fileName = QStringLiteral("doc1");
        return r;
    }
};

TEST_F(QtPrompterTest, SaveDialogShowsAndReportsEachOfTheSixTypes) {
    // filterIndex is 1-based, so the loop covers types one to six.
    for (int index = 1; index <= 6; ++index) {
        // Shown preselected, and chosen by the user from the list: both map back exactly.
        QString shownFilter;
        ModalDialogDriver<QFileDialog> preselected([&](QFileDialog& d) {
            // The preselected filter is captured before the name is typed and the dialog accepted.
            shownFilter = d.selectedNameFilter();
            typeFileName(d, QStringLiteral("x"));
            accept(d);
        });
        auto answer = real->saveFile(saveRequest(index));
        ASSERT_TRUE(preselected.ran());
        ASSERT_TRUE(answer) << index;
        EXPECT_EQ(answer->filterIndex, index) << shownFilter.toStdString();
        // The type list shows each name as written, without repeating its patterns.
        EXPECT_EQ(shownFilter, kSaveFilter.split('|')[2 * (index - 1)].simplified());

        ModalDialogDriver<QFileDialog> chosen([&](QFileDialog& d) {
            // nameFilters() is 0-based, and the request asks for type 1, so the index in the
            // answer must come from the user's pick.
            d.selectNameFilter(d.nameFilters().at(index - 1)); // as picked in the type list
            typeFileName(d, QStringLiteral("x"));
            accept(d);
        });
        answer = real->saveFile(saveRequest(1));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->filterIndex, index);
    }
}

TEST_F(QtPrompterTest, SaveDialogAddsNoExtensionAndAsksNothingOverAnExistingFile) {
    // doc1.rtf exists; if the dialog appended ".rtf" to "doc1" it would ask about replacing it,
    // and othersSeen would count that box.
    temp.write("doc1.rtf", "{\\rtf1 keep}");
    ModalDialogDriver<QFileDialog> driver([&](QFileDialog& d) {
        // kExeFilterIndex is 1-based, hence the minus one into the list.
        d.selectNameFilter(d.nameFilters().at(kExeFilterIndex - 1));
        typeFileName(d, QStringLiteral("doc1"));
        accept(d);
    });
    const auto answer = real->saveFile(saveRequest(2));
    ASSERT_TRUE(answer);
    EXPECT_EQ(driver.othersSeen(), 0) << "the dialog asked a question of its own";
    EXPECT_EQ(QFileInfo(answer->fileName).fileName(), QStringLiteral("doc1"));
    EXPECT_EQ(answer->filterIndex, kExeFilterIndex);
}

TEST_F(QtPrompterTest, OpenDialogReturnsTheChosenFile) {
    const QString path = temp.write("lettre.rtf", "{\\rtf1 x}");
    FileDialogRequest r;
    r.caption = QStringLiteral("Ouvrir");
    r.filter = kOpenFilter;
    r.directory = temp.path();
    ModalDialogDriver<QFileDialog> driver([&](QFileDialog& d) {
        typeFileName(d, QStringLiteral("lettre.rtf"));
        accept(d);
    });
    const auto answer = real->openFile(r);
    ASSERT_TRUE(answer);
    // Both paths go through canonicalFilePath, so a temporary folder reached through a symbolic
    // link still compares equal.
    EXPECT_EQ(QFileInfo(answer->fileName).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    // With no type picked, the first filter is reported.
    EXPECT_EQ(answer->filterIndex, 1);

    ModalDialogDriver<QFileDialog> cancelled([](QFileDialog& d) { d.reject(); });
    // Rejecting the dialog gives an empty answer rather than a file.
    EXPECT_FALSE(real->openFile(r));
}

TEST_F(QtPrompterTest, MessageBoxHasFrenchButtonsAndReportsTheOnePressed) {
    const struct {
        const char* label;
        Button expected;
    } cases[] = {{"&Oui", ButtonYes}, {"&Non", ButtonNo}, {"Annuler", ButtonCancel}};
    for (const auto& c : cases) {
        QStringList labels;
        ModalDialogDriver<QMessageBox> driver([&](QMessageBox& box) {
            // All labels are collected before any button is clicked.
            for (QAbstractButton* b : box.buttons())
                labels << b->text();
            for (QAbstractButton* b : box.buttons())
                if (b->text() == QString::fromUtf8(c.label)) b->click();
        });
        const Button pressed = real->message(MessageKind::Confirmation, "Confirmation", "Sûr ?",
                                             ButtonYes | ButtonNo | ButtonCancel);
        EXPECT_EQ(pressed, c.expected) << c.label;
        // Each of the three rounds shows exactly three buttons.
        EXPECT_EQ(labels.size(), 3);
    }
    // Enter takes the default button, "Oui" (a question such as "restore the documents?").
    ModalDialogDriver<QMessageBox> entered(
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_EQ(real->message(MessageKind::Confirmation, "Récupération", "Restaurer ?",
                            ButtonYes | ButtonNo),
              ButtonYes);
    // Rejecting the box, as Escape would, is reported as Cancel when Cancel is among the buttons.
    ModalDialogDriver<QMessageBox> escaped([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(real->message(MessageKind::Question, "Q", "?", ButtonYes | ButtonNo | ButtonCancel),
              ButtonCancel);
}

TEST_F(QtPrompterTest, ReplaceQuestionIsAskedOnlyForAnExistingFile) {
    // No driver is active here, so for a missing file the answer comes without any box.
    EXPECT_TRUE(real->confirmReplace(temp.path("absent.rtf")));
    const QString existing = temp.write("doc1.rtf", "x");
    QString text;
    ModalDialogDriver<QMessageBox> driver([&](QMessageBox& box) {
        text = box.text();
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QStringLiteral("&Non")) b->click();
    });
    EXPECT_FALSE(real->confirmReplace(existing));
    // The question names the file by its name.
    EXPECT_TRUE(text.contains(QStringLiteral("doc1.rtf existe déjà"))) << text.toStdString();
}

TEST_F(QtPrompterTest, PasswordBoxIsMaskedAndCanBeCancelled) {
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    ModalDialogDriver<QInputDialog> driver([&](QInputDialog& d) {
        // The echo mode is read inside the callback, while the dialog is shown.
        mode = d.textEchoMode();
        d.setTextValue(QStringLiteral("secret"));
        d.accept();
    });
    EXPECT_EQ(real->input("Mot de passe", "Mot de passe :", {}, true), QStringLiteral("secret"));
    EXPECT_EQ(mode, QLineEdit::Password);
    ModalDialogDriver<QInputDialog> cancelled([](QInputDialog& d) { d.reject(); });
    EXPECT_FALSE(real->input("Mot de passe", "Mot de passe :", {}, true));
}

TEST_F(QtPrompterTest, ColourAndFontDialogsReturnTheChoice) {
    ModalDialogDriver<QColorDialog> colour([](QColorDialog& d) {
        d.setCurrentColor(QColor(10, 20, 30));
        d.accept();
    });
    EXPECT_EQ(real->color(Qt::red), QColor(10, 20, 30));

    // The family comes from QFontInfo, which reports the family the system actually resolved, so a
    // missing "Liberation Sans" does not break the comparisons below.
    QFont initial(QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family());
    initial.setPointSize(12);
    QFont shown;
    ModalDialogDriver<QFontDialog> font([&](QFontDialog& d) {
        shown = d.currentFont();
        d.accept();
    });
    const auto chosen = real->font({initial, Qt::blue});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(shown.family(), initial.family());
    EXPECT_EQ(chosen->font.family(), initial.family());
    EXPECT_EQ(chosen->font.pointSize(), 12);
    // The colour passed with the font is expected back unchanged, blue.
    EXPECT_EQ(chosen->color, QColor(Qt::blue));
}

TEST_F(QtPrompterTest, PrintAndPageSetupDialogsActOnThePrinter) {
    QPrinter printer;
    // PDF output keeps the accepted print dialog from reaching a real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temp.path("out.pdf"));
    ModalDialogDriver<QPrintDialog> print([](QPrintDialog& d) { d.accept(); });
    EXPECT_TRUE(real->print(printer));
    ModalDialogDriver<QPageSetupDialog> setup([](QPageSetupDialog& d) { d.reject(); });
    // A rejected page setup reports false.
    EXPECT_FALSE(real->pageSetup(printer));
}

TEST_F(QtPrompterTest, TableDialogReturnsTheSizeChosenOrNothing) {
    TableSize shown{};
    ModalDialogDriver<TableSizeDialog> chosen([&](TableSizeDialog& d) {
        // The size is read before the spin boxes change, to show the dialog opens on the requested
        // 3 by 4.
        shown = d.tableSize();
        d.rows->setValue(5);
        d.columns->setValue(2);
        d.okButton->click();
    });
    const std::optional<TableSize> size = real->tableSize(TableSize{3, 4});
    ASSERT_TRUE(size);
    EXPECT_EQ(shown.rows, 3);
    EXPECT_EQ(shown.columns, 4);
    EXPECT_EQ(size->rows, 5);
    EXPECT_EQ(size->columns, 2);
    ModalDialogDriver<TableSizeDialog> cancelled(
        [](TableSizeDialog& d) { d.cancelButton->click(); });
    // Cancel gives no size at all.
    EXPECT_FALSE(real->tableSize(TableSize{3, 4}));
}

TEST_F(QtPrompterTest, QtsOwnDialogsSpeakFrenchAndDatesAreFrenchWithoutALocale) {
    // The C locale is replaced by French, while a real locale such as German is kept.
    EXPECT_EQ(userLocaleOf(QLocale::c()).language(), QLocale::French);
    EXPECT_EQ(userLocaleOf(QLocale(QLocale::German)).language(), QLocale::German);
    EXPECT_EQ(userLocaleOf(QLocale::c()).monthName(12), QStringLiteral("décembre"));

    // Without qtbase_fr.qm the French labels cannot load, so the test is skipped rather than
    // failed.
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm"))
        GTEST_SKIP() << "Qt's French translations are not installed";
    installFrenchUserInterface(*QCoreApplication::instance());
    QStringList labels;
    ModalDialogDriver<QColorDialog> colour([&](QColorDialog& d) {
        for (const QPushButton* b : d.findChildren<QPushButton*>())
            labels << b->text();
        d.reject();
    });
    real->color(Qt::red);
    // On failure, the labels actually seen are printed joined with "|".
    EXPECT_TRUE(labels.contains(QStringLiteral("Annuler"))) << labels.join('|').toStdString();
}

TEST(FileDialogFilters, MatchedWhateverTheWhiteSpace) {
    // qtFilterFromWindows yields Qt's ";;"-separated list with one entry per type, so filters[2]
    // is the third type.
    const QStringList filters = qtFilterFromWindows(kSaveFilter).split(";;");
    ASSERT_TRUE(filters[2].contains("codé  (*.nib)")); // two spaces, as the dialog never shows
    // filterIndexOf is 1-based; a name whose blanks differ from the list's, or which repeats the
    // pattern, still finds the third type.
    EXPECT_EQ(filterIndexOf(filters, "Texte enrichi compressé et codé (*.nib) (*.nib)"), 3);
    EXPECT_EQ(filterIndexOf(filters, filters[2]), 3);
    EXPECT_EQ(filterIndexOf(filters, "Exécutable (*.exe) (*.exe)"), kExeFilterIndex);
    EXPECT_EQ(filterIndexOf(filters, "Exécutable (*.exe)"), kExeFilterIndex);
    EXPECT_EQ(filterIndexOf(filters, "Texte enrichi compressé (*.rtc)"), 5);
    // A filter found in no entry gives 0.
    EXPECT_EQ(filterIndexOf(filters, "Images (*.png)"), 0); // never taken for the first one
}

} // namespace
} // namespace nib::test
