#pragma once
// The result palette of the module as a benchmark drives it from the host's side: its resource id and
// dialog item numbers.

namespace GridmarkBench {

inline constexpr int ResultPaletteId = 32601;
inline constexpr short ResultListItem = 8;

}  // namespace GridmarkBench
