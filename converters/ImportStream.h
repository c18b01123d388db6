#pragma once
// Where an import's RTF collects: pre-sized to 512 KB, grown by a quarter whenever a
// chunk would reach the end, so that large documents do not reallocate at every chunk.

#include <QByteArray>

namespace nib {

class ImportStream {
public:
    static constexpr qsizetype InitialSize = 0x80000;

    ImportStream() : data_(InitialSize, '\0') {}

    void write(const char* bytes, qsizetype count) {
        if (count <= 0) return;
        while (pos_ + count >= data_.size())
            data_.resize(data_.size() + data_.size() / 4);
        std::copy(bytes, bytes + count, data_.data() + pos_);
        pos_ += count;
    }
    qsizetype size() const { return data_.size(); }
    qsizetype position() const { return pos_; }
    // The bytes received: the stream cut at its position.
    QByteArray received() const { return data_.left(pos_); }

private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

} // namespace nib
