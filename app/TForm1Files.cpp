// Opening, saving and closing documents.
#include "app/TForm1.h"

namespace nib {

void TForm1::Ouvrir1Click() {}
void TForm1::OpenByExtension(const QString&, const QString&) {}
void TForm1::lancermenu(const QString&) {}
void TForm1::Insrerfichier1Click() {}
void TForm1::filesDropped(const QStringList&) {}
void TForm1::Close1Click() {}
void TForm1::FermerTout1Click() {}
void TForm1::Enregistrer1Click() {}
void TForm1::saveButtonClick() {}
void TForm1::saveasClick() {}
void TForm1::ToutEnregistrer1Click() {}
void TForm1::Dtacher1Click() {}

bool TForm1::FormCloseQuery() { return true; }

} // namespace nib
