#pragma once
// The result CSV's path as a module global, and the resolver that rebuilds it when it is empty.

#include "BV/UniString.hpp"

namespace Gridmark {

inline constexpr char ResultFileName[] = "GridmarkValidatorResult.csv";
// The text every translator name that the resolver prefers contains.
inline constexpr char PreferredTranslatorMark[] = "IFC+SG";

// The full path of the current model's result CSV; empty when no path is known.
extern BV::UniString ResultFilePath;

// Leaves ResultFilePath as it is when it is set (no host call); otherwise rebuilds it from the work folder
// of the last translator whose name contains "IFC+SG", else the host's first translator, else none.
void ResolveResultFilePath();

}  // namespace Gridmark
