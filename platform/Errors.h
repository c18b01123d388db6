#pragma once
// Errors that reach the application's error box carry the exact text to show.

#include <QString>

#include <stdexcept>

namespace nib {

class NibError : public std::runtime_error {
public:
    explicit NibError(const QString& message)
        : std::runtime_error(message.toStdString()), text_(message) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace nib
