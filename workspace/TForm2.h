#pragma once
// The detached viewer: a read-only snapshot of a document in its own window.

#include <QWidget>

class QAction;
class QMenu;

namespace nib {

class TRichEdit98;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by owner, freed when closed.
    explicit TForm2(QWidget* owner);

    TRichEdit98* rEditex = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copier1 = nullptr;
    QAction* Selectionner1 = nullptr;

    // Shows a copy of source, titled caption, caret at source's line and column.
    void showSnapshotOf(const TRichEdit98& source, const QString& caption);

    void Copier1Click();
    void Selectionner1Click();
    void PopupMenu1Popup();

private:
    void placeCaretLike(const TRichEdit98& source);
};

} // namespace nib
