// The settings file and the preferences dialog: the window placement at creation, the
// settings applied at the first showing, the preferences confirmed, everything written
// when the window closes.
#include "app/TForm1.h"

#include "app/SettingsFile.h"
#include "app/SettingsLocation.h"
#include "dialogs/ColorGrid.h"
#include "dialogs/Tprefs.h"
#include "platform/ProfileFile.h"
#include "platform/UpDown.h"
#include "printing/TRichPrinter.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace nib {

namespace {

const QString kHeaderTemplate = QStringLiteral("{$DATE} - {$TIME}|{$TITLE}");
const QString kFooterTemplate = QStringLiteral("Page {$PAGE}");

// The preferences' sample as the font and colours of new documents.
EditorDefaults defaultsFromPreferences(const Tprefs& prefs) {
    EditorDefaults d;
    d.font = prefs.sampleFont();
    if (prefs.fontSize() > 0)
        d.font.setPointSize(prefs.fontSize());
    else
        d.font.setPointSize(EditorDefaults::defaultFont().pointSize());
    d.textColor = prefs.sampleTextColor();
    d.backColor = prefs.sampleBackColor();
    return d;
}

bool onSomeScreen(const QRect& r) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(r)) return true;
    return false;
}

} // namespace

void TForm1::RestoreWindowPlacement() {
    const WindowPlacement placement = readWindowPlacement(ProfileFile(settingsFilePath()));
    if (!placement.stored()) return;
    const QRect r = placement.rect();
    // A rectangle with no area, or off every screen, would hide the window: stay centred.
    if (r.width() <= 0 || r.height() <= 0 || !onSomeScreen(r)) return;
    setGeometry(r);
}

void TForm1::ApplySettings() {
    const UserSettings s = readUserSettings(ProfileFile(settingsFilePath()));

    applicationTitle = s.title;
    prefs->titre->setText(s.title);
    Barredtat1->setChecked(s.statusBar);
    sbar->setVisible(s.statusBar);
    Omulti->setChecked(s.multiLine);
    PageControl1->setUsesScrollButtons(!s.multiLine);
    prefs->aurl->setChecked(s.autoUrl);
    AutoURL1->setChecked(s.autoUrl);
    prefs->oneinstance->setChecked(s.instance);
    (s.tabsOnTop ? Haut1 : Bas1)->setChecked(true);
    PageControl1->setTabPosition(s.tabsOnTop ? QTabWidget::North : QTabWidget::South);
    tbars->setChecked(s.toolbars);
    for (QToolBar* bar : {ToolBar1, ToolBar2, ToolBar3})
        bar->setVisible(s.toolbars);
    RichPrinter1->Header = s.header ? kHeaderTemplate : QString();
    RichPrinter1->Footer = s.footer ? kFooterTemplate : QString();
    prefs->CheckBox1->setChecked(!RichPrinter1->Header.isEmpty());
    prefs->CheckBox2->setChecked(!RichPrinter1->Footer.isEmpty());
    prefs->openpage->setChecked(s.blankPage);

    QFont sample = prefs->sampleFont();
    sample.setFamily(s.fontName);
    applyStyleWord(sample, s.style);
    prefs->setSampleFont(sample);
    prefs->setFontSize(s.fontSize);
    minimiseToTray = s.tray;
    prefs->mtray->setChecked(s.tray);

    // The sample keeps a stored colour even when the grid has no cell for it.
    const QColor text = colorFromProfile(s.textColour);
    const QColor back = colorFromProfile(s.backColour);
    prefs->ColorGrid1->setForegroundIndex(ColorGrid::indexOf(text));
    prefs->ColorGrid1->setBackgroundIndex(ColorGrid::indexOf(back));
    prefs->setSampleColors(text, back);

    setRecentFiles(s.recentFiles);
    applySpellingSettings(s);
    editorDefaults = defaultsFromPreferences(*prefs);
}

bool TForm1::openBlankPageAtStart() const {
    return prefs->openpage->isChecked();
}

void TForm1::Prfrences1Click() {
    const bool confirmed = prefs->exec() == QDialog::Accepted;
    // The sample serves new documents whether the dialog was confirmed or not.
    editorDefaults = defaultsFromPreferences(*prefs);
    if (!confirmed) return;
    RichPrinter1->Header = prefs->CheckBox1->isChecked() ? kHeaderTemplate : QString();
    RichPrinter1->Footer = prefs->CheckBox2->isChecked() ? kFooterTemplate : QString();
    if (!prefs->titre->text().isEmpty()) {
        applicationTitle = prefs->titre->text();
        Panel1->setText(applicationTitle);
        setWindowTitle(applicationTitle);
    }
    minimiseToTray = prefs->mtray->isChecked();
    AutoURL1->setChecked(prefs->aurl->isChecked());
    ApplyAutoURL();
    applySpellingPreferences();
}

void TForm1::FormClose() {
    if (sessionEnding_) return;
    UserSettings s;
    s.title = prefs->titre->text();
    s.statusBar = Barredtat1->isChecked();
    s.multiLine = Omulti->isChecked();
    s.tabsOnTop = Haut1->isChecked();
    s.toolbars = tbars->isChecked();
    s.tray = minimiseToTray;
    s.autoUrl = prefs->aurl->isChecked();
    s.instance = prefs->oneinstance->isChecked();
    s.fontName = prefs->sampleFont().family();
    s.fontSize = prefs->fontSize();
    s.textColour = profileFromColor(prefs->sampleTextColor());
    s.backColour = profileFromColor(prefs->sampleBackColor());
    s.blankPage = prefs->openpage->isChecked();
    s.header = prefs->CheckBox1->isChecked();
    s.footer = prefs->CheckBox2->isChecked();
    s.style = styleWord(prefs->sampleFont());
    s.recentFiles = recentFiles();
    collectSpellingSettings(s);

    ProfileFile file(settingsFilePath());
    writeSettings(file, WindowPlacement::fromRect(normalGeometry()), s);
}

} // namespace nib
