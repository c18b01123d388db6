#pragma once
// What the editor and the converter host (the small program that loads a converter library
// in a process of its own) say to each other over the host's standard input and output.
//
// Every message is a frame: one type byte, a 32-bit little-endian length, the payload.
//   editor -> host: 'Q' the request; for an export, then the RTF as 'D' frames of at most
//                   4096 bytes, ended by an empty 'D' frame.
//   host -> editor: for an import, the RTF as 'D' frames, one per call of the output
//                   callback; at the end one 'R' frame, the outcome.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace nib {

enum class ConversionKind : quint8 { Import = 'I', Export = 'E' };

struct ConversionRequest {
    ConversionKind kind = ConversionKind::Import;
    QString libraryPath;
    QString fileName;
    QByteArray module; // the editor's path in upper case, as InitConverter32 takes it
};

// How far the host got.
enum class HostOutcome : qint32 {
    Done = 0,
    NotLoaded,       // detail: why the library did not load
    NoInit,          // InitConverter32 absent
    InitRefused,     // InitConverter32 returned 0
    WrongFormat,     // IsFormatCorrect32 absent or said no
    NoEntryPoint,    // ForeignToRtf32 / RtfToForeign32 absent
    ConverterFailed, // the conversion returned code
};

struct HostResult {
    HostOutcome outcome = HostOutcome::Done;
    qint32 code = 0;
    QString detail;
};

namespace frame {
inline constexpr char Request = 'Q';
inline constexpr char Data = 'D';
inline constexpr char Result = 'R';
inline constexpr qsizetype HeaderSize = 5;
// Paths and chunks are far smaller; a larger claim is a broken host.
inline constexpr qsizetype MaxPayload = 65536;
} // namespace frame

QByteArray encodeFrame(char type, const QByteArray& payload);

// Takes the first whole frame off the front of buffer; nullopt while it is incomplete.
// A frame of an unknown type or too long sets broken.
struct Frame {
    char type = 0;
    QByteArray payload;
};
std::optional<Frame> takeFrame(QByteArray& buffer, bool& broken);

QByteArray encodeRequest(const ConversionRequest& request);
std::optional<ConversionRequest> decodeRequest(const QByteArray& payload);
QByteArray encodeResult(const HostResult& result);
std::optional<HostResult> decodeResult(const QByteArray& payload);

} // namespace nib
