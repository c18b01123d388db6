/*
 * Stands in for every user question. Each Prompter call packs its arguments into a Question, and
 * next records it in asked and pops the front of answers. The call then returns the one field of
 * that Answer that fits its kind. Answers are used in the order queued, whatever kind of question
 * comes, so a test must queue them in the order the code asks.
 */
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace nib::test {

static Question ask(const char* kind, const QString& caption = {}, const QString& text = {}) {
    Question q;
    q.kind = QString::fromLatin1(kind);
    q.caption = caption;
    q.text = text;
    return q;
}

Answer ScriptedPrompter::next(const Question& q) {
    asked.push_back(q);
    // An unscripted question fails the test but still returns cancel, so the code under test can
    // run on to its end.
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << q.kind.toStdString() << ": " << q.caption.toStdString()
                      << " / " << q.text.toStdString();
        return Answer::cancel();
    }
    Answer a = std::move(answers.front());
    answers.pop_front();
    return a;
}

// Keeps only the message questions, in the order asked, so other kinds in between do not shift the
// indexes.
QStringList ScriptedPrompter::messages() const {
    QStringList texts;
    for (const auto& q : asked)
        if (q.kind == QLatin1String("message")) texts << q.text;
    return texts;
}

Button ScriptedPrompter::message(MessageKind kind, const QString& caption, const QString& text,
                                 unsigned buttons) {
    Question q = ask("message", caption, text);
    q.buttons = buttons;
    q.messageKind = kind;
    return next(q).button;
}

std::optional<QString> ScriptedPrompter::input(const QString& caption, const QString& prompt,
                                               const QString&, bool masked) {
    // The initial text is not recorded; only the prompt and whether input is masked are.
    Question q = ask("input", caption, prompt);
    q.masked = masked;
    return next(q).text;
}

std::optional<FileDialogResult> ScriptedPrompter::openFile(const FileDialogRequest& r) {
    // The filter is stored as the question's text so a test can check which file types were
    // offered.
    Question q = ask("open", r.caption, r.filter);
    q.filterIndex = r.filterIndex;
    q.fileName = r.fileName;
    return next(q).file;
}

std::optional<FileDialogResult> ScriptedPrompter::saveFile(const FileDialogRequest& r) {
    Question q = ask("save", r.caption, r.filter);
    q.filterIndex = r.filterIndex;
    q.fileName = r.fileName;
    return next(q).file;
}

std::optional<QColor> ScriptedPrompter::color(const QColor& initial) {
    Question q = ask("color", QString(), initial.name());
    return next(q).color;
}

std::optional<FontChoice> ScriptedPrompter::font(const FontChoice& initial) {
    Question q = ask("font", QString(), initial.font.family());
    return next(q).font;
}

std::optional<TableSize> ScriptedPrompter::tableSize(const TableSize& initial) {
    Question q =
        ask("table", QString(), QStringLiteral("%1x%2").arg(initial.rows).arg(initial.columns));
    return next(q).table;
}

bool ScriptedPrompter::print(QPrinter& printer) {
    // onPrinter lets a test change the printer as a user would in the dialog; accepted then says
    // whether the dialog was confirmed.
    const Answer a = next(ask("print"));
    if (a.onPrinter) a.onPrinter(printer);
    return a.accepted;
}

bool ScriptedPrompter::pageSetup(QPrinter& printer) {
    const Answer a = next(ask("pageSetup"));
    if (a.onPrinter) a.onPrinter(printer);
    return a.accepted;
}

} // namespace nib::test
