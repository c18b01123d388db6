#pragma once
// The colour table of the header.

#include "richedit/rtf/RtfKeywords.h"
#include "richedit/rtf/RtfTokenizer.h"

#include <QColor>

#include <string_view>
#include <vector>

namespace nib::rtf {

class ColorTable {
public:
    void open();
    void word(const Keyword& k, const Token& t);
    void text(std::string_view bytes);

    // The colour of an entry; invalid for the automatic colour and unknown entries.
    QColor color(int index) const;

private:
    std::vector<QColor> colors_;
    int parts_[3] = {0, 0, 0}; // red, green, blue of the entry being read
    bool given_ = false;
};

} // namespace nib::rtf
