/*
 * Encodes and decodes the messages between editor and host: a frame is a type byte and a
 * little-endian 32-bit length before the payload, and the request and result payloads are
 * QDataStream records inside frames. takeFrame works on a receive buffer that grows as bytes
 * arrive, so a reader appends what it gets and calls it until it yields nullopt. Each decode
 * function returns nullopt for a payload that is truncated or carries an enum value out of range.
 */
#include "converters/ConverterHostProtocol.h"

#include <QDataStream>
#include <QIODevice>

namespace nib {

namespace {

// Reads the four length bytes from the most significant down, so bytes 2C 01 00 00 give 0x12C,
// which is 300.
quint32 lengthAt(const QByteArray& b, qsizetype at) {
    quint32 n = 0;
    for (int i = 3; i >= 0; --i)
        n = n << 8 | quint8(b[at + i]);
    return n;
}

bool knownType(char type) {
    return type == frame::Request || type == frame::Data || type == frame::Result;
}

} // namespace

// The length is written lowest byte first: a 300-byte payload gets the type byte, then 2C, 01, 00,
// 00.
QByteArray encodeFrame(char type, const QByteArray& payload) {
    QByteArray out;
    out.reserve(frame::HeaderSize + payload.size());
    out.append(type);
    const quint32 n = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        out.append(char(n >> (8 * i) & 0xff));
    out.append(payload);
    return out;
}

std::optional<Frame> takeFrame(QByteArray& buffer, bool& broken) {
    if (buffer.size() < frame::HeaderSize) return std::nullopt;
    const quint32 n = lengthAt(buffer, 1);
    // The header is judged before the payload has arrived, so a garbage header is reported at once
    // rather than waited on; the buffer is left untouched.
    if (!knownType(buffer[0]) || n > quint32(frame::MaxPayload)) {
        broken = true;
        return std::nullopt;
    }
    if (buffer.size() < frame::HeaderSize + qsizetype(n)) return std::nullopt;
    Frame f{buffer[0], buffer.mid(frame::HeaderSize, qsizetype(n))};
    buffer.remove(0, frame::HeaderSize + qsizetype(n));
    return f;
}

QByteArray encodeRequest(const ConversionRequest& r) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint8(r.kind) << r.libraryPath << r.fileName << r.module;
    return out;
}

std::optional<ConversionRequest> decodeRequest(const QByteArray& payload) {
    QDataStream s(payload);
    ConversionRequest r;
    quint8 kind = 0;
    s >> kind >> r.libraryPath >> r.fileName >> r.module;
    // A short payload leaves the stream in a failed state, which is caught here together with a
    // kind byte other than 'I' or 'E'.
    if (s.status() != QDataStream::Ok ||
        (kind != quint8(ConversionKind::Import) && kind != quint8(ConversionKind::Export)))
        return std::nullopt;
    r.kind = ConversionKind(kind);
    return r;
}

QByteArray encodeResult(const HostResult& r) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(r.outcome) << r.code << r.detail;
    return out;
}

std::optional<HostResult> decodeResult(const QByteArray& payload) {
    QDataStream s(payload);
    HostResult r;
    qint32 outcome = 0;
    s >> outcome >> r.code >> r.detail;
    // outcome must lie between Done (0) and ConverterFailed (6), the last enumerator.
    if (s.status() != QDataStream::Ok || outcome < 0 ||
        outcome > qint32(HostOutcome::ConverterFailed))
        return std::nullopt;
    r.outcome = HostOutcome(outcome);
    return r;
}

} // namespace nib
