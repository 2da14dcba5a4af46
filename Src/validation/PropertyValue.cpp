#include "validation/PropertyValue.hpp"

#include <ifcparse/Ifc4.h>

#include <cstdlib>
#include <sstream>

namespace Gridmark {

BV::UniString ValueText(const Ifc4::IfcValue& value)
{
    std::ostringstream step;
    value.data().toString(step);
    BV::UniString text(step.str());
    // The argument list comes as "(...)"; only the one argument is wanted.
    text.ReplaceFirst("(", "");
    text.ReplaceLast(")", "");
    return text;
}

bool TextToInteger(const BV::UniString& text, std::int32_t& value, BV::ToValueMode mode, BV::TrimWSMode whiteSpace)
{
    return BV::strtovalue(text.ToUStr(), value, mode, whiteSpace);
}

bool IsEmptyArgument(const AttributeValue& argument)
{
    switch (argument.type()) {
    case IfcUtil::Argument_INT:
        // The STEP text of an int is its decimal digits.
        return static_cast<int>(argument) == 0;
    case IfcUtil::Argument_DOUBLE:
        // A non-zero number never prints as a text that reads back as zero; NaN is not zero.
        return static_cast<double>(argument) == 0.0;
    case IfcUtil::Argument_STRING:
        // Only '' is left empty once its quotes are removed.
        return static_cast<std::string>(argument).empty();
    default:
        // Booleans print as .T. or .F., enumerations as .LITERAL.; other kinds are never empty.
        return false;
    }
}

bool IsEmptyValue(IfcUtil::ArgumentType kind, const BV::UniString& valueText)
{
    switch (kind) {
    case IfcUtil::Argument_INT: {
        // An integer's STEP text always converts; one that does not is a value, not a missing one.
        std::int32_t number = 1;
        TextToInteger(valueText, number, static_cast<BV::ToValueMode>(1), static_cast<BV::TrimWSMode>(0));
        return number == 0;
    }
    case IfcUtil::Argument_BOOL:
        return !(valueText == ".T.") && !(valueText == ".F.");
    case IfcUtil::Argument_DOUBLE:
        // NaN compares unequal to 0.0, so it is not empty.
        return std::atof(valueText.ToCStr().c_str()) == 0.0;
    case IfcUtil::Argument_STRING:
    case IfcUtil::Argument_ENUMERATION: {
        BV::UniString inner = valueText;
        inner.ReplaceFirst("'", "");
        inner.ReplaceLast("'", "");
        return inner.IsEmpty();
    }
    default:
        return false;
    }
}

}  // namespace Gridmark
