// The main window's commands: actions, menus, toolbars and the status bar, with the
// captions, shortcuts and hints users see.
#include "app/TForm1.h"

#include "app/ThemeIcons.h"
#include "platform/HandlerGuard.h"
#include "platform/UpDown.h"

#include <QActionGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace nib {

namespace {

// Makes every given action checkable and groups them under owner, which frees the group along with
// itself. With Exclusive, checking one action unchecks the others, but no action is checked until
// one is set. With ExclusiveOptional, clicking the checked action unchecks it, so none need stay
// checked.
QActionGroup*
exclusive(QObject* owner, std::initializer_list<QAction*> actions,
          QActionGroup::ExclusionPolicy policy = QActionGroup::ExclusionPolicy::Exclusive) {
    auto* group = new QActionGroup(owner);
    group->setExclusionPolicy(policy);
    for (QAction* a : actions) {
        // Exclusion only governs checked states, so each action is made checkable before it joins
        // the group.
        a->setCheckable(true);
        group->addAction(a);
    }
    return group;
}

} // namespace

// Each command is declared once, where it is placed: its caption, its shortcut and its
// handler, which runs guarded.
QAction* TForm1::addCommand(QWidget* where, const QString& caption, Handler handler,
                            const QKeySequence& shortcut) {
    // The window, not the menu or toolbar showing it, is the action's parent, so the action lives
    // as long as the window.
    auto* a = new QAction(caption, this);
    // The default empty sequence means the command has no key.
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    // The handler is a pointer to member captured by value. The same call runs whether the action
    // fires from a menu, a toolbar click or its shortcut.
    connect(a, &QAction::triggered, this,
            [this, handler] { guarded([&] { (this->*handler)(); }); });
    where->addAction(a);
    return a;
}

// A toolbar button: icon and hint, no text under it.
QAction* TForm1::addButton(QToolBar* bar, const QString& icon, const QString& hint, Handler handler,
                           bool checkable) {
    // The hint doubles as the caption, and no shortcut is given. A toolbar shows only the icon by
    // default, so the caption is not drawn.
    QAction* a = addCommand(bar, hint, handler);
    // The icon is drawn again when the desktop's palette changes.
    a->setProperty(kIconProperty, icon);
    // The icon's name is kept in kIconProperty, for example "gras". themedIcon picks its dark or
    // light drawing from the current palette.
    a->setIcon(themedIcon(icon, isDarkPalette(palette())));
    a->setToolTip(hint);
    // Most buttons are momentary. The exclusive() calls in buildToolbars make the position and
    // alignment buttons checkable even though they are created with false.
    a->setCheckable(checkable);
    return a;
}

// A menu whose opening runs handler (none: nothing).
QMenu* TForm1::addMenu(QWidget* parent, const QString& title, Handler onShow) {
    // The parent decides where the menu appears. A menu bar or an outer menu shows it as an entry.
    // Any other widget, such as the window for the two popups, leaves it to be shown only by exec.
    auto* menu = new QMenu(title, parent);
    if (auto* bar = qobject_cast<QMenuBar*>(parent)) bar->addMenu(menu);
    if (auto* outer = qobject_cast<QMenu*>(parent)) outer->addMenu(menu);
    // A null pointer to member (the default) attaches nothing. Otherwise the handler runs each
    // time the menu is about to open, before its items are drawn.
    if (onShow)
        connect(menu, &QMenu::aboutToShow, this,
                [this, onShow] { guarded([&] { (this->*onShow)(); }); });
    return menu;
}

// The order of the calls is the order users see in each menu. The fields receive the actions, so
// UpdateCommandStates and Fichier1Click can enable and disable them later.
void TForm1::buildMenus() {
    QMenuBar* bar = menuBar();
    // Converts a Qt 6 key combination such as Ctrl+N into the QKeySequence that addCommand takes.
    const auto key = [](QKeyCombination k) { return QKeySequence(k); };

    // Fichier1Click runs on every opening and sets Enregistrer1 and Exporter1 from the active
    // editor at that moment.
    Fichier1 = addMenu(bar, QStringLiteral("&Fichier"), &TForm1::Fichier1Click);
    Nouveau1 = addCommand(Fichier1, "&Nouveau", &TForm1::Nouveau1Click, key(Qt::CTRL | Qt::Key_N));
    Ouvrir1 = addCommand(Fichier1, "&Ouvrir", &TForm1::Ouvrir1Click, key(Qt::CTRL | Qt::Key_O));
    // The submenu starts empty. setRecentFiles clears and rebuilds it from the settings' list,
    // with one action per path.
    Rouvrir1 = addMenu(Fichier1, QStringLiteral("&Réouvrir"));
    Fichier1->addSeparator();
    Importer1 = addCommand(Fichier1, "I&mporter", &TForm1::Importer1Click);
    Exporter1 = addCommand(Fichier1, "E&xporter", &TForm1::Exporter1Click);
    Fichier1->addSeparator();
    Close1 = addCommand(Fichier1, "&Fermer", &TForm1::Close1Click, key(Qt::CTRL | Qt::Key_E));
    FermerTout1 = addCommand(Fichier1, "&Tout Fermer", &TForm1::FermerTout1Click);
    Fichier1->addSeparator();
    Enregistrer1 =
        addCommand(Fichier1, "&Enregistrer", &TForm1::Enregistrer1Click, key(Qt::CTRL | Qt::Key_S));
    // Save As has only F12, so Ctrl+Shift+S stays free.
    saveas = addCommand(Fichier1, "Enre&gistrer sous", &TForm1::saveasClick, key(Qt::Key_F12));
    ToutEnregistrer1 = addCommand(Fichier1, "Tout Enregi&strer", &TForm1::ToutEnregistrer1Click);
    Fichier1->addSeparator();
    Prvisualiser1 = addCommand(Fichier1, "&Prévisualiser", &TForm1::Prvisualiser1Click);
    Miseenpage1 = addCommand(Fichier1, "Mise en p&age", &TForm1::Miseenpage1Click);
    Imprimer1 =
        addCommand(Fichier1, "&Imprimer", &TForm1::Imprimer1Click, key(Qt::CTRL | Qt::Key_P));
    Fichier1->addSeparator();
    Envoyer1 = addCommand(Fichier1, "En&voyer", &TForm1::Envoyer1Click, key(Qt::CTRL | Qt::Key_M));
    Fichier1->addSeparator();
    Quitter1 = addCommand(Fichier1, "&Quitter", &TForm1::Quitter1Click);

    Edition1 = addMenu(bar, QStringLiteral("&Edition"), &TForm1::Edition1Click);
    dfaire1 = addCommand(Edition1, "&Défaire", &TForm1::dfaire1Click, key(Qt::CTRL | Qt::Key_Z));
    Refaire1 = addCommand(Edition1, "&Refaire", &TForm1::Refaire1Click);
    // setShortcuts replaces the empty shortcut addCommand left. Both Ctrl+Y and Ctrl+Shift+Z then
    // redo.
    Refaire1->setShortcuts({key(Qt::CTRL | Qt::Key_Y), key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    Edition1->addSeparator();
    Couper1 = addCommand(Edition1, "&Couper", &TForm1::Couper1Click, key(Qt::CTRL | Qt::Key_X));
    Copier1 = addCommand(Edition1, "Co&pier", &TForm1::Copier1Click, key(Qt::CTRL | Qt::Key_C));
    Coller1 = addCommand(Edition1, "C&oller", &TForm1::Coller1Click, key(Qt::CTRL | Qt::Key_V));
    CollerTexte1 = addCommand(Edition1, "Coller sans &mise en forme", &TForm1::CollerTexte1Click,
                              key(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    Supprimer1 = addCommand(Edition1, "S&upprimer", &TForm1::Supprimer1Click,
                            key(Qt::CTRL | Qt::Key_Delete));
    Edition1->addSeparator();
    ToutSlectionner1 = addCommand(Edition1, "&Tout Sélectionner", &TForm1::ToutSlectionner1Click,
                                  key(Qt::CTRL | Qt::Key_A));
    Edition1->addSeparator();
    // Word wrap is checkable and starts checked; wwrapClick is the only handler attached to it.
    wwrap = addCommand(Edition1, "Retour à la ligne", &TForm1::wwrapClick);
    wwrap->setCheckable(true);
    wwrap->setChecked(true);

    Chercher1 = addMenu(bar, QStringLiteral("&Chercher"), &TForm1::Chercher1Click);
    Chercher2 =
        addCommand(Chercher1, "&Trouver", &TForm1::Chercher2Click, key(Qt::CTRL | Qt::Key_F));
    Suivant1 = addCommand(Chercher1, "&Suivant", &TForm1::Suivant1Click, key(Qt::Key_F3));
    Remplacer1 =
        addCommand(Chercher1, "&Remplacer", &TForm1::Remplacer1Click, key(Qt::CTRL | Qt::Key_R));

    // No handler is attached here, so opening Options changes nothing before it is shown.
    Options1 = addMenu(bar, QStringLiteral("&Options"));
    Barredtat1 = addCommand(Options1, "Barre d'état", &TForm1::Barredtat1Click);
    tbars = addCommand(Options1, "Barres d'outils", &TForm1::tbarsClick);
    Onglets1 = addMenu(Options1, QStringLiteral("Onglets"));
    Omulti = addCommand(Onglets1, "Multilignes", &TForm1::OmultiClick);
    Onglets1->addSeparator();
    Haut1 = addCommand(Onglets1, "Haut", &TForm1::Haut1Click);
    Bas1 = addCommand(Onglets1, "Bas", &TForm1::Bas1Click);
    Zoom1 = addMenu(Options1, QStringLiteral("&Zoom"));
    ZoomAvant1 = addCommand(Zoom1, "Zoom &avant", &TForm1::ZoomAvant1Click);
    ZoomArriere1 = addCommand(Zoom1, "Zoom a&rrière", &TForm1::ZoomArriere1Click,
                              key(Qt::CTRL | Qt::Key_Minus));
    ZoomNormal1 =
        addCommand(Zoom1, "&Taille réelle", &TForm1::ZoomNormal1Click, key(Qt::CTRL | Qt::Key_0));
    // Ctrl and "=" too: the key that carries "+" without Shift on many keyboards.
    ZoomAvant1->setShortcuts({key(Qt::CTRL | Qt::Key_Plus), key(Qt::CTRL | Qt::Key_Equal)});
    Options1->addSeparator();
    Prfrences1 = addCommand(Options1, "&Préférences", &TForm1::Prfrences1Click);
    // These three become simple toggles. Haut1 and Bas1 are made checkable by their exclusive
    // group instead.
    for (QAction* a : {Barredtat1, tbars, Omulti})
        a->setCheckable(true);
    // Tab position is one of two choices, and checking Haut1 below leaves Bas1 unchecked.
    exclusive(this, {Haut1, Bas1});
    // The status bar, the toolbars and tabs at the top start checked. Multiline tabs starts
    // unchecked.
    for (QAction* a : {Barredtat1, tbars, Haut1})
        a->setChecked(true);

    Format1 = addMenu(bar, QStringLiteral("Fo&rmat"), &TForm1::Format1Click);
    Police1 = addCommand(Format1, "&Police", &TForm1::Police1Click);
    // The style buttons' shortcuts live here, so that they work with the toolbars hidden.
    Gras1 = addCommand(Format1, "&Gras", &TForm1::Gras1Click);
    Gras1->setShortcuts({key(Qt::CTRL | Qt::Key_G), key(Qt::CTRL | Qt::Key_B)});
    Italique1 =
        addCommand(Format1, "&Italique", &TForm1::Italique1Click, key(Qt::CTRL | Qt::Key_I));
    Souligne1 =
        addCommand(Format1, "&Souligné", &TForm1::Souligne1Click, key(Qt::CTRL | Qt::Key_U));
    // alignClick runs each time the alignment submenu opens.
    align = addMenu(Format1, QStringLiteral("&Alignement"), &TForm1::alignClick);
    // Only left has its habitual key: Ctrl+E closes and Ctrl+R replaces.
    Gauche1 = addCommand(align, "Gauche", &TForm1::Gauche1Click, key(Qt::CTRL | Qt::Key_L));
    Droite1 = addCommand(align, "Droite", &TForm1::Droite1Click);
    Centr1 = addCommand(align, "Centré", &TForm1::Centr1Click);
    // Only one of left, right and centre can carry a check mark. None is marked until one is
    // checked.
    exclusive(this, {Gauche1, Droite1, Centr1});
    Puces1 = addCommand(Format1, "&Puces", &TForm1::Puces1Click);
    Puces1->setCheckable(true);
    InsrerTableau1 = addCommand(Format1, "Insérer un &tableau", &TForm1::InsrerTableau1Click);
    Format1->addSeparator();
    Caractres1 = addCommand(Format1, "&Caractères", &TForm1::Caractres1Click);

    Aide = addMenu(bar, QStringLiteral("&?"));
    Aide1 = addCommand(Aide, "&Aide", &TForm1::Aide1Click, key(Qt::Key_F1));
    Aide->addSeparator();
    Infos1 = addCommand(Aide, "&Infos", &TForm1::Infos1Click);

    // Parented to the window, this menu is neither in the bar nor nested in another menu. The
    // editor's context-menu request shows it with exec, after PopupMenu1Popup runs on aboutToShow.
    PopupMenu1 = addMenu(this, QString(), &TForm1::PopupMenu1Popup);
    Couper2 = addCommand(PopupMenu1, "Cou&per", &TForm1::Couper1Click);
    Copier2 = addCommand(PopupMenu1, "&Copier", &TForm1::Copier1Click);
    Coller2 = addCommand(PopupMenu1, "Co&ller", &TForm1::Coller1Click);
    CollerTexte2 = addCommand(PopupMenu1, "Coller sans mise en forme", &TForm1::CollerTexte1Click);
    PopupMenu1->addSeparator();
    // The popup's Close uses the same handler as Fichier > Fermer, so a modified page is still
    // asked about.
    Fermer1 = addCommand(PopupMenu1, "&Fermer", &TForm1::Close1Click);
    Dtacher1 = addCommand(PopupMenu1, "Détacher", &TForm1::Dtacher1Click);
    PopupMenu1->addSeparator();
    Insrerfichier1 = addCommand(PopupMenu1, "Insérer fichier", &TForm1::Insrerfichier1Click);
    Insrerobjet1 = addCommand(PopupMenu1, "Insérer objet", &TForm1::Insrerobjet1Click);
    InsrerTableau2 = addCommand(PopupMenu1, "Insérer un tableau", &TForm1::InsrerTableau1Click);
    TableauSep1 = PopupMenu1->addSeparator();
    LigneDessus1 =
        addCommand(PopupMenu1, "Insérer une ligne au-dessus", &TForm1::LigneDessus1Click);
    LigneDessous1 =
        addCommand(PopupMenu1, "Insérer une ligne au-dessous", &TForm1::LigneDessous1Click);
    ColonneGauche1 =
        addCommand(PopupMenu1, "Insérer une colonne à gauche", &TForm1::ColonneGauche1Click);
    ColonneDroite1 =
        addCommand(PopupMenu1, "Insérer une colonne à droite", &TForm1::ColonneDroite1Click);
    SupprimerLigne1 = addCommand(PopupMenu1, "Supprimer la ligne", &TForm1::SupprimerLigne1Click);
    SupprimerColonne1 =
        addCommand(PopupMenu1, "Supprimer la colonne", &TForm1::SupprimerColonne1Click);
    Fusionner1 = addCommand(PopupMenu1, "Fusionner les cellules", &TForm1::Fusionner1Click);
    Scinder1 = addCommand(PopupMenu1, "Scinder la cellule", &TForm1::Scinder1Click);
    PopupMenu1->addSeparator();
    Liens1 = addCommand(PopupMenu1, "Liens", &TForm1::Liens1Click);
    AutoURL1 = addCommand(PopupMenu1, "AutoURL", &TForm1::AutoURL1Click);
    AutoURL1->setCheckable(true);
    AutoURL1->setChecked(true);
    PopupMenu1->addSeparator();
    Mots1 = addCommand(PopupMenu1, "Nombre de Mots", &TForm1::Mots1Click);
    PopupMenu1->addSeparator();
    Surligner2 = addCommand(PopupMenu1, "Surligner", &TForm1::Surligner2Click);
    Indice1 = addCommand(PopupMenu1, "Indice", &TForm1::Indice1Click);
    Exposant1 = addCommand(PopupMenu1, "Exposant", &TForm1::Exposant1Click);
    Indice1->setCheckable(true);
    Exposant1->setCheckable(true);
    PopupMenu1->addSeparator();
    // A doubled ampersand shows a literal "&" in the caption rather than marking H as a mnemonic.
    DateHeure2 = addCommand(PopupMenu1, "Date&&Heure", &TForm1::DateHeure2Click);
    Majuscule2 = addCommand(PopupMenu1, "Majuscule", &TForm1::Majuscule2Click);
    Minuscule2 = addCommand(PopupMenu1, "Minuscule", &TForm1::Minuscule2Click);
    Capitalise2 = addCommand(PopupMenu1, "Capitalise", &TForm1::Capitalise2Click);
    // The three case commands in this menu start disabled.
    for (QAction* a : {Majuscule2, Minuscule2, Capitalise2})
        a->setEnabled(false);
    setupSpelling();

    // A second menu with no handler and no place in the bar, holding a single command.
    PopupMenu2 = addMenu(this, QString());
    AfficherNib1 = addCommand(PopupMenu2, "Afficher Nib", &TForm1::CoolTrayIcon1DblClick);
}

// QMainWindow::saveState and restoreState identify toolbars by object name, so each toolbar is
// given a name. Toolbars cannot be dragged to another area.
QToolBar* TForm1::addToolBarAt(Qt::ToolBarArea area, const QString& title, const char* name) {
    auto* toolbar = new QToolBar(title, this);
    toolbar->setObjectName(QLatin1String(name));
    toolbar->setMovable(false);
    addToolBar(area, toolbar);
    return toolbar;
}

// Many buttons reuse the menu handlers; for example, cutButton calls Couper1Click and undobutton
// calls dfaire1Click. The enabled states set here are only a starting point.
void TForm1::buildToolbars() {
    ToolBar2 = addToolBarAt(Qt::TopToolBarArea, QStringLiteral("Barre principale"), "ToolBar2");
    nouveauButton = addButton(ToolBar2, "nouveau", "Nouveau", &TForm1::Nouveau1Click);
    ouvrirButton = addButton(ToolBar2, "ouvrir", "Ouvrir", &TForm1::Ouvrir1Click);
    // Save goes through saveButtonClick, which does nothing when no page is active, rather than
    // calling Enregistrer1Click directly.
    saveButton = addButton(ToolBar2, "enregistrer", "Enregistrer", &TForm1::saveButtonClick);
    printButton = addButton(ToolBar2, "imprimer", "Imprimer", &TForm1::printButtonClick);
    ToolBar2->addSeparator();
    cutButton = addButton(ToolBar2, "couper", "Couper", &TForm1::Couper1Click);
    copyButton = addButton(ToolBar2, "copier", "Copier", &TForm1::Copier1Click);
    pasteButton = addButton(ToolBar2, "coller", "Coller", &TForm1::Coller1Click);
    undobutton = addButton(ToolBar2, "annuler", "Annuler", &TForm1::dfaire1Click);
    // These start disabled. EditorSelectionChange and UpdateCommandStates then enable them from
    // the active page's selection, undo and modified states.
    for (QAction* a : {saveButton, cutButton, copyButton, pasteButton, undobutton})
        a->setEnabled(false);
    ToolBar2->addSeparator();
    // The font box accepts typing. NoInsert keeps typed names out of its list, so entries only
    // change through code.
    fontname = new QComboBox(ToolBar2);
    fontname->setEditable(true);
    fontname->setFixedWidth(161);
    fontname->setToolTip(QStringLiteral("Police"));
    fontname->setInsertPolicy(QComboBox::NoInsert);
    ToolBar2->addWidget(fontname);
    // The size field starts at "0" until a page's selection supplies a size. UpDown1 is built on
    // it with the bounds 0 and 100.
    FontSize = new QLineEdit(QStringLiteral("0"), ToolBar2);
    FontSize->setFixedWidth(36);
    FontSize->setToolTip(QStringLiteral("Taille police"));
    ToolBar2->addWidget(FontSize);
    UpDown1 = new UpDown(FontSize, 0, 100, ToolBar2);
    ToolBar2->addWidget(UpDown1);

    // UpdateCommandStates enables or disables every action in this formatting toolbar together,
    // depending on whether any page is open.
    ToolBar1 = addToolBarAt(Qt::BottomToolBarArea, QStringLiteral("Mise en forme"), "ToolBar1");
    boldbutton = addButton(ToolBar1, "gras", "Gras", &TForm1::boldbuttonClick, true);
    italicbutton = addButton(ToolBar1, "italique", "Italique", &TForm1::italicbuttonClick, true);
    underlinebutton =
        addButton(ToolBar1, "souligne", "Souligné", &TForm1::underlinebuttonClick, true);
    barreButton = addButton(ToolBar1, "barre", "Barré", &TForm1::barreButtonClick, true);
    ToolBar1->addSeparator();
    expoButton = addButton(ToolBar1, "exposant", "Exposant", &TForm1::expoButtonClick);
    indiceButton = addButton(ToolBar1, "indice", "Indice", &TForm1::indiceButtonClick);
    // The two position buttons release each other and may both be up.
    exclusive(this, {expoButton, indiceButton}, QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The colour button is momentary, since addButton's checkable defaults to false.
    ToolButton6 = addButton(ToolBar1, "couleur", "Couleur", &TForm1::ToolButton6Click);
    ToolBar1->addSeparator();
    gaucheButton = addButton(ToolBar1, "gauche", "Aligné à gauche", &TForm1::gaucheButtonClick);
    centrerButton = addButton(ToolBar1, "centre", "Centré", &TForm1::centrerButtonClick);
    droitButton = addButton(ToolBar1, "droite", "Aligné à droite", &TForm1::droitButtonClick);
    // Exactly one alignment button is down once one was pressed.
    exclusive(this, {gaucheButton, centrerButton, droitButton});
    ToolBar1->addSeparator();
    numberbutton = addButton(ToolBar1, "puces", "Puces", &TForm1::numberbuttonClick, true);

    ToolBar3 = addToolBarAt(Qt::RightToolBarArea, QStringLiteral("Outils"), "ToolBar3");
    ToolBar3->setOrientation(Qt::Vertical);
    surlignButton = addButton(ToolBar3, "surligner", "Surligner", &TForm1::Surligner2Click);
    // addButton used the caption as the tooltip, but a tooltip does not treat "&&" as an escape
    // and would show both ampersands. The tooltip is therefore reset with a single "&".
    dateButton = addButton(ToolBar3, "date", "Insérer Date&&Heure", &TForm1::DateHeure2Click);
    dateButton->setToolTip(QStringLiteral("Insérer Date&Heure"));
    majusButton = addButton(ToolBar3, "majuscules", "Majucules", &TForm1::Majuscule2Click);
    minusButton = addButton(ToolBar3, "minuscules", "Minuscules", &TForm1::Minuscule2Click);
    CapitButton = addButton(ToolBar3, "capitaliser", "Capitaliser", &TForm1::Capitalise2Click);
}

// Builds four panels followed by a zoom label. In the page code, panels 0 to 2 hold line, column
// and counts, and those three are cleared when no page is open.
void TForm1::buildStatusBar() {
    sbar = statusBar();
    sbar->setSizeGripEnabled(true);
    // These are minimum widths in pixels, so a panel can grow with its text but never shrinks
    // below these values.
    const int widths[4] = {70, 70, 120, 50};
    for (int i = 0; i < 4; ++i) {
        sbarPanels[i] = new QLabel(sbar);
        sbarPanels[i]->setAlignment(Qt::AlignCenter);
        sbarPanels[i]->setMinimumWidth(widths[i]);
        // Only the first three panels get a sunken frame; the fourth is unframed.
        if (i < 3) sbarPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sbar->addWidget(sbarPanels[i]);
    }
    sbarZoom = new QLabel(sbar);
    sbarZoom->setAlignment(Qt::AlignCenter);
    sbarZoom->setMinimumWidth(60);
    sbarZoom->setToolTip(QStringLiteral("Zoom (Ctrl+molette)"));
    // A permanent widget stays at the right end and is not covered by temporary status messages,
    // unlike the panels added with addWidget.
    sbar->addPermanentWidget(sbarZoom);
}

} // namespace nib
