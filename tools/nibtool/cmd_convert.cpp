// nibtool convert: one document form to another, chosen by the files' extensions, with
// the editor's own readers and writers for its own forms and the registered converters for
// the others; several files at once with --to.
#include "Commands.h"
#include "DocumentInput.h"
#include "Password.h"
#include "cmd_convert_batch.h"
#include "cmd_convert_converters.h"

#include "container/TZnStreams.h"
#include "formats/DocumentCodec.h"
#include "formats/DocumentFiles.h"
#include "formats/DocumentForm.h"
#include "formats/ProtectedDocument.h"
#include "richedit/DocumentBytes.h"
#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>

#include <optional>
#include <stdexcept>

namespace nibtool {
namespace {

struct Options {
    std::vector<std::string> operands;
    std::optional<std::string> passwordFile;    // the input's, and the output's by default
    std::optional<std::string> newPasswordFile; // the output's
    std::optional<std::string> to;              // batch: the outputs' extension
    std::optional<std::string> outdir;          // batch: where the outputs go
    std::optional<int> jobs;                    // batch: conversions at once
};

// The editor's own forms, read and written without a converter.
bool isOwnForm(const QString& extension) {
    return nib::infoOfExtension(extension) != nullptr;
}

std::string quoted(const QString& path) {
    return "'" + path.toStdString() + "'";
}

// What nibtool reads of a document at most.
constexpr qint64 MaxInputSize = qint64(512) * 1024 * 1024;

QString extensionOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

Options parseOptions(const Args& args) {
    Options o;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (++i == args.size()) throw std::runtime_error(a + " needs a value");
            return args[i];
        };
        if (!options) {
            o.operands.push_back(a);
        } else if (a == "--") {
            options = false;
        } else if (a == "--password-file" || a == "--new-password-file") {
            (a == "--password-file" ? o.passwordFile : o.newPasswordFile) = value();
        } else if (a == "--to") {
            o.to = value();
        } else if (a == "--outdir") {
            o.outdir = value();
        } else if (a == "--jobs") {
            const std::string& n = value();
            o.jobs = std::atoi(n.c_str());
            if (*o.jobs < 1) throw std::runtime_error("--jobs needs a positive number");
        } else if (a.starts_with("--")) {
            throw std::runtime_error("unknown option '" + a + "'");
        } else {
            o.operands.push_back(a);
        }
    }
    return o;
}

// The bytes the editor would be given for the file: through the import converter of its
// extension, else as the editor reads its own forms.
QByteArray readContent(const QString& path, const Options& o) {
    const QString extension = extensionOf(path);
    if (!isOwnForm(extension))
        if (const auto converter = importConverterFor(extension))
            return importThroughConverter(path, *converter);
    // A FIFO would block the read, a device or a huge file exhaust the memory.
    const QFileInfo file(path);
    if (file.exists() && !nib::isRegularFile(path))
        throw std::runtime_error("cannot read " + quoted(path) + ": not a regular file");
    if (file.size() > MaxInputSize)
        throw std::runtime_error("cannot read " + quoted(path) + ": larger than " +
                                 nib::byteCountText(MaxInputSize).toStdString());
    const QByteArray content = readDocumentInput(path.toStdString(), o.passwordFile);
    // Every document the editor protects holds at least its RTF header: nothing at all
    // means the file lacks its document.
    if (extension == QLatin1String(".nib") && content.isEmpty())
        throw std::runtime_error("cannot open " + quoted(path) +
                                 ": the protected file holds no document");
    // A package or a binary word-processor file is no text: without its converter it
    // cannot be read.
    if (!isOwnForm(extension) &&
        (content.startsWith("PK\x03\x04") ||
         content.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))))
        throw std::runtime_error(
            "cannot read " + quoted(path) + ": no converter imports " +
            (extension.isEmpty() ? std::string("such") : extension.toStdString()) + " files");
    return content;
}

// Through a temporary file and a rename, saying why a write failed.
void writeOutput(const QString& path, const QByteArray& bytes, bool executable) {
    QSaveFile file(path);
    // Unbuffered, so that a full disk fails the write rather than the commit unseen.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && executable)
        ok = file.setPermissions(file.permissions() | QFileDevice::ExeOwner |
                                 QFileDevice::ExeGroup | QFileDevice::ExeOther);
    ok = ok && file.write(bytes) == bytes.size();
    ok = ok && file.commit();
    if (!ok)
        throw std::runtime_error("cannot write " + quoted(path) + ": " +
                                 file.errorString().toStdString());
}

int runBatchConvert(const Options& o) {
    BatchRequest batch;
    batch.extension = QString::fromStdString(*o.to);
    if (batch.extension.startsWith(QLatin1Char('.'))) batch.extension.remove(0, 1);
    if (batch.extension.isEmpty() || o.operands.empty())
        return fail("usage: nibtool convert --to EXT [--outdir DIR] FILE...");
    for (const std::string& f : o.operands)
        batch.inputs << QString::fromStdString(f);
    if (o.outdir) {
        batch.outputFolder = QString::fromStdString(*o.outdir);
        if (!QFileInfo(batch.outputFolder).isDir())
            return fail("the output folder '" + *o.outdir + "' does not exist");
    }
    // Conversions run side by side: none may ask for a password on the terminal.
    const bool protectedInvolved =
        batch.extension.compare(QLatin1String("nib"), Qt::CaseInsensitive) == 0 ||
        std::any_of(batch.inputs.begin(), batch.inputs.end(),
                    [](const QString& f) { return extensionOf(f) == QLatin1String(".nib"); });
    if (protectedInvolved && !o.passwordFile)
        return fail("protected documents in a batch need --password-file");
    if (o.passwordFile)
        batch.passOn << QStringLiteral("--password-file")
                     << QString::fromStdString(*o.passwordFile);
    if (o.newPasswordFile)
        batch.passOn << QStringLiteral("--new-password-file")
                     << QString::fromStdString(*o.newPasswordFile);
    batch.jobs = o.jobs.value_or(0);
    return runBatch(batch);
}

// The form of the output's extension; any other extension is plain text.
nib::DocumentForm formOfOutput(const QString& path) {
    const nib::DocumentFormInfo* info = nib::infoOfExtension(extensionOf(path));
    return info ? info->form : nib::DocumentForm::PlainText;
}

int runConvert(const Args& args) {
    const Options o = parseOptions(args);
    useEditorConverterRegistry();
    if (o.to) return runBatchConvert(o);
    if (o.outdir || o.jobs) return fail("--outdir and --jobs go with --to");
    if (o.operands.size() != 2)
        return fail("usage: nibtool convert [--password-file F] [--new-password-file F] IN OUT");
    const QString out = QString::fromStdString(o.operands[1]);

    // What no converter writes is refused before anything is read: never plain text under
    // a foreign name.
    const QString outExtension = extensionOf(out);
    std::optional<QString> exporter;
    if (!outExtension.isEmpty() && !isOwnForm(outExtension)) {
        exporter = exportConverterFor(outExtension);
        if (!exporter)
            return fail("cannot write " + quoted(out) + ": no converter exports " +
                        outExtension.toStdString() + " files");
    }

    const QByteArray content = readContent(QString::fromStdString(o.operands[0]), o);
    std::optional<QTextDocument> doc;
    auto document = [&]() -> QTextDocument& {
        if (!doc) {
            doc.emplace();
            nib::readDocumentBytes(*doc, content);
        }
        return *doc;
    };
    // RTF travels unchanged between the rich forms; plain text is written as RTF.
    const nib::DocumentSource source{
        [&] { return nib::isRtf(content) ? content : nib::writeRtf(document()); },
        [&] { return nib::encodeTextFile(nib::documentPlainText(document())); }};

    if (exporter) {
        exportThroughConverter(source.rtf(), out, *exporter);
        return 0;
    }
    const nib::DocumentForm form = formOfOutput(out);
    QByteArray bytes;
    if (form == nib::DocumentForm::Nib) {
        nib::TZnStreams container;
        const std::string key =
            readPasswordKey({o.newPasswordFile ? o.newPasswordFile : o.passwordFile, true});
        if (!nib::usableKey(key))
            throw std::runtime_error("this password cannot be used as a key; choose another");
        bytes = nib::protectedDocumentBytes(container, source.rtf(), key);
    } else {
        bytes = nib::encodeDocument(form, source);
    }
    writeOutput(out, bytes, form == nib::DocumentForm::Exe);
    return 0;
}

const CommandRegistrar registrar(
    {"convert",
     "  nibtool convert [--password-file F] [--new-password-file F] IN OUT\n"
     "                                    convert a document between .txt, .rtf, .rtc, .nib, "
     ".exe\n"
     "                                    and the formats of the installed converters (.html,\n"
     "                                    .md, .odt, .doc, .docx...)\n"
     "  nibtool convert --to EXT [--outdir DIR] [--jobs N] [--password-file F] FILE...\n"
     "                                    convert several files at once, one line per file\n",
     runConvert});

} // namespace
} // namespace nibtool
