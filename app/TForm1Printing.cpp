// Print, preview and page setup commands.
#include "app/TForm1.h"

namespace nib {

void TForm1::Prvisualiser1Click() {}
void TForm1::Miseenpage1Click() {}
void TForm1::Imprimer1Click() {}
void TForm1::printButtonClick() {}

} // namespace nib
