#include "converters/ConverterGlue.h"

#include "converters/ConversionMessages.h"
#include "converters/GlobalMemory.h"
#include "converters/ImportStream.h"
#include "platform/Prompter.h"
#include "richedit/TRichEdit98.h"

#include <QApplication>
#include <QFile>
#include <QLibrary>

#include <algorithm>
#include <cstring>
#include <memory>

namespace nib {

namespace {

struct LoadedConverter {
    std::unique_ptr<QLibrary> library;
    PFN_InitConverter32 init = nullptr;
    PFN_IsFormatCorrect32 isFormatCorrect = nullptr;
    PFN_ForeignToRtf32 foreignToRtf = nullptr;
    PFN_RtfToForeign32 rtfToForeign = nullptr;

    void clearEntryPoints() { *this = LoadedConverter{std::move(library)}; }
};

LoadedConverter& loaded() {
    static LoadedConverter converter;
    return converter;
}

// The state the callbacks reach: only one conversion runs at a time.
struct Conversion {
    HGLOBAL buffer = nullptr;
    ImportStream* stream = nullptr; // import
    QByteArray rtf;                 // export
    qsizetype readPosition = 0;
};

Conversion& conversion() {
    static Conversion c;
    return c;
}

// Sets the callbacks' state for one conversion and clears it after, whatever happens.
class ConversionScope {
public:
    ConversionScope(HGLOBAL buffer, ImportStream* stream, QByteArray rtf = {}) {
        conversion() = Conversion{buffer, stream, std::move(rtf), 0};
    }
    ~ConversionScope() { conversion() = Conversion{}; }
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;
};

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void tell(const QString& text) {
    prompter().message(MessageKind::Information, QApplication::applicationDisplayName(), text,
                       ButtonOk);
}

void* windowHandle(QWidget* window) {
    return window ? reinterpret_cast<void*>(window->window()->winId()) : nullptr;
}

bool initialise(QWidget* window) {
    const LoadedConverter& c = loaded();
    QByteArray module = QCoreApplication::applicationFilePath().toUpper().toLocal8Bit();
    return c.init && c.init(windowHandle(window), module.data()) != 0;
}

HGLOBAL fileNameToGlobal(const QString& fileName) {
    return StringToGlobal(QFile::encodeName(fileName));
}

} // namespace

QLibrary* LoadConverter(const QString& converterName, ConverterDirection direction,
                        QString* failure) {
    LoadedConverter& c = loaded();
    const QString path = ConverterPathOfName(converterName, direction);
    if (path.isEmpty()) {
        c.clearEntryPoints();
        if (failure) *failure = converterNotFoundText(converterName);
        return nullptr;
    }
    UnloadConverter();
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        if (failure) *failure = converterNotLoadedText(path, library->errorString());
        return nullptr;
    }
    static const bool unloadAtExit = [] {
        qAddPostRoutine(UnloadConverter);
        return true;
    }();
    (void)unloadAtExit;
    c.library = std::move(library);
    c.init = reinterpret_cast<PFN_InitConverter32>(c.library->resolve("InitConverter32"));
    c.isFormatCorrect =
        reinterpret_cast<PFN_IsFormatCorrect32>(c.library->resolve("IsFormatCorrect32"));
    c.foreignToRtf = reinterpret_cast<PFN_ForeignToRtf32>(c.library->resolve("ForeignToRtf32"));
    c.rtfToForeign = reinterpret_cast<PFN_RtfToForeign32>(c.library->resolve("RtfToForeign32"));
    return c.library.get();
}

void UnloadConverter() {
    LoadedConverter& c = loaded();
    if (c.library) c.library->unload();
    c = LoadedConverter{};
}

bool CheckConverterFormat(const QString& fileName, QWidget* window) {
    if (!initialise(window)) {
        tell(InitFailedText);
        return false;
    }
    const GlobalBlock file(fileNameToGlobal(fileName));
    const GlobalBlock className(StringToGlobal({}));
    const LoadedConverter& c = loaded();
    return c.isFormatCorrect && c.isFormatCorrect(file.get(), className.get()) != 0;
}

bool ImportWithConverter(const QString& fileName, const QString& converterName,
                         TRichEdit98& editor) {
    QString failure;
    if (!LoadConverter(converterName, ConverterDirection::Import, &failure)) {
        tell(failure);
        return false;
    }
    if (!CheckConverterFormat(fileName, &editor)) {
        tell(WrongFormatText);
        return false;
    }
    const GlobalBlock subset(StringToGlobal({}));
    const GlobalBlock className(StringToGlobal({}));
    const GlobalBlock file(fileNameToGlobal(fileName));
    const GlobalBlock buffer(GlobalAlloc(TransferSize + 1));
    const WaitCursor wait;
    try {
        ImportStream stream;
        const ConversionScope scope(buffer.get(), &stream);
        const PFN_ForeignToRtf32 foreignToRtf = loaded().foreignToRtf;
        const FCE result = foreignToRtf ? foreignToRtf(file.get(), nullptr, buffer.get(),
                                                       className.get(), subset.get(), ImportRtfOut)
                                        : fceOpenConvErr;
        if (result != fceNoErr) {
            if (result != fceUserCancel)
                tell(importFailedText(fileName, converterErrorReason(result)));
            return false;
        }
        editor.clearAll();
        editor.streamIn(stream.received(), StreamFormat::Rtf);
        return true;
    } catch (const std::exception& e) {
        tell(importFailedText(fileName, QString::fromUtf8(e.what())));
        return false;
    }
}

bool ExportWithConverter(const QString& fileName, const QString& converterName,
                         TRichEdit98& editor) {
    QString failure;
    if (!LoadConverter(converterName, ConverterDirection::Export, &failure)) {
        tell(failure);
        return false;
    }
    if (!initialise(&editor)) {
        tell(InitFailedText);
        return false;
    }
    const GlobalBlock className(StringToGlobal({}));
    const GlobalBlock file(fileNameToGlobal(fileName));
    const GlobalBlock buffer(GlobalAlloc(TransferSize + 1));
    const WaitCursor wait;
    const PFN_RtfToForeign32 rtfToForeign = loaded().rtfToForeign;
    if (!rtfToForeign) {
        tell(CannotExportText);
        return false;
    }
    // The whole document streams out whatever the selection, which stays as it is.
    const ConversionScope scope(buffer.get(), nullptr, GetEditorRtf(editor));
    const FCE result =
        rtfToForeign(file.get(), nullptr, buffer.get(), className.get(), ExportRtfIn);
    if (result != fceNoErr && result != fceUserCancel)
        tell(exportFailedText(fileName, converterErrorReason(result)));
    return result == fceNoErr;
}

int32_t ImportRtfOut(int32_t count, int32_t) {
    Conversion& c = conversion();
    auto* bytes = static_cast<const char*>(GlobalLock(c.buffer));
    // A count beyond the buffer would read past it: take only what the buffer holds.
    if (bytes && c.stream && count > 0)
        c.stream->write(bytes, std::min<qsizetype>(count, qsizetype(GlobalSize(c.buffer))));
    GlobalUnlock(c.buffer);
    return 0;
}

int32_t ExportRtfIn(int32_t, int32_t) {
    Conversion& c = conversion();
    auto* bytes = static_cast<char*>(GlobalLock(c.buffer));
    if (!bytes) return fceNoMemory;
    qsizetype n = 0;
    if (c.readPosition < c.rtf.size()) {
        n = std::min<qsizetype>(
            {c.rtf.size() - c.readPosition, TransferSize, qsizetype(GlobalSize(c.buffer))});
        std::memcpy(bytes, c.rtf.constData() + c.readPosition, size_t(n));
        c.readPosition += n;
    }
    GlobalUnlock(c.buffer);
    return int32_t(n);
}

QByteArray GetEditorRtf(const TRichEdit98& editor) {
    return editor.streamOut(StreamFormat::Rtf);
}

} // namespace nib
