#pragma once
// The result CSV: one row per checked element with findings, seven comma-separated fields, no header.

#include "validation/RequirementTable.hpp"

#include "BV/Array.hpp"
#include "BV/UniString.hpp"

#include <boost/optional.hpp>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace Gridmark {

// Field numbers of a result row.
namespace ResultField {
constexpr std::size_t GlobalId = 0;
constexpr std::size_t ElementName = 1;
constexpr std::size_t IfcType = 2;
constexpr std::size_t MissingPropertiesText = 3;
constexpr std::size_t MissingValuesText = 4;
constexpr std::size_t DeletedFlag = 5;
constexpr std::size_t IssueFlag = 6;
constexpr std::size_t Count = 7;
}  // namespace ResultField

// "Pset_A:p1;p2;>SGPset_B:p3": entries joined by ">", no ";" after the very last property.
BV::UniString BuildListText(const PropertySetTable& findings);

// Builds a list text in narrow form, entry by entry; every entry is given at least one property.
class ListTextBuilder {
public:
    void BeginSet(const BV::UniString& setName);
    void AddProperty(const BV::UniString& propertyName);
    // The text so far with the last ";" and the first ">" removed; the builder is then empty again.
    std::string Finish();

private:
    std::string text_;
};

// Writes one row when either table has an entry, nothing otherwise. The name is written as the IFC
// library's bytes up to its first zero byte; an unset name is an empty field.
void WriteResultRow(std::ostream& result, const BV::UniString& globalId, const BV::UniString& ifcType,
                    const boost::optional<std::string>& name, const PropertySetTable& missingProperties,
                    const PropertySetTable& missingValues);

// Writes one row from its five narrow texts: each field as AppendResultField formats it, then the two
// flags "0" and the line end.
void WriteResultLine(std::ostream& result, std::string_view globalId, std::string_view name,
                     std::string_view ifcType, std::string_view propertiesText, std::string_view valuesText);

// A field holding ",", '"', a CR or an LF is written in double quotes with inner quotes doubled, every
// other byte as it is (line breaks included), so that the reader gives it back as one field of its
// record; every other field is written as it is.
bool ResultFieldNeedsQuotes(std::string_view field);
void AppendResultField(std::string& line, std::string_view field);

// Writes the fields as one record: joined by ",", each formatted by AppendResultField, then "\n". A
// record of one empty field is written "\"\"", as a blank line is a record without fields.
void WriteResultFields(std::ostream& result, const BV::Array<std::string>& fields);

}  // namespace Gridmark
