/*
 * Loads icon images from a registered resource module and decodes plain-text PPM into RGB bytes.
 * LoadIcon finds the module by id, fetches the ICON resource under "&" plus the resolution, and
 * hands the bytes to DecodeIconImage, which reads them token by token through NextToken and
 * NextNumber.
 */
#include "KM/Icon.hpp"

#include "KM/ResourceRegistry.hpp"

#include <charconv>
#include <string>

namespace KM {

namespace {

// Next whitespace-separated token of a PPM, skipping '#' comments to the end of their line.
std::string_view NextToken(std::string_view& text)
{
    for (;;) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
            text.remove_prefix(1);
        if (text.empty() || text.front() != '#') break;
        const std::size_t end = text.find('\n');
        // A comment is cut up to its newline, which the next whitespace skip removes; a comment
        // with no newline empties the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    std::size_t length = 0;
    while (length < text.size() && text[length] != ' ' && text[length] != '\t' && text[length] != '\r' && text[length] != '\n')
        ++length;
    const std::string_view token = text.substr(0, length);
    text.remove_prefix(length);
    return token;
}

bool NextNumber(std::string_view& text, int& value)
{
    const std::string_view token = NextToken(text);
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be a number, so "12x" or an empty token fails.
    return !token.empty() && error == std::errc() && end == token.data() + token.size();
}

}  // namespace

bool DecodeIconImage(std::string_view bytes, IconImage& image)
{
    if (NextToken(bytes) != "P3") return false;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    if (!NextNumber(bytes, width) || !NextNumber(bytes, height) || !NextNumber(bytes, maxValue)) return false;
    // Sizes must be 1 to 1024 and the maximum sample exactly 255.
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || maxValue != 255) return false;
    IconImage decoded;
    decoded.width = width;
    decoded.height = height;
    // Three samples per pixel; an 18 by 18 icon needs 972.
    decoded.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (auto& sample : decoded.rgb) {
        int value = 0;
        if (!NextNumber(bytes, value) || value < 0 || value > maxValue) return false;
        sample = static_cast<std::uint8_t>(value);
    }
    // Decoding into a local leaves image unchanged on failure; text after the last sample is not
    // checked.
    image = std::move(decoded);
    return true;
}

bool LoadIcon(GSResModule module, int iconId, int resolution, IconImage& image)
{
    const ResourceModule* resources = FindResourceModule(module);
    if (resources == nullptr) return false;
    // A resolution of 96 gives the variant "&96".
    const std::string variant = "&" + std::to_string(resolution);
    std::string bytes;
    return resources->GetResourceVariant("ICON", iconId, variant.c_str(), bytes) && DecodeIconImage(bytes, image);
}

}  // namespace KM
