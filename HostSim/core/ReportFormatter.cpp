/*
 * Walks a printf-style format by hand, copying literal text and rebuilding each conversion as a
 * one-conversion spec from its flags, width and precision. That spec is printed with the next
 * typed value. Values are taken in order, and each mismatch adds one text to faults while a
 * placeholder or the raw spec goes into the line, so formatting goes on to the end. Numbers are
 * widened to long long and printed with an explicit ll length, so snprintf always receives the
 * type its spec names.
 */
#include "core/ReportFormatter.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace HostSim {

namespace {

std::string Print(const std::string& spec, long long number)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, spec.c_str(), number);
    return buffer;
}

std::string PrintText(const std::string& spec, const char* text)
{
    // The first call only measures; the second writes length plus one for the terminator into the
    // string's own buffer.
    const int length = std::snprintf(nullptr, 0, spec.c_str(), text);
    std::string out(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::snprintf(out.data(), out.size() + 1, spec.c_str(), text);
    return out;
}

}  // namespace

std::string FormatReportLine(const char* format, const HostReportValue* values, std::size_t count,
                             std::vector<std::string>& faults)
{
    std::string line;
    if (format == nullptr) {
        faults.push_back("report line without a format");
        return line;
    }
    std::size_t next = 0;
    const char* at = format;
    while (*at != '\0') {
        if (*at != '%') {
            line.push_back(*at++);
            continue;
        }
        const char* start = at++;
        if (*at == '%') {
            line.push_back('%');
            ++at;
            continue;
        }
        std::string flagsWidth;
        while (*at != '\0' && std::strchr("-+ #0", *at) != nullptr) flagsWidth.push_back(*at++);
        while (*at >= '0' && *at <= '9') flagsWidth.push_back(*at++);
        if (*at == '.') {
            flagsWidth.push_back(*at++);
            while (*at >= '0' && *at <= '9') flagsWidth.push_back(*at++);
        }
        bool wide = false;
        while (*at != '\0' && std::strchr("hlqjzt", *at) != nullptr) wide = wide || *at++ != 'h';
        const char conversion = *at;
        if (conversion == '\0') {
            faults.push_back("unfinished conversion in \"" + std::string(format) + "\"");
            // The rest of the format, from the '%' onward, is copied as it stands.
            line.append(start);
            break;
        }
        ++at;
        const bool isNumber = std::strchr("diuxXoc", conversion) != nullptr;
        if (!isNumber && conversion != 's') {
            faults.push_back(std::string("unknown conversion %") + conversion + " in \"" + format + "\"");
            // The raw spec is copied without consuming a value, so the following conversions still
            // pair with their values.
            line.append(start, at);
            continue;
        }
        if (next >= count) {
            faults.push_back("missing value for \"" + std::string(format) + "\"");
            line.append("<missing>");
            continue;
        }
        // A value is consumed even when its kind is wrong, which keeps later conversions aligned
        // with their own values.
        const HostReportValue& value = values[next++];
        const auto wanted = isNumber ? HostReportValue::Kind::Integer : HostReportValue::Kind::Text;
        if (value.kind != wanted) {
            faults.push_back("value of the wrong kind for \"" + std::string(format) + "\"");
            line.append("<wrong kind>");
            continue;
        }
        if (conversion == 's') {
            line += PrintText("%" + flagsWidth + "s", value.text != nullptr ? value.text : "");
        } else if (conversion == 'c') {
            // %c prints only the low byte of the integer.
            line += Print("%" + flagsWidth + "c", static_cast<unsigned char>(value.integer));
        } else if (conversion == 'd' || conversion == 'i') {
            // Narrow signed conversions keep the low 32 bits as signed, so an integer of
            // 4294967295 prints as -1 with %d.
            const long long number = wide ? static_cast<long long>(value.integer)
                                          : static_cast<long long>(static_cast<std::int32_t>(value.integer));
            line += Print("%" + flagsWidth + "ll" + conversion, number);
        } else {
            // Unsigned conversions keep the low 32 bits zero-extended unless wide, so -1 prints as
            // ffffffff with %x and as 16 f's with %lx.
            const long long number = wide ? static_cast<long long>(value.integer)
                                          : static_cast<long long>(static_cast<std::uint32_t>(value.integer));
            line += Print("%" + flagsWidth + "ll" + conversion, number);
        }
    }
    // Values left over after the format ends are a fault, but the line is still returned.
    if (next < count) faults.push_back("unused values for \"" + std::string(format) + "\"");
    return line;
}

}  // namespace HostSim
