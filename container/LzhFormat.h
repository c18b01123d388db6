#pragma once
// Fixed parameters of the LZH bit stream (8 KB window, matches of 3..256 bytes, Huffman codes
// rebuilt for every block). Shared by the encoder and the decoder only.

namespace nib::lzh {

inline constexpr int DICBIT = 13;
inline constexpr int DICSIZ = 1 << DICBIT;
inline constexpr int MAXMATCH = 256;
inline constexpr int THRESHOLD = 3;
inline constexpr int NC = 255 + MAXMATCH + 2 - THRESHOLD; // 510
inline constexpr int NP = DICBIT + 1;                     // 14
inline constexpr int NT = 16 + 3;                         // 19
inline constexpr int NPT = NT;
inline constexpr int CBIT = 9;
inline constexpr int PBIT = 4;
inline constexpr int TBIT = 5;
inline constexpr int kMaxCodeLength = 16;
inline constexpr int kTreeSize = 2 * NC - 1;
inline constexpr int kIoBufferSize = 8192;

} // namespace nib::lzh
