// nibtool nib: list, extract and create container files (.nib documents and the like).
#include "Commands.h"
#include "FileIo.h"
#include "Password.h"

#include "container/ContainerErrors.h"
#include "container/StreamNames.h"
#include "container/TZnStreams.h"
#include "container/Windows1252.h"

#include <iostream>
#include <optional>
#include <stdexcept>

namespace nibtool {
namespace {

// Compression and encryption are on unless turned off by --no-compress or --no-encrypt.
struct Options {
    std::vector<std::string> operands;
    std::optional<std::string> passwordFile;
    bool compress = true;
    bool encrypt = true;
};

// Options may stand anywhere among the operands, which keep their order. --password-file takes the
// next argument, and any other word starting with "--" is rejected by throwing.
Options parseOptions(const Args& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--password-file") {
            if (++i == args.size()) throw std::runtime_error("--password-file needs a file name");
            o.passwordFile = args[i];
        } else if (a == "--no-compress") {
            o.compress = false;
        } else if (a == "--no-encrypt") {
            o.encrypt = false;
        } else if (a.starts_with("--")) {
            throw std::runtime_error("unknown option '" + a + "'");
        } else {
            o.operands.push_back(a);
        }
    }
    return o;
}

// Stream names are stored in Windows-1252.
std::string storedName(const std::string& utf8) {
    auto name = nib::Utf8ToWindows1252(utf8);
    // A name with no Windows-1252 form comes back empty-handed and is refused, as is an empty
    // name.
    if (!name || name->empty())
        throw std::runtime_error("'" + utf8 +
                                 "' is not a usable stream name (empty, or characters outside "
                                 "Windows-1252)");
    // Names longer than 65535 bytes after conversion are refused.
    if (name->size() > 0xFFFF) throw std::runtime_error("stream name longer than 65535 bytes");
    return *name;
}

// Loads the container, asking for the password only when the file is enciphered.
void load(nib::TZnStreams& container, const std::string& path, const Options& o) {
    // asked records whether the container requested a key; corrupt records whether it reported
    // damage or a read error was thrown while loading.
    bool asked = false;
    bool corrupt = false;
    container.OnAskForKey = [&](nib::TZnStreams&) {
        asked = true;
        return readPasswordKey({o.passwordFile, false});
    };
    container.OnCorrupt = [&](nib::TZnStreams&) { corrupt = true; };
    try {
        container.LoadFromBytes(readFile(path));
    } catch (const nib::EReadError&) {
        corrupt = true;
    }
    // Damage after a key was asked cannot be told apart from a wrong key, so both are named;
    // without a key, it is reported as plain damage.
    if (corrupt && asked)
        throw std::runtime_error("wrong password for '" + path + "' (or the file is damaged)");
    if (corrupt) throw std::runtime_error("'" + path + "' is damaged or is not a container file");
}

int list(const Options& o) {
    if (o.operands.size() != 1)
        return fail("usage: nibtool nib list FILE [--password-file PWFILE]");
    nib::TZnStreams container;
    load(container, o.operands[0], o);
    for (const auto& entry : container.Entries())
        std::cout << nib::Windows1252ToUtf8(entry.name) << '\t' << entry.size << '\n';
    return 0;
}

int extract(const Options& o) {
    if (o.operands.size() != 3)
        return fail("usage: nibtool nib extract FILE NAME OUT [--password-file PWFILE]");
    const std::string& path = o.operands[0];
    nib::TZnStreams container;
    load(container, path, o);
    const auto name = nib::Utf8ToWindows1252(o.operands[1]);
    // A name with no Windows-1252 form gets the same message as a name that is absent.
    const auto data = name ? container.StreamData(*name) : std::nullopt;
    if (!data) return fail("no stream named '" + o.operands[1] + "' in '" + path + "'");
    writeFile(o.operands[2], *data);
    return 0;
}

int create(const Options& o) {
    // The first operand is the output; every later operand is a NAME=FILE pair.
    if (o.operands.empty())
        return fail("usage: nibtool nib create OUT NAME=FILE... [--no-compress] [--no-encrypt] "
                    "[--password-file PWFILE]");
    nib::TZnStreams container;
    for (std::size_t i = 1; i < o.operands.size(); ++i) {
        const std::string& pair = o.operands[i];
        // Splits at the first '=', so "body=a=b.txt" names stream "body" from file "a=b.txt".
        const auto eq = pair.find('=');
        if (eq == std::string::npos) return fail("'" + pair + "' is not NAME=FILE");
        const std::string name = storedName(pair.substr(0, eq));
        // Each name is checked with CompareNames against those already added, before its file is
        // read.
        for (const auto& entry : container.Entries())
            if (nib::CompareNames(entry.name, name) == 0)
                return fail("stream name '" + pair.substr(0, eq) +
                            "' given twice (names ignore case)");
        container.AddStream(name, nib::MemoryStream(readFile(pair.substr(eq + 1))));
    }
    container.Compressed = o.compress;
    container.Encrypted = o.encrypt;
    // The password is asked for only when the container is to be enciphered.
    if (o.encrypt) container.Key = readPasswordKey({o.passwordFile, true});
    try {
        // Made straight into the output file: without compression the streams are
        // enciphered through a small buffer.
        writeFileFrom(o.operands[0], [&](const nib::ByteSink& sink) { container.SaveTo(sink); });
    } catch (const nib::ECipherError&) {
        return fail("the cipher cannot use this password (one of its rare weak keys); "
                    "choose another one");
    }
    return 0;
}

int runNib(const Args& args) {
    if (args.empty()) return fail("usage: nibtool nib list|extract|create ...");
    // Options are parsed before the subcommand is checked, so a bad option throws even under an
    // unknown subcommand.
    const Options o = parseOptions(Args(args.begin() + 1, args.end()));
    if (args[0] == "list") return list(o);
    if (args[0] == "extract") return extract(o);
    if (args[0] == "create") return create(o);
    return fail("unknown nib command '" + args[0] + "' (list, extract, create)");
}

const CommandRegistrar registrar(
    {"nib",
     "  nibtool nib list FILE [--password-file PWFILE]\n"
     "                                   list the streams of a container file\n"
     "  nibtool nib extract FILE NAME OUT [--password-file PWFILE]\n"
     "                                   copy one stream out\n"
     "  nibtool nib create OUT NAME=FILE... [--no-compress] [--no-encrypt]\n"
     "                     [--password-file PWFILE]\n"
     "                                   make a container (enciphered unless --no-encrypt)\n"
     "  Passwords are read from the terminal without echo, or from PWFILE (UTF-8, one\n"
     "  trailing line end dropped), never from the command line.\n",
     runNib, false});

} // namespace
} // namespace nibtool
