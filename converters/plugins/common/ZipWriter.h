#pragma once
// Writing a zip archive in memory, as office packages are: deflated members with their
// CRC-32, no zip64 (members and archive stay below 4 GB).

#include <QByteArray>
#include <QString>

namespace nib::convkit {

class ZipWriter {
public:
    // Deflated unless stored is asked (a package's "mimetype" must come first, stored).
    void add(const QString& name, const QByteArray& data, bool stored = false);
    // The archive, with its central directory.
    QByteArray finish();

private:
    QByteArray out_;
    QByteArray directory_;
    quint16 count_ = 0;
};

} // namespace nib::convkit
