// The auxiliary windows of the main menu: the mail message, the help and the about box.
#include "app/TForm1.h"

#include "dialogs/HelpWindow.h"
#include "dialogs/MailLink.h"
#include "dialogs/TAboutBox.h"
#include "dialogs/Tmailer.h"
#include "richedit/TRichEdit98.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

namespace nib {

void TForm1::Envoyer1Click() {
    TRichEdit98* editor = activeEditor();
    if (!editor) return;
    const QString body = mailBody(mailLines(*editor));
    Tmailer mailer(this);
    if (mailer.exec() != QDialog::Accepted) return;
    const QString link =
        mailLink(mailer.Edit1->text(), mailer.Edit3->text(), mailer.Edit2->text(), body);
    // Handed to the desktop, never to a shell command line; what it reports is ignored.
    QDesktopServices::openUrl(QUrl::fromEncoded(link.toLatin1()));
}

void TForm1::Aide1Click() {
    auto* help = findChild<HelpWindow*>();
    if (!help) help = new HelpWindow(this);
    help->showTopic(HelpWindow::kEntryTopic);
}

void TForm1::Infos1Click() {
    TAboutBox about(this);
    about.exec();
}

} // namespace nib
