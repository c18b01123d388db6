#pragma once
// The main window. It owns the widgets, menus and toolbars and wires each command to
// its handler; the handlers' logic lives with its subsystem. Handlers are defined in
// the TForm1<Area>.cpp file of the area they belong to.

#include "dialogs/UserSettings.h"
#include "formats/DocumentForm.h"
#include "platform/Prompter.h"
#include "workspace/EditorSetup.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QKeySequence;
class QComboBox;
class QDateTime;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolBar;
class QSystemTrayIcon;
class QToolButton;

namespace nib {

class Autosaver;
class RecoveryRun;
struct RecoveredPage;
class TDocumentPage;
struct SelectionState;
class TRichPrinter;
class TFindDialog;
class TPageControl;
class TReplaceDialog;
class TRichEdit98;
class SpellChecker;
struct UserSettings;
class Tprefs;
class Trruler;
class UpDown;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QStringList arguments = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Components -------------------------------------------------------------
    TPageControl* PageControl1 = nullptr;
    QLabel* Panel1 = nullptr; // the empty-workspace panel
    Trruler* rruler1 = nullptr;
    QToolBar* ToolBar1 = nullptr; // formatting, bottom
    QToolBar* ToolBar2 = nullptr; // main, top
    QToolBar* ToolBar3 = nullptr; // side, right
    QStatusBar* sbar = nullptr;
    QLabel* sbarPanels[4] = {};
    QLabel* sbarZoom = nullptr; // the active page's display zoom, at the right end
    QComboBox* fontname = nullptr;
    QLineEdit* FontSize = nullptr;
    UpDown* UpDown1 = nullptr;

    // Menus
    QMenu* Fichier1 = nullptr;
    QMenu* Rouvrir1 = nullptr;
    QMenu* Edition1 = nullptr;
    QMenu* Chercher1 = nullptr;
    QMenu* Options1 = nullptr;
    QMenu* Onglets1 = nullptr;
    QMenu* Zoom1 = nullptr;
    QMenu* Format1 = nullptr;
    QMenu* align = nullptr;
    QMenu* Aide = nullptr;
    QMenu* PopupMenu1 = nullptr; // context menu of the document pages
    QMenu* PopupMenu2 = nullptr; // tray icon menu

    // "&Fichier"
    QAction *Nouveau1{}, *Ouvrir1{}, *Importer1{}, *Exporter1{}, *Close1{}, *FermerTout1{},
        *Enregistrer1{}, *saveas{}, *ToutEnregistrer1{}, *Prvisualiser1{}, *Miseenpage1{},
        *Imprimer1{}, *Envoyer1{}, *Quitter1{};
    // "&Edition"
    QAction *dfaire1{}, *Refaire1{}, *Couper1{}, *Copier1{}, *Coller1{}, *CollerTexte1{},
        *Supprimer1{}, *ToutSlectionner1{}, *wwrap{};
    // "&Chercher"
    QAction *Chercher2{}, *Suivant1{}, *Remplacer1{};
    // "&Options"
    QAction *Barredtat1{}, *tbars{}, *Omulti{}, *Haut1{}, *Bas1{}, *Prfrences1{};
    QAction *ZoomAvant1{}, *ZoomArriere1{}, *ZoomNormal1{};
    // "Fo&rmat"
    QAction *Police1{}, *Gras1{}, *Italique1{}, *Souligne1{}, *Gauche1{}, *Droite1{}, *Centr1{},
        *Puces1{}, *Caractres1{};
    // "&?"
    QAction *Aide1{}, *Infos1{};
    // Context menu
    QAction *Couper2{}, *Copier2{}, *Coller2{}, *CollerTexte2{}, *Fermer1{}, *Dtacher1{},
        *Insrerfichier1{}, *Insrerobjet1{}, *Liens1{}, *AutoURL1{}, *Mots1{}, *Surligner2{},
        *Indice1{}, *Exposant1{}, *DateHeure2{}, *Majuscule2{}, *Minuscule2{}, *Capitalise2{};
    // Tables: "Insérer un tableau" in "Fo&rmat" and the context menu, and the context
    // menu's commands on the caret's table (shown only there, after their separator).
    QAction *InsrerTableau1{}, *InsrerTableau2{}, *TableauSep1{}, *LigneDessus1{}, *LigneDessous1{},
        *ColonneGauche1{}, *ColonneDroite1{}, *SupprimerLigne1{}, *SupprimerColonne1{},
        *Fusionner1{}, *Scinder1{};
    // Tray menu
    QAction* AfficherNib1{};

    // Toolbar buttons
    QAction *nouveauButton{}, *ouvrirButton{}, *saveButton{}, *printButton{}, *cutButton{},
        *copyButton{}, *pasteButton{}, *undobutton{};
    QAction *boldbutton{}, *italicbutton{}, *underlinebutton{}, *barreButton{}, *expoButton{},
        *indiceButton{}, *ToolButton6{}, *gaucheButton{}, *centrerButton{}, *droitButton{},
        *numberbutton{};
    QAction *surlignButton{}, *dateButton{}, *majusButton{}, *minusButton{}, *CapitButton{};

    // Find and replace dialogs (modeless, made on first use) and the colour dialog's
    // colour, kept between uses.
    TFindDialog* FindDialog1 = nullptr;
    TReplaceDialog* ReplaceDialog1 = nullptr;
    QColor ColorDialog1Color = Qt::black;

    // ---- State ------------------------------------------------------------------
    int UntitledCount = 0;
    bool FileCorrupt = false;
    bool restoreMark = false; // set while coming back from the notification area
    EditorDefaults editorDefaults;
    QString applicationTitle = QStringLiteral("Nib");
    QStringList commandLine; // the program's arguments, without the program name

    // ---- Active document (Part of the workspace) -------------------------------
    TDocumentPage* activePage() const;
    TRichEdit98* activeEditor() const;

    // ---- Frame ------------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormDestroy();
    void Quitter1Click();
    void LoadFontNames();
    void CoolTrayIcon1DblClick();
    void ReceiveHandOff(const QString& name);

    // ---- Document pages and status ---------------------------------------------
    void Nouveau1Click();
    void SetupEditor(TRichEdit98& editor);
    void AttachEditorEvents(TRichEdit98& editor);
    // The one way a page is made: untitled when path is empty (shown as untitledName, or
    // "sans titre<n>" when that is empty too), else the page of that file. Its editor is
    // set up; nothing is read yet and its events wait for showLoadedPage.
    TDocumentPage* makePage(const QString& path, DocumentForm form,
                            const QString& untitledName = {});
    void showLoadedPage(TRichEdit98& editor);
    void EditorChange();
    void pageModifiedChanged(const TDocumentPage& page);
    void EditorSelectionChange(TRichEdit98* editor);
    void EditorURLClick(const QString& link);
    void UpdateCommandStates();
    void PageControl1Change();
    // Gives the active page's editor the keyboard unless it is on a control of the window
    // the user can see (a dialog's closing may leave it on a page no longer shown).
    void focusActivePage();
    void Fichier1Click();
    void ApplyAutoURL();
    bool clipboardPasteable() const;

    // ---- Opening, saving, closing ----------------------------------------------
    void Ouvrir1Click();
    void OpenOrActivate(const QString& path);
    void OpenByExtension(const QString& path, const QString& extension);
    void AddRecentFile(const QString& path);
    QStringList recentFiles() const;               // the "&Réouvrir" entries, in order
    void setRecentFiles(const QStringList& paths); // rebuilds "&Réouvrir"
    void lancermenu(const QString& path);
    void Insrerfichier1Click();
    void filesDropped(const QStringList& paths);
    void Close1Click();
    void CloseActivePage();
    // The steps of the handlers above for one given page. Saves return whether the
    // document was written; closePage whether the page went.
    bool savePage(TDocumentPage& page);
    bool savePageAs(TDocumentPage& page);
    bool closePage(TDocumentPage& page);
    void removePage(TDocumentPage& page);
    void FermerTout1Click();
    void Enregistrer1Click();
    void saveButtonClick();
    void saveasClick();
    void ToutEnregistrer1Click();
    void Dtacher1Click();
    bool FormCloseQuery();
    std::string Str1AskForKey(); // the key bytes, not text: they need not be UTF-8
    void Str1Corrupt();
    // The open and save dialogs' memory between uses.
    QString OpenDialog1Folder;
    QString SaveDialog1Folder;
    int SaveDialog1FilterIndex = 1;

    // ---- Editing ----------------------------------------------------------------
    void boldbuttonClick();
    void italicbuttonClick();
    void underlinebuttonClick();
    void barreButtonClick();
    void expoButtonClick();
    void indiceButtonClick();
    void Exposant1Click();
    void Indice1Click();
    void ToolButton6Click();
    void Surligner2Click();
    void fontnameChange();
    void FontSizeChange();
    void Police1Click();
    // "&Gras", "&Italique", "&Souligné": the style buttons, from the menu and the keyboard.
    void Gras1Click();
    void Italique1Click();
    void Souligne1Click();
    void Format1Click();
    void alignClick();
    void Gauche1Click();
    void Droite1Click();
    void Centr1Click();
    void Puces1Click();
    void gaucheButtonClick();
    void centrerButtonClick();
    void droitButtonClick();
    void numberbuttonClick();
    void rruler1TabChange();
    void Majuscule2Click();
    void Minuscule2Click();
    void Capitalise2Click();
    void DateHeure2Click();
    void Mots1Click();
    void Chercher1Click();
    void Chercher2Click();
    void Suivant1Click();
    void Remplacer1Click();
    void FindDialog1Find(TFindDialog& dialog);
    void ReplaceDialog1Replace();
    void makeSearchDialogs();
    void Edition1Click();
    void dfaire1Click();
    void Refaire1Click();
    void Couper1Click();
    void Copier1Click();
    void Coller1Click();
    void CollerTexte1Click(); // "Coller sans mise en forme"
    void Supprimer1Click();
    void ToutSlectionner1Click();
    void wwrapClick();
    void PopupMenu1Popup();
    void Insrerobjet1Click();
    void Liens1Click();
    void AutoURL1Click();
    void Barredtat1Click();
    void tbarsClick();
    void OmultiClick();
    void Haut1Click();
    void Bas1Click();
    void Caractres1Click();

    // ---- Tables (TForm1Tables.cpp) ---------------------------------------------
    void InsrerTableau1Click();
    void LigneDessus1Click();
    void LigneDessous1Click();
    void ColonneGauche1Click();
    void ColonneDroite1Click();
    void SupprimerLigne1Click();
    void SupprimerColonne1Click();
    void Fusionner1Click();
    void Scinder1Click();
    // Shows the table commands when the caret is in a table, enabled where they apply.
    void tableMenuPopup();
    TableSize lastTableSize;

    // ---- Display: zoom and the desktop's palette (TForm1Display.cpp) ------------
    void ZoomAvant1Click();
    void ZoomArriere1Click();
    void ZoomNormal1Click();
    // The status bar and the ruler show the given page's zoom.
    void showZoom(const TRichEdit98* editor);
    // The chrome (status bar, empty-workspace panel, toolbar icons) in the desktop's light
    // or dark palette; the pages keep their documents' colours whatever it is.
    void applyDesktopPalette();
    static constexpr const char* kIconProperty = "nibIcon";

    // ---- Printing ---------------------------------------------------------------
    // The print engine as the form sets it up; the settings file and the preferences
    // switch its header and footer.
    TRichPrinter* RichPrinter1 = makeRichPrinter1(this);
    static TRichPrinter* makeRichPrinter1(QObject* owner);
    void Prvisualiser1Click();
    void Miseenpage1Click();
    void Imprimer1Click();
    void printButtonClick();

    // ---- Converters -------------------------------------------------------------
    void Importer1Click();
    void Exporter1Click();

    // ---- Shell: settings, preferences, tray, mail, help ------------------------
    Tprefs* prefs = nullptr;                  // lives as long as the window
    QSystemTrayIcon* CoolTrayIcon1 = nullptr; // shown only while minimised to it
    UserSettings settings;                    // the user's settings, the one live value
    void CreateShellComponents();             // at creation
    void WMQueryEndSession();                 // the desktop session is ending
    void FormClose();
    void RestoreWindowPlacement(); // at creation
    void ApplySettings();          // at the first showing
    void applyPrintAndEditorSettings();
    bool openBlankPageAtStart() const;
    void Prfrences1Click();
    void Envoyer1Click();
    void Aide1Click();
    void Infos1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = void (TForm1::*)();
    QAction* addCommand(QWidget* where, const QString& caption, Handler handler,
                        const QKeySequence& shortcut = {});
    QAction* addButton(QToolBar* bar, const QString& icon, const QString& hint, Handler handler,
                       bool checkable = false);
    QMenu* addMenu(QWidget* parent, const QString& title, Handler onShow = nullptr);
    QToolBar* addToolBarAt(Qt::ToolBarArea area, const QString& title, const char* name);
    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    void buildCentralArea();
    void wireHandlers();
    void runCommandLine();
    QString chooseDocumentToOpen(const QString& caption);

    bool shownOnce_ = false;
    bool sessionEnding_ = false;

public:
    // Spelling (TForm1Spelling.cpp): the context menu's "Vérification orthographique" and
    // "Langue", the default language of new pages, and the items offered for a misspelt word.
    QAction* Orthographe1 = nullptr;
    QMenu* Langue1 = nullptr;
    QList<QAction*> spellingItems;
    void setupSpelling();
    void attachSpelling(TRichEdit98& editor);
    void spellingMenuFor(TRichEdit98& editor, const QPoint& viewportPos);
    void applySpellingSettings();
    void applySpellingPreferences(const QString& previousLanguage);

    // Recovery (TForm1Recovery.cpp): autosave of unsaved work to this run's folder, the
    // pages of a run that did not end cleanly offered back, the clean end, the session.
    void startRecovery(); // at the first showing, after the settings
    void restoreLeftRuns(const QString& root, const QDateTime& now);
    TDocumentPage* restorePage(const RecoveryRun& run, const RecoveredPage& entry);
    void applyAutosaveSettings();
    void forgetRecoveryCopy(const TDocumentPage& page);
    void endRecoveryCleanly();        // a quit after which nothing is left unsaved
    void keepRecoveryForSessionEnd(); // the desktop session ends: copies now, kept
    void rememberSession();           // at quit: the files open, for the next start
    void reopenSession();
    Autosaver* autosaver() const { return autosaver_; }

private:
    std::shared_ptr<SpellChecker> spellChecker_;
    std::unique_ptr<RecoveryRun> recoveryRun_;
    Autosaver* autosaver_ = nullptr;
};

} // namespace nib
