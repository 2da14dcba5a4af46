#pragma once
// Lines of the host's session report, optionally with an alert. The format is always a literal of the
// add-on's own; data (GlobalIds, names, comment texts) travels only as values, so no character of it is
// ever read as a formatting directive.

#include "BV/UniString.hpp"
#include "SDK/HostTypes.hpp"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Gridmark {

// A format known at compile time: a text built at run time cannot become a format.
class ReportFormat {
public:
    consteval ReportFormat(const char* text) : text_(text) {}
    const char* Text() const { return text_; }

private:
    const char* text_;
};

// One value of a report line: a number for "%d", a text (UTF-8) for "%s".
class ReportArgument {
public:
    template <std::integral Number>
    ReportArgument(Number number) : isText_(false), number_(static_cast<std::int64_t>(number)) {}
    ReportArgument(const BV::UniString& text) : text_(text.ToCStr()) {}
    ReportArgument(const std::string& text) : text_(text) {}
    ReportArgument(const char* text) : text_(text != nullptr ? text : "") {}

    bool IsText() const { return isText_; }
    std::int64_t Number() const { return number_; }
    const std::string& Text() const { return text_; }

private:
    bool isText_ = true;
    std::int64_t number_ = 0;
    std::string text_;
};

// Answers the host's code; 0 for an empty slot.
HostErrorCode HostWriteSessionReportValues(ReportFormat format, bool withAlert, std::initializer_list<ReportArgument> values);

template <typename... Values>
HostErrorCode HostWriteSessionReport(ReportFormat format, bool withAlert, const Values&... values)
{
    return HostWriteSessionReportValues(format, withAlert, {ReportArgument(values)...});
}

}  // namespace Gridmark
