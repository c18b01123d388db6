// Program entry: create the main window and run the event loop.
#include "app/TForm1.h"
#include "platform/Prompter.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nib"));
    QApplication::setOrganizationName(QStringLiteral("nib"));
    nib::installPrompter(nib::makeQtPrompter());

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    nib::TForm1 form(arguments);
    form.show();
    app.exec();
    return 0;
}
