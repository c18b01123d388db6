#pragma once
// A Prompter for tests: records every question and answers from a queue.
// A question with no scripted answer fails the test and is answered "cancel".

#include "platform/Prompter.h"

#include <deque>
#include <functional>
#include <vector>

namespace nib::test {

struct Question {
    QString kind; // "message", "input", "open", "save", "color", "font", "print", "pageSetup",
                  // "table"
    QString caption;
    QString text;         // message text, input prompt, or file dialog filter
    unsigned buttons = 0; // message boxes
    MessageKind messageKind = MessageKind::Information;
    int filterIndex = 0; // file dialogs
    QString fileName;    // file dialogs: the proposed name
    bool masked = false; // input boxes
};

struct Answer {
    Button button = ButtonOk;    // message boxes
    std::optional<QString> text; // input boxes (nullopt: cancelled)
    std::optional<FileDialogResult> file;
    std::optional<QColor> color;
    std::optional<FontChoice> font;
    std::optional<TableSize> table;           // "table" questions
    bool accepted = true;                     // print and page setup
    std::function<void(QPrinter&)> onPrinter; // print and page setup: what the user changes

    static Answer button_(Button b) {
        Answer a;
        a.button = b;
        return a;
    }
    static Answer text_(const QString& t) {
        Answer a;
        a.text = t;
        return a;
    }
    static Answer cancel() {
        Answer a;
        a.button = ButtonCancel;
        a.accepted = false;
        return a;
    }
    static Answer file_(const QString& name, int filterIndex = 1) {
        Answer a;
        a.file = FileDialogResult{name, filterIndex};
        return a;
    }
    static Answer color_(const QColor& c) {
        Answer a;
        a.color = c;
        return a;
    }
};

class ScriptedPrompter : public Prompter {
public:
    std::vector<Question> asked;
    std::deque<Answer> answers;
    int beeps = 0;

    ScriptedPrompter& then(Answer a) {
        answers.push_back(std::move(a));
        return *this;
    }
    // Messages only: the texts of the message boxes shown, in order.
    QStringList messages() const;

    Button message(MessageKind kind, const QString& caption, const QString& text,
                   unsigned buttons) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial, bool masked) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override;
    std::optional<QColor> color(const QColor& initial) override;
    std::optional<FontChoice> font(const FontChoice& initial) override;
    bool print(QPrinter& printer) override;
    bool pageSetup(QPrinter& printer) override;
    std::optional<TableSize> tableSize(const TableSize& initial) override;
    void beep() override { ++beeps; }

private:
    Answer next(const Question& q);
};

} // namespace nib::test
