#pragma once
// Protected documents: a container file holding the document's RTF as its one stream "a",
// LZH-compressed and enciphered under the key of the password.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>

namespace nib {

class TZnStreams;

// Loads path through container, whose OnAskForKey gives the key. The document's bytes, or
// nullopt when the container found the file damaged or the key wrong. The container is
// left empty and without key. A file that cannot be read raises the container's file
// error; a container without the stream "a" raises NibError(noProtectedDocumentMessage).
std::optional<QByteArray> loadProtectedDocument(TZnStreams& container, const QString& path);

// What is said of a container file that holds no document.
QString noProtectedDocumentMessage(const QString& path);

// The file bytes of a protected document. Always compressed; enciphered when key is not
// empty, whatever file the container loaded last. The container is left empty and
// without key.
QByteArray protectedDocumentBytes(TZnStreams& container, QByteArrayView rtf,
                                  const std::string& key);

// Whether the cipher can use the key of a password: an empty key is (it means "not
// enciphered"); a refused key would store the document in the clear.
bool usableKey(const std::string& key);

} // namespace nib
