// The application shell: settings file, preferences, tray, mail, help.
#include "app/TForm1.h"

namespace nib {

void TForm1::FormClose() {}
void TForm1::RestoreWindowPlacement() {}
void TForm1::ApplySettings() {}
void TForm1::Prfrences1Click() {}
void TForm1::Envoyer1Click() {}
void TForm1::Aide1Click() {}
void TForm1::Infos1Click() {}
void TForm1::CoolTrayIcon1DblClick() {}
void TForm1::ReceiveHandOff(const QString&) {}

bool TForm1::openBlankPageAtStart() const { return true; }

} // namespace nib
