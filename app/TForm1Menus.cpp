// The main window's commands: actions, menus, toolbars and the status bar, with the
// captions, shortcuts and hints users see.
#include "app/TForm1.h"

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

QIcon nibIcon(const QString& name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QAction* makeAction(QObject* owner, const QString& caption, const QKeySequence& shortcut = {}) {
    auto* a = new QAction(caption, owner);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    return a;
}

// A toolbar button: icon, hint, no text under it.
QAction* makeButton(QObject* owner, const QString& icon, const QString& hint,
                    bool checkable = false) {
    auto* a = new QAction(nibIcon(icon), hint, owner);
    a->setToolTip(hint);
    a->setCheckable(checkable);
    return a;
}

} // namespace

void TForm1::buildActions() {
    // "&Fichier"
    Nouveau1 = makeAction(this, QStringLiteral("&Nouveau"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Ouvrir1 = makeAction(this, QStringLiteral("&Ouvrir"), QKeySequence(Qt::CTRL | Qt::Key_O));
    Importer1 = makeAction(this, QStringLiteral("Importer"));
    Exporter1 = makeAction(this, QStringLiteral("Exporter"));
    Close1 = makeAction(this, QStringLiteral("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_E));
    FermerTout1 = makeAction(this, QStringLiteral("&Tout Fermer"));
    Enregistrer1 =
        makeAction(this, QStringLiteral("&Enregistrer"), QKeySequence(Qt::CTRL | Qt::Key_S));
    saveas = makeAction(this, QStringLiteral("Enre&gistrer sous"), QKeySequence(Qt::Key_F12));
    ToutEnregistrer1 = makeAction(this, QStringLiteral("Tout Enregi&strer"));
    Prvisualiser1 = makeAction(this, QStringLiteral("Prévisualiser"));
    Miseenpage1 = makeAction(this, QStringLiteral("Mise en page"));
    Imprimer1 = makeAction(this, QStringLiteral("&Imprimer"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Envoyer1 = makeAction(this, QStringLiteral("En&voyer"), QKeySequence(Qt::CTRL | Qt::Key_M));
    Quitter1 = makeAction(this, QStringLiteral("&Quitter"));

    // "&Edition"
    dfaire1 = makeAction(this, QStringLiteral("&Défaire"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Refaire1 = makeAction(this, QStringLiteral("&Refaire"));
    Couper1 = makeAction(this, QStringLiteral("&Couper"), QKeySequence(Qt::CTRL | Qt::Key_X));
    Copier1 = makeAction(this, QStringLiteral("Co&pier"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Coller1 = makeAction(this, QStringLiteral("C&oller"), QKeySequence(Qt::CTRL | Qt::Key_V));
    Supprimer1 =
        makeAction(this, QStringLiteral("S&upprimer"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ToutSlectionner1 = makeAction(this, QStringLiteral("&Tout Sélectionner"));
    wwrap = makeAction(this, QStringLiteral("Retour à la ligne"));
    wwrap->setCheckable(true);
    wwrap->setChecked(true);

    // "&Chercher"
    Chercher2 = makeAction(this, QStringLiteral("&Trouver"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Suivant1 = makeAction(this, QStringLiteral("&Suivant"), QKeySequence(Qt::Key_F3));
    Remplacer1 = makeAction(this, QStringLiteral("&Remplacer"), QKeySequence(Qt::CTRL | Qt::Key_R));

    // "&Options"
    Barredtat1 = makeAction(this, QStringLiteral("Barre d'état"));
    tbars = makeAction(this, QStringLiteral("Barres d'outils"));
    Omulti = makeAction(this, QStringLiteral("Multilignes"));
    Haut1 = makeAction(this, QStringLiteral("Haut"));
    Bas1 = makeAction(this, QStringLiteral("Bas"));
    for (QAction* a : {Barredtat1, tbars, Omulti, Haut1, Bas1})
        a->setCheckable(true);
    Barredtat1->setChecked(true);
    tbars->setChecked(true);
    Haut1->setChecked(true);
    auto* tabSide = new QActionGroup(this);
    tabSide->addAction(Haut1);
    tabSide->addAction(Bas1);
    Prfrences1 = makeAction(this, QStringLiteral("&Préférences"));

    // "Fo&rmat"
    Police1 = makeAction(this, QStringLiteral("&Police"));
    Gauche1 = makeAction(this, QStringLiteral("Gauche"));
    Droite1 = makeAction(this, QStringLiteral("Droite"));
    Centr1 = makeAction(this, QStringLiteral("Centré"));
    auto* alignGroup = new QActionGroup(this);
    for (QAction* a : {Gauche1, Droite1, Centr1}) {
        a->setCheckable(true);
        alignGroup->addAction(a);
    }
    Puces1 = makeAction(this, QStringLiteral("&Puces"));
    Puces1->setCheckable(true);
    Caractres1 = makeAction(this, QStringLiteral("&Caractères"));

    // "&?"
    Aide1 = makeAction(this, QStringLiteral("&Aide"), QKeySequence(Qt::Key_F1));
    Infos1 = makeAction(this, QStringLiteral("&Infos"));

    // Context menu of the pages
    Couper2 = makeAction(this, QStringLiteral("Cou&per"));
    Copier2 = makeAction(this, QStringLiteral("&Copier"));
    Coller2 = makeAction(this, QStringLiteral("Co&ller"));
    Fermer1 = makeAction(this, QStringLiteral("&Fermer"));
    Dtacher1 = makeAction(this, QStringLiteral("Détacher"));
    Insrerfichier1 = makeAction(this, QStringLiteral("Insérer fichier"));
    Insrerobjet1 = makeAction(this, QStringLiteral("Insérer objet"));
    Liens1 = makeAction(this, QStringLiteral("Liens"));
    AutoURL1 = makeAction(this, QStringLiteral("AutoURL"));
    AutoURL1->setCheckable(true);
    AutoURL1->setChecked(true);
    Mots1 = makeAction(this, QStringLiteral("Nombre de Mots"));
    Surligner2 = makeAction(this, QStringLiteral("Surligner"));
    Indice1 = makeAction(this, QStringLiteral("Indice"));
    Exposant1 = makeAction(this, QStringLiteral("Exposant"));
    Indice1->setCheckable(true);
    Exposant1->setCheckable(true);
    DateHeure2 = makeAction(this, QStringLiteral("Date&&Heure"));
    Majuscule2 = makeAction(this, QStringLiteral("Majuscule"));
    Minuscule2 = makeAction(this, QStringLiteral("Minuscule"));
    Capitalise2 = makeAction(this, QStringLiteral("Capitalise"));
    for (QAction* a : {Majuscule2, Minuscule2, Capitalise2})
        a->setEnabled(false);

    AfficherNib1 = makeAction(this, QStringLiteral("Afficher Nib"));

    // Top toolbar
    nouveauButton = makeButton(this, QStringLiteral("nouveau"), QStringLiteral("Nouveau"));
    ouvrirButton = makeButton(this, QStringLiteral("ouvrir"), QStringLiteral("Ouvrir"));
    saveButton = makeButton(this, QStringLiteral("enregistrer"), QStringLiteral("Enregistrer"));
    printButton = makeButton(this, QStringLiteral("imprimer"), QStringLiteral("Imprimer"));
    cutButton = makeButton(this, QStringLiteral("couper"), QStringLiteral("Couper"));
    copyButton = makeButton(this, QStringLiteral("copier"), QStringLiteral("Copier"));
    pasteButton = makeButton(this, QStringLiteral("coller"), QStringLiteral("Coller"));
    undobutton = makeButton(this, QStringLiteral("annuler"), QStringLiteral("Annuler"));
    for (QAction* a : {saveButton, cutButton, copyButton, pasteButton, undobutton})
        a->setEnabled(false);

    // Formatting toolbar
    boldbutton = makeButton(this, QStringLiteral("gras"), QStringLiteral("Gras"), true);
    italicbutton = makeButton(this, QStringLiteral("italique"), QStringLiteral("Italique"), true);
    underlinebutton =
        makeButton(this, QStringLiteral("souligne"), QStringLiteral("Souligné"), true);
    barreButton = makeButton(this, QStringLiteral("barre"), QStringLiteral("Barré"), true);
    expoButton = makeButton(this, QStringLiteral("exposant"), QStringLiteral("Exposant"), true);
    indiceButton = makeButton(this, QStringLiteral("indice"), QStringLiteral("Indice"), true);
    ToolButton6 = makeButton(this, QStringLiteral("couleur"), QStringLiteral("Couleur"));
    gaucheButton =
        makeButton(this, QStringLiteral("gauche"), QStringLiteral("Aligné à gauche"), true);
    centrerButton = makeButton(this, QStringLiteral("centre"), QStringLiteral("Centré"), true);
    droitButton =
        makeButton(this, QStringLiteral("droite"), QStringLiteral("Aligné à droite"), true);
    numberbutton = makeButton(this, QStringLiteral("puces"), QStringLiteral("Puces"), true);
    // Exactly one alignment button is down once one was pressed; the two position
    // buttons release each other and may both be up.
    auto* alignButtons = new QActionGroup(this);
    for (QAction* a : {gaucheButton, centrerButton, droitButton})
        alignButtons->addAction(a);
    auto* positionButtons = new QActionGroup(this);
    positionButtons->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    positionButtons->addAction(expoButton);
    positionButtons->addAction(indiceButton);

    // Side toolbar
    surlignButton = makeButton(this, QStringLiteral("surligner"), QStringLiteral("Surligner"));
    dateButton = makeButton(this, QStringLiteral("date"), QStringLiteral("Insérer Date&&Heure"));
    dateButton->setToolTip(QStringLiteral("Insérer Date&Heure"));
    majusButton = makeButton(this, QStringLiteral("majuscules"), QStringLiteral("Majucules"));
    minusButton = makeButton(this, QStringLiteral("minuscules"), QStringLiteral("Minuscules"));
    CapitButton = makeButton(this, QStringLiteral("capitaliser"), QStringLiteral("Capitaliser"));
}

void TForm1::buildMenus() {
    QMenuBar* bar = menuBar();

    Fichier1 = bar->addMenu(QStringLiteral("&Fichier"));
    Fichier1->addAction(Nouveau1);
    Fichier1->addAction(Ouvrir1);
    Rouvrir1 = Fichier1->addMenu(QStringLiteral("&Réouvrir"));
    Fichier1->addSeparator();
    Fichier1->addAction(Importer1);
    Fichier1->addAction(Exporter1);
    Fichier1->addSeparator();
    Fichier1->addAction(Close1);
    Fichier1->addAction(FermerTout1);
    Fichier1->addSeparator();
    Fichier1->addAction(Enregistrer1);
    Fichier1->addAction(saveas);
    Fichier1->addAction(ToutEnregistrer1);
    Fichier1->addSeparator();
    Fichier1->addAction(Prvisualiser1);
    Fichier1->addAction(Miseenpage1);
    Fichier1->addAction(Imprimer1);
    Fichier1->addSeparator();
    Fichier1->addAction(Envoyer1);
    Fichier1->addSeparator();
    Fichier1->addAction(Quitter1);

    Edition1 = bar->addMenu(QStringLiteral("&Edition"));
    Edition1->addAction(dfaire1);
    Edition1->addAction(Refaire1);
    Edition1->addSeparator();
    Edition1->addAction(Couper1);
    Edition1->addAction(Copier1);
    Edition1->addAction(Coller1);
    Edition1->addAction(Supprimer1);
    Edition1->addSeparator();
    Edition1->addAction(ToutSlectionner1);
    Edition1->addSeparator();
    Edition1->addAction(wwrap);

    Chercher1 = bar->addMenu(QStringLiteral("&Chercher"));
    Chercher1->addAction(Chercher2);
    Chercher1->addAction(Suivant1);
    Chercher1->addAction(Remplacer1);

    Options1 = bar->addMenu(QStringLiteral("&Options"));
    Options1->addAction(Barredtat1);
    Options1->addAction(tbars);
    Onglets1 = Options1->addMenu(QStringLiteral("Onglets"));
    Onglets1->addAction(Omulti);
    Onglets1->addSeparator();
    Onglets1->addAction(Haut1);
    Onglets1->addAction(Bas1);
    Options1->addSeparator();
    Options1->addAction(Prfrences1);

    Format1 = bar->addMenu(QStringLiteral("Fo&rmat"));
    Format1->addAction(Police1);
    align = Format1->addMenu(QStringLiteral("&Alignement"));
    align->addAction(Gauche1);
    align->addAction(Droite1);
    align->addAction(Centr1);
    Format1->addAction(Puces1);
    Format1->addSeparator();
    Format1->addAction(Caractres1);

    Aide = bar->addMenu(QStringLiteral("&?"));
    Aide->addAction(Aide1);
    Aide->addSeparator();
    Aide->addAction(Infos1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(Couper2);
    PopupMenu1->addAction(Copier2);
    PopupMenu1->addAction(Coller2);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Fermer1);
    PopupMenu1->addAction(Dtacher1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Insrerfichier1);
    PopupMenu1->addAction(Insrerobjet1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Liens1);
    PopupMenu1->addAction(AutoURL1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Mots1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Surligner2);
    PopupMenu1->addAction(Indice1);
    PopupMenu1->addAction(Exposant1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(DateHeure2);
    PopupMenu1->addAction(Majuscule2);
    PopupMenu1->addAction(Minuscule2);
    PopupMenu1->addAction(Capitalise2);
    setupSpelling();

    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(AfficherNib1);
}

void TForm1::buildToolbars() {
    ToolBar2 = new QToolBar(QStringLiteral("Barre principale"), this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->addAction(nouveauButton);
    ToolBar2->addAction(ouvrirButton);
    ToolBar2->addAction(saveButton);
    ToolBar2->addAction(printButton);
    ToolBar2->addSeparator();
    ToolBar2->addAction(cutButton);
    ToolBar2->addAction(copyButton);
    ToolBar2->addAction(pasteButton);
    ToolBar2->addAction(undobutton);
    ToolBar2->addSeparator();
    fontname = new QComboBox(ToolBar2);
    fontname->setEditable(true);
    fontname->setFixedWidth(161);
    fontname->setToolTip(QStringLiteral("Police"));
    fontname->setInsertPolicy(QComboBox::NoInsert);
    ToolBar2->addWidget(fontname);
    FontSize = new QLineEdit(QStringLiteral("0"), ToolBar2);
    FontSize->setFixedWidth(36);
    FontSize->setToolTip(QStringLiteral("Taille police"));
    ToolBar2->addWidget(FontSize);
    UpDown1 = new UpDown(FontSize, 0, 100, ToolBar2);
    ToolBar2->addWidget(UpDown1);
    addToolBar(Qt::TopToolBarArea, ToolBar2);

    ToolBar1 = new QToolBar(QStringLiteral("Mise en forme"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    for (QAction* a : {boldbutton, italicbutton, underlinebutton, barreButton})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    ToolBar1->addAction(expoButton);
    ToolBar1->addAction(indiceButton);
    ToolBar1->addAction(ToolButton6);
    ToolBar1->addSeparator();
    for (QAction* a : {gaucheButton, centrerButton, droitButton})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    ToolBar1->addAction(numberbutton);
    addToolBar(Qt::BottomToolBarArea, ToolBar1);

    ToolBar3 = new QToolBar(QStringLiteral("Outils"), this);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setMovable(false);
    ToolBar3->setOrientation(Qt::Vertical);
    for (QAction* a : {surlignButton, dateButton, majusButton, minusButton, CapitButton})
        ToolBar3->addAction(a);
    addToolBar(Qt::RightToolBarArea, ToolBar3);
}

void TForm1::buildStatusBar() {
    sbar = statusBar();
    sbar->setSizeGripEnabled(true);
    sbar->setStyleSheet(QStringLiteral("QStatusBar { background: rgb(223, 219, 208); }"));
    const int widths[4] = {70, 70, 120, 50};
    for (int i = 0; i < 4; ++i) {
        sbarPanels[i] = new QLabel(sbar);
        sbarPanels[i]->setAlignment(Qt::AlignCenter);
        sbarPanels[i]->setMinimumWidth(widths[i]);
        if (i < 3) sbarPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sbar->addWidget(sbarPanels[i]);
    }
}

} // namespace nib
