// The settings file and the preferences dialog: the window placement at creation, the
// settings applied at the first showing, the preferences confirmed, everything written
// when the window closes.
#include "app/TForm1.h"

#include "app/SettingsFile.h"
#include "app/SettingsLocation.h"
#include "dialogs/Tprefs.h"
#include "platform/ProfileFile.h"
#include "printing/TRichPrinter.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace nib {

namespace {

const QString kHeaderTemplate = QStringLiteral("{$DATE} - {$TIME}|{$TITLE}");
const QString kFooterTemplate = QStringLiteral("Page {$PAGE}");

// The settings' font and colours as those of new documents.
EditorDefaults defaultsFromSettings(const UserSettings& s) {
    EditorDefaults d;
    d.font = s.sampleFont();
    d.font.setPointSize(s.fontSize > 0 ? s.fontSize : EditorDefaults::defaultFont().pointSize());
    d.textColor = colorFromProfile(s.textColour);
    if (!d.textColor.isValid()) d.textColor = Qt::black;
    d.backColor = colorFromProfile(s.backColour);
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
    settings = readUserSettings(ProfileFile(settingsFilePath()));
    const UserSettings& s = settings;
    applicationTitle = s.title;
    Barredtat1->setChecked(s.statusBar);
    sbar->setVisible(s.statusBar);
    Omulti->setChecked(s.multiLine);
    PageControl1->setUsesScrollButtons(!s.multiLine);
    AutoURL1->setChecked(s.autoUrl);
    (s.tabsOnTop ? Haut1 : Bas1)->setChecked(true);
    PageControl1->setTabPosition(s.tabsOnTop ? QTabWidget::North : QTabWidget::South);
    tbars->setChecked(s.toolbars);
    for (QToolBar* bar : {ToolBar1, ToolBar2, ToolBar3})
        bar->setVisible(s.toolbars);
    applyPrintAndEditorSettings();
    setRecentFiles(s.recentFiles);
    applySpellingSettings();
}

// What the preferences change besides the title and the links: the print engine's
// header and footer and the font and colours of new documents.
void TForm1::applyPrintAndEditorSettings() {
    RichPrinter1->Header = settings.header ? kHeaderTemplate : QString();
    RichPrinter1->Footer = settings.footer ? kFooterTemplate : QString();
    editorDefaults = defaultsFromSettings(settings);
}

bool TForm1::openBlankPageAtStart() const {
    return settings.blankPage;
}

void TForm1::Prfrences1Click() {
    const std::optional<UserSettings> edited = prefs->edit(settings);
    if (!edited) return;
    const QString previousLanguage = settings.spellLanguage;
    settings = *edited;
    applyPrintAndEditorSettings();
    if (!settings.title.isEmpty()) {
        applicationTitle = settings.title;
        Panel1->setText(applicationTitle);
        setWindowTitle(applicationTitle);
    }
    AutoURL1->setChecked(settings.autoUrl);
    ApplyAutoURL();
    applySpellingPreferences(previousLanguage);
    applyAutosaveSettings();
}

void TForm1::FormClose() {
    if (sessionEnding_) return;
    // Every page was saved or let go by the user's answer: nothing is left to recover.
    endRecoveryCleanly();
    rememberSession();
    ProfileFile file(settingsFilePath());
    writeSettings(file, WindowPlacement::fromRect(normalGeometry()), settings);
}

} // namespace nib
