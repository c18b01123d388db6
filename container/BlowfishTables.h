#pragma once
// The published initial P-array and S-boxes of Blowfish.

#include <array>
#include <cstdint>

namespace nib {

extern const std::array<std::uint32_t, 18> kBlowfishInitialP;
extern const std::array<std::array<std::uint32_t, 256>, 4> kBlowfishInitialS;

} // namespace nib
