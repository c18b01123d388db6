// The settings file through the real main window: what a first start shows, what a
// close writes, and what the next start gives back.
#include "app/SettingsFile.h"
#include "app/SettingsLocation.h"
#include "dialogs/ColorGrid.h"
#include "dialogs/Tprefs.h"
#include "platform/ProfileFile.h"
#include "platform/UpDown.h"
#include "printing/TRichPrinter.h"
#include "tests/support/FormTest.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

namespace nib::test {
namespace {

// Fixture that keeps nib.ini in the test's temporary folder. writeIni seeds the file before
// start(), and ini() reads it after closeWindow().
class SettingsTest : public FormTest {
protected:
    QString iniPath() const { return temp.path(QStringLiteral("nib.ini")); }
    void writeIni(const QByteArray& text) const { temp.write(QStringLiteral("nib.ini"), text); }
    ProfileFile ini() const { return ProfileFile(iniPath()); }
    // Closes the window as the user does; the settings are written on the way.
    void closeWindow() {
        form->close();
        processEvents();
    }
};

// The width and height keys hold the right and bottom edges: left + width and top + height. The
// whole file must match this text key for key and in this order. TBcolor is what an invalid
// background colour, meaning the system window colour, is written as.
TEST_F(SettingsTest, FirstStartGivesTheDefaultsAndCloseWritesEveryKey) {
    TForm1& f = start();
    EXPECT_TRUE(f.sbar->isVisible());
    for (QToolBar* bar : {f.ToolBar1, f.ToolBar2, f.ToolBar3})
        EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(f.PageControl1->tabPosition(), QTabWidget::North);
    EXPECT_EQ(f.PageControl1->pageCount(), 1);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nib"));
    EXPECT_EQ(f.editorDefaults.font.family().toLower(), QStringLiteral("arial"));
    EXPECT_EQ(f.editorDefaults.font.pointSize(), 8);
    EXPECT_FALSE(f.editorDefaults.backColor.isValid()); // the system window colour
    EXPECT_TRUE(f.RichPrinter1->Header.isEmpty());
    EXPECT_TRUE(f.RichPrinter1->Footer.isEmpty());

    // Taken before closing, because the close writes this restored rectangle.
    const QRect r = f.normalGeometry();
    closeWindow();
    EXPECT_FALSE(f.isVisible());
    const QString expected = QStringLiteral("[window]\ntop=%1\nleft=%2\nwidth=%3\nheight=%4\n"
                                            "[user]\nsbar=1\nmulti=0\ntabpos=1\ntoolbar=1\n"
                                            "tray=0\nurl=1\ninstance=1\nspell=1\n"
                                            "[editor]\nTname=arial\ntitre=Nib\nTsize=8\n"
                                            "TFcolor=0\nTBcolor=-2147483643\nopen=1\n"
                                            "Tstyle=regular\nlang=fr_FR\n"
                                            "[page]\nhead=0\nfoot=0\n"
                                            "[recovery]\nautosave=30\nsession=0\n")
                                 .arg(r.top())
                                 .arg(r.left())
                                 .arg(r.left() + r.width())
                                 .arg(r.top() + r.height());
    EXPECT_EQ(QString::fromUtf8(temp.read(QStringLiteral("nib.ini"))), expected);
}

// Every key is set away from its default. Tsize=0xC is read as hexadecimal 12 and written back as
// "12", and autosave=-5 is read as 0 and written back as 0. TFcolor 255 (0x0000FF) is red and
// TBcolor 16776960 (0xFFFF00) is aqua, so red sits in the low byte. tabpos=0 puts the tabs at the
// bottom. open=0 means no blank page, and head and foot =1 give the printer's header and footer.
TEST_F(SettingsTest, StoredSettingsAreAppliedAndWrittenBackUnchanged) {
    const QString recent = temp.write(QStringLiteral("lettre.txt"), "bonjour");
    writeIni(QStringLiteral("[user]\nsbar=0\nmulti=1\ntabpos=0\ntoolbar=0\ntray=1\nurl=0\n"
                            "instance=0\n"
                            "[editor]\nTname=Courier New\ntitre=Mon éditeur\nTsize=0xC\n"
                            "TFcolor=255\nTBcolor=16776960\nopen=0\nTstyle=bolditalic\n"
                            "[page]\nhead=1\nfoot=1\n[mru]\n0=%1\n"
                            "[recovery]\nautosave=-5\nsession=1\n")
                 .arg(recent)
                 .toUtf8());
    TForm1& f = start();
    EXPECT_FALSE(f.sbar->isVisible());
    EXPECT_FALSE(f.Barredtat1->isChecked());
    EXPECT_TRUE(f.Omulti->isChecked());
    EXPECT_TRUE(f.Bas1->isChecked());
    EXPECT_EQ(f.PageControl1->tabPosition(), QTabWidget::South);
    EXPECT_FALSE(f.tbars->isChecked());
    EXPECT_FALSE(f.ToolBar2->isVisible());
    EXPECT_TRUE(f.settings.tray);
    EXPECT_FALSE(f.AutoURL1->isChecked());
    EXPECT_FALSE(f.settings.autoUrl);
    EXPECT_FALSE(f.settings.instance);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mon éditeur"));
    EXPECT_EQ(f.Panel1->text(), QStringLiteral("Mon éditeur"));
    EXPECT_EQ(f.settings.title, QStringLiteral("Mon éditeur"));
    EXPECT_EQ(f.PageControl1->pageCount(), 0); // no blank page asked for
    // The preferences show them as stored.
    f.prefs->load(f.settings);
    EXPECT_EQ(f.prefs->titre->text(), QStringLiteral("Mon éditeur"));
    EXPECT_TRUE(f.prefs->mtray->isChecked());
    EXPECT_FALSE(f.prefs->oneinstance->isChecked());
    EXPECT_EQ(f.prefs->Edit1->text(), QStringLiteral("Courier New"));
    EXPECT_EQ(f.prefs->Edit2->text(), QStringLiteral("12"));
    EXPECT_EQ(f.prefs->ColorGrid1->foregroundIndex(), 9);  // red
    EXPECT_EQ(f.prefs->ColorGrid1->backgroundIndex(), 14); // aqua
    EXPECT_EQ(f.RichPrinter1->Header, QStringLiteral("{$DATE} - {$TIME}|{$TITLE}"));
    EXPECT_EQ(f.RichPrinter1->Footer, QStringLiteral("Page {$PAGE}"));
    EXPECT_TRUE(f.prefs->CheckBox1->isChecked());
    EXPECT_TRUE(f.prefs->CheckBox2->isChecked());
    EXPECT_EQ(f.prefs->autosave->value(), 0); // a negative interval is read as none
    EXPECT_EQ(f.prefs->autosave->text(), QStringLiteral("jamais"));
    EXPECT_TRUE(f.prefs->session->isChecked());
    EXPECT_EQ(f.recentFiles(), QStringList{recent});

    const EditorDefaults& d = f.editorDefaults;
    EXPECT_EQ(d.font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(d.font.pointSize(), 12);
    EXPECT_TRUE(d.font.bold());
    EXPECT_TRUE(d.font.italic());
    EXPECT_EQ(d.textColor, QColor(0xFF, 0, 0));
    EXPECT_EQ(d.backColor, QColor(0, 0xFF, 0xFF));

    closeWindow();
    const ProfileFile file = ini();
    struct Key {
        const char* section;
        const char* key;
        const char* value;
    } keys[] = {
        {"user", "sbar", "0"},
        {"user", "multi", "1"},
        {"user", "tabpos", "0"},
        {"user", "toolbar", "0"},
        {"user", "tray", "1"},
        {"user", "url", "0"},
        {"user", "instance", "0"},
        {"editor", "Tname", "Courier New"},
        {"editor", "titre", "Mon éditeur"},
        {"editor", "Tsize", "12"},
        {"editor", "TFcolor", "255"},
        {"editor", "TBcolor", "16776960"},
        {"editor", "open", "0"},
        {"editor", "Tstyle", "bolditalic"},
        {"page", "head", "1"},
        {"page", "foot", "1"},
        {"recovery", "autosave", "0"},
        {"recovery", "session", "1"},
    };
    // "<missing>" is the fallback, so a key the close did not write shows up as that text instead
    // of an empty value.
    for (const Key& k : keys)
        EXPECT_EQ(file.readString(QString::fromLatin1(k.section), QString::fromLatin1(k.key),
                                  QStringLiteral("<missing>")),
                  QString::fromUtf8(k.value))
            << k.section << "/" << k.key;
    // The recent file survives because it exists on disk, and it is written back under its index.
    EXPECT_EQ(file.readSectionEntries(QStringLiteral("mru")), QStringList{"0=" + recent});
}

// Edges, not sizes: left 100, top 100, right 800 and bottom 600 give a 700 by 500 rectangle at
// (100, 100).
TEST_F(SettingsTest, StoredEdgesGiveTheRestoredRectangle) {
    writeIni("[window]\ntop=100\nleft=100\nwidth=800\nheight=600\n");
    TForm1& f = start();
    EXPECT_EQ(f.normalGeometry(), QRect(100, 100, 700, 500));
}

// Maximising must not change what is written. The close stores the normal geometry set before it,
// read back here through readWindowPlacement.
TEST_F(SettingsTest, AMaximisedWindowWritesItsRestoredRectangle) {
    TForm1& f = start();
    f.setGeometry(120, 90, 500, 400);
    processEvents();
    f.showMaximized();
    processEvents();
    closeWindow();
    const WindowPlacement p = readWindowPlacement(ini());
    EXPECT_EQ(p.rect(), QRect(120, 90, 500, 400));
}

// Negative edges far off every screen are ignored, and the window still overlaps the primary
// screen's area at the origin.
TEST_F(SettingsTest, APlacementOffEveryScreenKeepsTheWindowCentred) {
    writeIni("[window]\ntop=-9000\nleft=-9000\nwidth=-8000\nheight=-8000\n");
    TForm1& f = start();
    EXPECT_TRUE(QRect(QPoint(0, 0), f.screen()->size()).intersects(f.geometry()));
}

// An empty title is written as an empty "titre=" line. It reads back as empty, not as the "x"
// fallback, and the next start keeps it empty instead of falling back to "Nib".
TEST_F(SettingsTest, AnEmptyTitleIsWrittenAndReadBackEmpty) {
    start();
    form->settings.title.clear();
    closeWindow();
    EXPECT_EQ(
        ini().readString(QStringLiteral("editor"), QStringLiteral("titre"), QStringLiteral("x")),
        QString());
    EXPECT_TRUE(QString::fromUtf8(temp.read(QStringLiteral("nib.ini"))).contains("\ntitre=\n"));

    // Destroys the first window so that start() builds a new one, which reads the file just
    // written.
    form.reset();
    TForm1& next = start();
    EXPECT_EQ(next.windowTitle(), QString());
    EXPECT_EQ(next.Panel1->text(), QString());
    EXPECT_EQ(next.settings.title, QString());
}

// Entries are read whatever their key, "autre" included. A file missing on disk is dropped, and
// the close renumbers the remaining ones 0, 1 in the order they were read.
TEST_F(SettingsTest, MissingRecentFilesAreDroppedAndGoneAfterTheNextClose) {
    const QString kept1 = temp.write(QStringLiteral("a.txt"), "a");
    const QString kept2 = temp.write(QStringLiteral("b.rtf"), "b");
    const QString gone = temp.path(QStringLiteral("parti.txt"));
    writeIni(QStringLiteral("[mru]\n0=%1\n1=%2\nautre=%3\n").arg(kept1, gone, kept2).toUtf8());
    TForm1& f = start();
    EXPECT_EQ(f.recentFiles(), (QStringList{kept1, kept2}));
    closeWindow();
    EXPECT_EQ(ini().readSectionEntries(QStringLiteral("mru")),
              (QStringList{"0=" + kept1, "1=" + kept2}));
}

// An underlined bold sample is stored as an empty Tstyle. The next start reads an empty style as a
// plain font with no bold, italic, underline or strike-out.
TEST_F(SettingsTest, UnderlinedSampleWritesAnEmptyStyleReadAsDesigned) {
    start();
    form->prefs->load(form->settings);
    QFont underlined = form->prefs->sampleFont();
    underlined.setBold(true);
    underlined.setUnderline(true);
    form->prefs->setSampleFont(underlined);
    form->settings = form->prefs->edited(form->settings);
    closeWindow();
    EXPECT_EQ(
        ini().readString(QStringLiteral("editor"), QStringLiteral("Tstyle"), QStringLiteral("x")),
        QString());

    form.reset();
    TForm1& next = start();
    const QFont sample = next.settings.sampleFont();
    EXPECT_FALSE(sample.bold() || sample.italic() || sample.underline() || sample.strikeOut());
}

// With the file made read-only, the close shows one error naming the path, still hides the window
// and leaves the old content untouched.
TEST_F(SettingsTest, AReadOnlySettingsFileShowsTheErrorAndTheWindowStillCloses) {
    writeIni("[user]\nsbar=1\n");
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    TForm1& f = start();
    prompter().then(Answer::button_(ButtonOk));
    closeWindow();
    EXPECT_EQ(prompter().messages(),
              QStringList{QStringLiteral("Impossible d'écrire dans ") + iniPath()});
    EXPECT_FALSE(f.isVisible());
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(temp.read(QStringLiteral("nib.ini")), "[user]\nsbar=1\n");
}

// Two paths that fail whoever runs the program: one under a regular file, which cannot be a
// folder, and one that is itself a folder. Each start finds nothing to read and shows the
// defaults.
TEST_F(SettingsTest, AnUnwritablePlaceShowsTheErrorAndTheWindowStillCloses) {
    // Places no one can write to, whoever runs the program.
    temp.write(QStringLiteral("fichier"), "pas un dossier");
    QDir().mkpath(temp.path(QStringLiteral("dossier.ini")));
    for (const QString& name : {QStringLiteral("fichier/nib.ini"), QStringLiteral("dossier.ini")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = temp.path(name);
        setSettingsFilePath(path);
        TForm1& f = start();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nib")); // nothing to read: the defaults
        prompter().then(Answer::button_(ButtonOk));
        closeWindow();
        EXPECT_EQ(prompter().messages().value(0),
                  QStringLiteral("Impossible d'écrire dans ") + path);
        EXPECT_FALSE(f.isVisible());
        // The queued questions and the window are cleared so the next path starts from a fresh
        // form.
        prompter().asked.clear();
        form.reset();
    }
}

// A writable program folder holds the file beside the program. A folder that is not writable, or
// an empty folder even when marked writable, sends it to the config folder under nib/nib.ini.
TEST(SettingsLocation, BesideTheProgramUnlessItsFolderIsTheSystems) {
    struct Case {
        const char* programFolder;
        bool writable;
        const char* expected;
    } cases[] = {
        {"/home/ana/nib", true, "/home/ana/nib/nib.ini"},
        {"/usr/lib/nib", false, "/home/ana/.config/nib/nib.ini"},
        {"", true, "/home/ana/.config/nib/nib.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsFileIn(QString::fromUtf8(c.programFolder), c.writable,
                                 QStringLiteral("/home/ana/.config")),
                  QString::fromUtf8(c.expected))
            << c.programFolder;
}

// NIB_SETTINGS is used when the program sets no path. A path set by the program overrides it.
TEST_F(SettingsTest, TheEnvironmentAndTheProgramCanPointTheFileElsewhere) {
    const QByteArray previous = qgetenv("NIB_SETTINGS");
    qputenv("NIB_SETTINGS", temp.path(QStringLiteral("env.ini")).toUtf8());
    setSettingsFilePath({});
    EXPECT_EQ(settingsFilePath(), temp.path(QStringLiteral("env.ini")));
    setSettingsFilePath(iniPath()); // the program's own choice comes first
    EXPECT_EQ(settingsFilePath(), iniPath());
    // isNull tells an unset variable from one set to an empty value, so the environment is
    // restored exactly.
    if (previous.isNull())
        qunsetenv("NIB_SETTINGS");
    else
        qputenv("NIB_SETTINGS", previous);
}

} // namespace
} // namespace nib::test
