#pragma once
// The program's help: the French HTML help document shown in a browser window of its
// own, opened at a topic.

#include <QWidget>

class QTextBrowser;

namespace nib {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kEntryTopic;   // "idh_110"
    static const QString kHelpDocument; // the document shipped inside the program

    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows the document and scrolls to the topic's anchor.
    void showTopic(const QString& topic);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace nib
