// Every command of the main window connected to its handler. Handlers run guarded, so
// an error ends the command in the error box.
#include "app/TForm1.h"

#include "editing/Trruler.h"
#include "platform/HandlerGuard.h"
#include "platform/UpDown.h"
#include "richedit/TRichEdit98.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace nib {

namespace {

template <class Handler> void on(QAction* action, TForm1* form, Handler handler) {
    QObject::connect(action, &QAction::triggered, form,
                     [form, handler] { guarded([&] { (form->*handler)(); }); });
}

template <class Handler> void onShow(QMenu* menu, TForm1* form, Handler handler) {
    QObject::connect(menu, &QMenu::aboutToShow, form,
                     [form, handler] { guarded([&] { (form->*handler)(); }); });
}

} // namespace

void TForm1::wireHandlers() {
    // "&Fichier"
    onShow(Fichier1, this, &TForm1::Fichier1Click);
    on(Nouveau1, this, &TForm1::Nouveau1Click);
    on(nouveauButton, this, &TForm1::Nouveau1Click);
    on(Ouvrir1, this, &TForm1::Ouvrir1Click);
    on(ouvrirButton, this, &TForm1::Ouvrir1Click);
    on(Importer1, this, &TForm1::Importer1Click);
    on(Exporter1, this, &TForm1::Exporter1Click);
    on(Close1, this, &TForm1::Close1Click);
    on(Fermer1, this, &TForm1::Close1Click);
    on(FermerTout1, this, &TForm1::FermerTout1Click);
    on(Enregistrer1, this, &TForm1::Enregistrer1Click);
    on(saveButton, this, &TForm1::saveButtonClick);
    on(saveas, this, &TForm1::saveasClick);
    on(ToutEnregistrer1, this, &TForm1::ToutEnregistrer1Click);
    on(Prvisualiser1, this, &TForm1::Prvisualiser1Click);
    on(Miseenpage1, this, &TForm1::Miseenpage1Click);
    on(Imprimer1, this, &TForm1::Imprimer1Click);
    on(printButton, this, &TForm1::printButtonClick);
    on(Envoyer1, this, &TForm1::Envoyer1Click);
    on(Quitter1, this, &TForm1::Quitter1Click);

    // "&Edition" and the top toolbar's clipboard buttons
    onShow(Edition1, this, &TForm1::Edition1Click);
    on(dfaire1, this, &TForm1::dfaire1Click);
    on(undobutton, this, &TForm1::dfaire1Click);
    on(Refaire1, this, &TForm1::Refaire1Click);
    on(Couper1, this, &TForm1::Couper1Click);
    on(Couper2, this, &TForm1::Couper1Click);
    on(cutButton, this, &TForm1::Couper1Click);
    on(Copier1, this, &TForm1::Copier1Click);
    on(Copier2, this, &TForm1::Copier1Click);
    on(copyButton, this, &TForm1::Copier1Click);
    on(Coller1, this, &TForm1::Coller1Click);
    on(Coller2, this, &TForm1::Coller1Click);
    on(pasteButton, this, &TForm1::Coller1Click);
    on(Supprimer1, this, &TForm1::Supprimer1Click);
    on(ToutSlectionner1, this, &TForm1::ToutSlectionner1Click);
    on(wwrap, this, &TForm1::wwrapClick);

    // "&Chercher"
    onShow(Chercher1, this, &TForm1::Chercher1Click);
    on(Chercher2, this, &TForm1::Chercher2Click);
    on(Suivant1, this, &TForm1::Suivant1Click);
    on(Remplacer1, this, &TForm1::Remplacer1Click);

    // "&Options"
    on(Barredtat1, this, &TForm1::Barredtat1Click);
    on(tbars, this, &TForm1::tbarsClick);
    on(Omulti, this, &TForm1::OmultiClick);
    on(Haut1, this, &TForm1::Haut1Click);
    on(Bas1, this, &TForm1::Bas1Click);
    on(Prfrences1, this, &TForm1::Prfrences1Click);

    // "Fo&rmat" and the formatting toolbar
    onShow(Format1, this, &TForm1::Format1Click);
    onShow(align, this, &TForm1::alignClick);
    on(Police1, this, &TForm1::Police1Click);
    on(Gauche1, this, &TForm1::Gauche1Click);
    on(Droite1, this, &TForm1::Droite1Click);
    on(Centr1, this, &TForm1::Centr1Click);
    on(Puces1, this, &TForm1::Puces1Click);
    on(Caractres1, this, &TForm1::Caractres1Click);
    on(boldbutton, this, &TForm1::boldbuttonClick);
    on(italicbutton, this, &TForm1::italicbuttonClick);
    on(underlinebutton, this, &TForm1::underlinebuttonClick);
    on(barreButton, this, &TForm1::barreButtonClick);
    on(expoButton, this, &TForm1::expoButtonClick);
    on(indiceButton, this, &TForm1::indiceButtonClick);
    on(ToolButton6, this, &TForm1::ToolButton6Click);
    on(gaucheButton, this, &TForm1::gaucheButtonClick);
    on(centrerButton, this, &TForm1::centrerButtonClick);
    on(droitButton, this, &TForm1::droitButtonClick);
    on(numberbutton, this, &TForm1::numberbuttonClick);
    connect(fontname, &QComboBox::textActivated, this,
            [this] { guarded([this] { fontnameChange(); }); });
    connect(FontSize, &QLineEdit::textChanged, this,
            [this] { guarded([this] { FontSizeChange(); }); });
    FontSize->installEventFilter(this);
    connect(rruler1, &Trruler::tabChange, this,
            [this] { guarded([this] { rruler1TabChange(); }); });

    // Side toolbar and the context menu
    on(surlignButton, this, &TForm1::Surligner2Click);
    on(Surligner2, this, &TForm1::Surligner2Click);
    on(dateButton, this, &TForm1::DateHeure2Click);
    on(DateHeure2, this, &TForm1::DateHeure2Click);
    on(majusButton, this, &TForm1::Majuscule2Click);
    on(Majuscule2, this, &TForm1::Majuscule2Click);
    on(minusButton, this, &TForm1::Minuscule2Click);
    on(Minuscule2, this, &TForm1::Minuscule2Click);
    on(CapitButton, this, &TForm1::Capitalise2Click);
    on(Capitalise2, this, &TForm1::Capitalise2Click);
    on(Indice1, this, &TForm1::Indice1Click);
    on(Exposant1, this, &TForm1::Exposant1Click);
    on(Mots1, this, &TForm1::Mots1Click);
    on(Dtacher1, this, &TForm1::Dtacher1Click);
    on(Insrerfichier1, this, &TForm1::Insrerfichier1Click);
    on(Insrerobjet1, this, &TForm1::Insrerobjet1Click);
    on(Liens1, this, &TForm1::Liens1Click);
    on(AutoURL1, this, &TForm1::AutoURL1Click);
    onShow(PopupMenu1, this, &TForm1::PopupMenu1Popup);

    // "&?" and the tray menu
    on(Aide1, this, &TForm1::Aide1Click);
    on(Infos1, this, &TForm1::Infos1Click);
    on(AfficherNib1, this, &TForm1::CoolTrayIcon1DblClick);

    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { PageControl1Change(); }); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The size box: Enter gives the focus back to the document and is swallowed;
    // the arrow keys step the size.
    if (watched == FontSize && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (TRichEdit98* e = activeEditor()) e->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            UpDown1->stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace nib
