// Editing commands: formatting, transformations, find, edit and context menus.
#include "app/TForm1.h"

namespace nib {

void TForm1::boldbuttonClick() {}
void TForm1::italicbuttonClick() {}
void TForm1::underlinebuttonClick() {}
void TForm1::barreButtonClick() {}
void TForm1::expoButtonClick() {}
void TForm1::indiceButtonClick() {}
void TForm1::Exposant1Click() {}
void TForm1::Indice1Click() {}
void TForm1::ToolButton6Click() {}
void TForm1::Surligner2Click() {}
void TForm1::fontnameChange() {}
void TForm1::FontSizeChange() {}
void TForm1::Police1Click() {}
void TForm1::Format1Click() {}
void TForm1::alignClick() {}
void TForm1::Gauche1Click() {}
void TForm1::Droite1Click() {}
void TForm1::Centr1Click() {}
void TForm1::Puces1Click() {}
void TForm1::gaucheButtonClick() {}
void TForm1::centrerButtonClick() {}
void TForm1::droitButtonClick() {}
void TForm1::numberbuttonClick() {}
void TForm1::rruler1TabChange() {}
void TForm1::Majuscule2Click() {}
void TForm1::Minuscule2Click() {}
void TForm1::Capitalise2Click() {}
void TForm1::DateHeure2Click() {}
void TForm1::Mots1Click() {}
void TForm1::Chercher1Click() {}
void TForm1::Chercher2Click() {}
void TForm1::Suivant1Click() {}
void TForm1::Remplacer1Click() {}
void TForm1::Edition1Click() {}
void TForm1::dfaire1Click() {}
void TForm1::Refaire1Click() {}
void TForm1::Couper1Click() {}
void TForm1::Copier1Click() {}
void TForm1::Coller1Click() {}
void TForm1::Supprimer1Click() {}
void TForm1::ToutSlectionner1Click() {}
void TForm1::wwrapClick() {}
void TForm1::PopupMenu1Popup() {}
void TForm1::Insrerobjet1Click() {}
void TForm1::Liens1Click() {}
void TForm1::AutoURL1Click() {}
void TForm1::Barredtat1Click() {}
void TForm1::tbarsClick() {}
void TForm1::OmultiClick() {}
void TForm1::Haut1Click() {}
void TForm1::Bas1Click() {}
void TForm1::Caractres1Click() {}

} // namespace nib
