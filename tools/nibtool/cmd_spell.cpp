// nibtool spell: the misspelt words of a document, one per line in order, found by the
// editor's own word splitting and checker.
#include "Commands.h"
#include "DocumentInput.h"

#include "editing/spelling/SpellChecker.h"
#include "editing/spelling/WordSplit.h"

#include <QTextBlock>
#include <QTextDocument>

#include <iostream>
#include <stdexcept>

namespace nibtool {
namespace {

int runSpell(const Args& args) {
    // --lang is taken out before the shared parser sees the rest. French of France is used when it
    // is not given, and a --lang at the very end throws.
    std::string lang = "fr_FR";
    Args rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--lang") {
            if (++i == args.size()) throw std::runtime_error("--lang needs a language");
            lang = args[i];
        } else {
            rest.push_back(args[i]);
        }
    }
    const DocumentArgs a = parseDocumentArgs(rest);
    if (a.operands.size() != 1)
        return fail("usage: nibtool spell [--lang L] [--password-file F] FILE");
    QTextDocument doc;
    loadDocumentInput(doc, a.operands[0], a.passwordFile);

    nib::SpellChecker checker;
    // resolve gives the installed dictionary for the request, or an empty string when there is
    // none.
    const QString language = checker.resolve(QString::fromStdString(lang));
    if (language.isEmpty()) return fail("no dictionary installed for '" + lang + "'");
    std::string out;
    // Words are split per block, so none spans two paragraphs; a misspelt word is listed each time
    // it occurs.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const nib::WordSpan& w : nib::splitWords(text)) {
            const QStringView word = QStringView(text).mid(w.start, w.length);
            if (!checker.isCorrect(language, word)) {
                out += word.toString().toStdString();
                out += '\n';
            }
        }
    }
    // All words are collected first and written at once; a failed flush makes the exit status 1.
    std::cout << out;
    return std::cout.flush() ? 0 : 1;
}

const CommandRegistrar registrar({"spell",
                                  "  nibtool spell [--lang L] [--password-file F] FILE\n"
                                  "                                   print the misspelt words "
                                  "of a document, one per line\n",
                                  runSpell});

} // namespace
} // namespace nibtool
