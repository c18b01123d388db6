/*
 * Generates RTF of at least a requested size for benchmarks. A fixed header declares the font,
 * colour and list tables. Numbered blocks follow, and each block's index picks its kind: plain
 * paragraph, heading, list, table, link or picture. The PNG hex is made once and reused for every
 * picture block.
 */
#include "bench/richedit/MixedRtf.h"

#include <QBuffer>
#include <QImage>

namespace nib::bench {

namespace {

QByteArray header() {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036"
           "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
           "{\\f2\\fmodern\\fcharset0 Courier New;}{\\f3\\fswiss\\fcharset204 Arial Cyr;}}\n"
           "{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green112\\blue192;"
           "\\red255\\green255\\blue0;\\red0\\green128\\blue0;}\n"
           "{\\*\\listtable{\\list\\listtemplateid1"
           "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
           "\\fi-360\\li720}"
           "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}"
           "\\fi-360\\li1440}\\listid1}}\n"
           "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
           "{\\info{\\title Document de mesure}}\n"
           "\\viewkind4\\uc1\n";
}

// A 24 by 16 gradient is saved as PNG and returned as hex, the form that a \pict group carries.
QByteArray pictureHex() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 per inch, whatever the screen
    image.setDotsPerMeterY(3780);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 15, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

void paragraph(QByteArray& rtf, int i) {
    const QByteArray n = QByteArray::number(i);
    // The font cycles from f0 to f2 with i % 3 and the size from fs20 to fs26 in steps of 2 with i
    // % 4. Each paragraph also mixes in text in f3 and Unicode escapes.
    rtf += "\\pard\\sa120\\f" + QByteArray::number(i % 3) + "\\fs" +
           QByteArray::number(20 + (i % 4) * 2) + " Paragraphe " + n +
           " : {\\b texte gras}, {\\i italique}, {\\ul soulign\\'e9}, {\\cf1 rouge} et "
           "{\\highlight3 surlign\\'e9}. Caf\\'e9 cr\\'e8me \\'e0 l'\\'e9t\\'e9, "
           "\\ldblquote guillemets\\rdblquote\\~; {\\f3 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2} "
           "\\u954?\\u945?\\u955?\\u951?\\u956?\\u941?\\u961?\\u945? \\u26085?\\u26412? "
           "{\\super 2}{\\sub i}{\\strike barr\\'e9}\\tab colonne\\line "
           "et une phrase assez longue pour que la ligne se replie dans la page.\\par\n";
}

void heading(QByteArray& rtf, int i) {
    rtf += "\\pard\\qc\\sb240\\sa120\\f0\\fs32\\b Chapitre " + QByteArray::number(i) +
           "\\b0\\fs24\\par\n";
}

void list(QByteArray& rtf, int i) {
    for (int k = 0; k < 4; ++k) {
        // Four items, of which the third (k == 2) sits one level deeper and is numbered "1." while
        // the others carry the \'95 marker.
        const bool inner = k == 2;
        rtf += QByteArray("\\pard\\ls1\\ilvl") + (inner ? "1" : "0") +
               (inner ? "\\fi-360\\li1440" : "\\fi-360\\li720") + "{\\listtext\\f0 " +
               (inner ? "1." : "\\'95") + "\\tab}\\f1\\fs24 \\'c9l\\'e9ment " +
               QByteArray::number(i) + "." + QByteArray::number(k) + " de la liste\\par\n";
    }
}

void table(QByteArray& rtf, int i) {
    for (int r = 0; r < 3; ++r) {
        // Three rows of three cells, with right edges at 3000, 6000 and 9000 twips. Row 0 holds
        // bold titles.
        rtf += "\\trowd\\trgaph108\\trleft0\\cellx3000\\cellx6000\\cellx9000\n";
        for (int c = 0; c < 3; ++c)
            rtf += "\\pard\\intbl\\f0\\fs20 " + QByteArray(r == 0 ? "{\\b Titre}" : "cellule") +
                   " " + QByteArray::number(i) + "/" + QByteArray::number(r) + "/" +
                   QByteArray::number(c) + "\\cell\n";
        rtf += "\\row\n";
    }
    // \pard clears \intbl, so the block after the table starts outside it.
    rtf += "\\pard\\par\n";
}

void link(QByteArray& rtf, int i) {
    rtf += "\\pard\\f0\\fs24 Voir {\\field{\\*\\fldinst{HYPERLINK \"https://exemple.fr/page" +
           QByteArray::number(i) + "\"}}{\\fldrslt{\\ul\\cf2 la page " + QByteArray::number(i) +
           "}}} pour la suite.\\par\n";
}

void picture(QByteArray& rtf, const QByteArray& hex) {
    // \picw and \pich match the 24 by 16 image. \picwgoal and \pichgoal set the shown size at 720
    // by 480 twips.
    rtf +=
        "\\pard\\qc{\\pict\\pngblip\\picw24\\pich16\\picwgoal720\\pichgoal480\n" + hex + "}\\par\n";
}

} // namespace

QByteArray mixedRtf(qsizetype minBytes) {
    const QByteArray hex = pictureHex();
    QByteArray rtf = header();
    // Room for minBytes plus slack, because the last block runs past minBytes before the loop
    // stops.
    rtf.reserve(minBytes + 4096);
    for (int i = 0; rtf.size() < minBytes; ++i) {
        // Tested from the largest divisor down, and the first match wins. i = 0 gives a picture,
        // 26 a table, 34 a link, and 77 a list, because 11 is tested before 7.
        if (i % 97 == 0)
            picture(rtf, hex);
        else if (i % 17 == 0)
            link(rtf, i);
        else if (i % 13 == 0)
            table(rtf, i);
        else if (i % 11 == 0)
            list(rtf, i);
        else if (i % 7 == 0)
            heading(rtf, i);
        else
            paragraph(rtf, i);
    }
    // Closes the group opened at the start of the header.
    rtf += "}\n";
    return rtf;
}

} // namespace nib::bench
