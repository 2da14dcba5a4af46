#pragma once
// The icons the result palette shows; all of them come from the host application's own resources.

#include "KM/ModuleImageCache.hpp"
#include "TQ/Icon.hpp"

#include <cstdint>

namespace Gridmark {

inline constexpr std::int32_t CreateIssueIconId = 24006;  // also the list's issue column and a row's issue mark
inline constexpr std::int32_t DeleteIconId = 10819;
inline constexpr std::int32_t SelectElementsIconId = 10006;
inline constexpr std::int32_t IssueCommentsIconId = 601;
inline constexpr std::int32_t ChosenFilterIconId = 994;

inline TQ::Icon HostIcon(std::int32_t id) { return TQ::Icon(KMGetApplicationResModule(), id); }

}  // namespace Gridmark
