/*
 * Shows the bundled HTML help in a top-level window of its own. showTopic reloads the document at
 * the topic's anchor and brings the window forward. browser_ is created once in the constructor
 * and reused for every topic.
 */
#include "dialogs/HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace nib {

const QString HelpWindow::kEntryTopic = QStringLiteral("idh_110");
const QString HelpWindow::kHelpDocument = QStringLiteral("qrc:/help/nib.html");

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Aide de Nib"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true); // web and mail links go to the desktop
    layout->addWidget(browser_);
    resize(640, 560);
}

void HelpWindow::showTopic(const QString& topic) {
    QUrl url(kHelpDocument);
    // The topic becomes the URL fragment, so the browser scrolls to the anchor of that name.
    url.setFragment(topic);
    browser_->setSource(url);
    show();
    raise();
    activateWindow();
}

} // namespace nib
