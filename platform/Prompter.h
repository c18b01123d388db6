#pragma once
// Every modal question the program asks the user goes through one Prompter.
// The application installs the Qt one; tests install a scripted one.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace nib {

enum class MessageKind { Information, Warning, Error, Question, Confirmation };

// Buttons a message box may offer; the answer is one of them.
enum Button : unsigned {
    ButtonOk = 1,
    ButtonCancel = 2,
    ButtonYes = 4,
    ButtonNo = 8,
};

struct FileDialogRequest {
    QString caption;
    QString filter;      // Windows-style "Name|*.a;*.b|Other|*.c"
    int filterIndex = 1; // 1-based, as the filters are counted
    QString directory;
    QString fileName; // proposed name (save) or empty
    QString defaultSuffix;
};

struct FileDialogResult {
    QString fileName;
    // The filter the user left selected, 1-based; 0 when the dialog's answer matched none
    // of the filters asked for (the caller then goes by the name alone).
    int filterIndex = 1;
};

// The size of a new table, and the largest one offered (as many columns as other word
// processors read).
inline constexpr int kMaxTableRows = 999;
inline constexpr int kMaxTableColumns = 63;
struct TableSize {
    int rows = 3;
    int columns = 3;
};

struct FontChoice {
    QFont font;
    QColor color;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box; returns the button pressed (ButtonCancel when closed otherwise).
    virtual Button message(MessageKind kind, const QString& caption, const QString& text,
                           unsigned buttons) = 0;
    // One line of text; masked for passwords. nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& initial, bool masked) = 0;
    virtual std::optional<FileDialogResult> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QColor> color(const QColor& initial) = 0;
    virtual std::optional<FontChoice> font(const FontChoice& initial) = 0;
    // The print dialog and the page setup dialog act on the printer they are given.
    virtual bool print(QPrinter& printer) = 0;
    virtual bool pageSetup(QPrinter& printer) = 0;
    // "Insérer un tableau": rows and columns; nullopt when cancelled.
    virtual std::optional<TableSize> tableSize(const TableSize& initial) = 0;
    virtual void beep() = 0;

    // The error box every handler's uncaught error ends in.
    void error(const QString& text);
    // Whether a file chosen in a save dialog may be replaced: true when none is there or
    // the user agrees. The save dialogs never ask themselves: the name they return may
    // still change its extension.
    bool confirmReplace(const QString& path);
};

// The one Prompter of the process. The application installs one at start;
// install() returns the previous one so tests can put it back.
Prompter& prompter();
std::unique_ptr<Prompter> installPrompter(std::unique_ptr<Prompter> p);

// The real prompter: Qt dialogs with the program's French texts.
std::unique_ptr<Prompter> makeQtPrompter(QWidget* parentFinder = nullptr);

// Splits a Windows-style filter "Name|*.a;*.b|..." into Qt's "Name (*.a *.b);;...".
QString qtFilterFromWindows(const QString& windowsFilter);
// The 1-based index in filters of the filter a file dialog reports as selected, 0 when
// none. File dialogs tidy the filters' white space and may leave out the patterns they
// hide, so texts compare without either.
int filterIndexOf(const QStringList& filters, const QString& selected);

} // namespace nib
