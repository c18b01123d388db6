// Import and export through the text converters.
#include "app/TForm1.h"

namespace nib {

void TForm1::Importer1Click() {}
void TForm1::Exporter1Click() {}

} // namespace nib
