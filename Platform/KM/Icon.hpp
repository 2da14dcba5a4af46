#pragma once
// Icon resources ("ICON"): one image per resolution, named by the variant "&96" (18 by 18 pixels) or
// "&192" (36 by 36 pixels), stored as plain-text PPM ("P3").

#include "KM/ResourceModule.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace KM {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows from the top
};

// False when the bytes are not a plain-text PPM with 8-bit samples.
bool DecodeIconImage(std::string_view bytes, IconImage& image);

// The image of icon iconId at the given resolution (96 or 192 dots per inch) from a resource module.
bool LoadIcon(GSResModule module, int iconId, int resolution, IconImage& image);

}  // namespace KM
