/*
 * Turns an element's findings into the text fields of a result CSV row and writes rows with CSV
 * quoting. NarrowListText walks a findings table in its insertion order and feeds each set and
 * property name to a ListTextBuilder, whose Finish gives one narrow list text. WriteResultRow
 * drops elements with no findings and hands its five texts to WriteResultLine. WriteResultLine and
 * WriteResultFields both pass every field through AppendResultField, which decides on quoting with
 * ResultFieldNeedsQuotes.
 */
#include "validation/ResultCsv.hpp"

namespace Gridmark {

void ListTextBuilder::BeginSet(const BV::UniString& setName)
{
    // Every entry starts with '>', so the entries after the first are separated by it; Finish
    // removes the first one.
    text_ += '>';
    text_ += setName.ToCStr();
    text_ += ':';
}

void ListTextBuilder::AddProperty(const BV::UniString& propertyName)
{
    text_ += propertyName.ToCStr();
    text_ += ';';
}

std::string ListTextBuilder::Finish()
{
    // For ">Pset_A:p1;p2;>Pset_B:p3;" the last ';' goes, then the first '>', giving
    // "Pset_A:p1;p2;>Pset_B:p3". An empty builder holds neither and yields the empty text.
    const std::size_t lastSemicolon = text_.rfind(';');
    if (lastSemicolon != std::string::npos) text_.erase(lastSemicolon, 1);
    const std::size_t firstEntry = text_.find('>');
    if (firstEntry != std::string::npos) text_.erase(firstEntry, 1);
    std::string text = std::move(text_);
    // The moved-from string is cleared so the builder is certain to start empty for the next list.
    text_.clear();
    return text;
}

namespace {

std::string NarrowListText(const PropertySetTable& findings)
{
    ListTextBuilder builder;
    for (const auto& entry : findings) {
        builder.BeginSet(entry.key);
        // A set with no properties still gets its "name:" written, so the separators still
        // alternate.
        for (const BV::UniString& property : entry.value) builder.AddProperty(property);
    }
    return builder.Finish();
}

}  // namespace

BV::UniString BuildListText(const PropertySetTable& findings)
{
    return BV::UniString(NarrowListText(findings));
}

bool ResultFieldNeedsQuotes(std::string_view field)
{
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendResultField(std::string& line, std::string_view field)
{
    if (!ResultFieldNeedsQuotes(field)) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        // Each inner quote is written twice: the field a"b becomes "a""b".
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

void WriteResultFields(std::ostream& result, const BV::Array<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.GetSize(); ++i) {
        if (i > 0) line += ',';
        AppendResultField(line, fields[i]);
    }
    if (fields.GetSize() == 1 && fields[0].empty()) line = "\"\"";
    line += '\n';
    result << line;
}

void WriteResultLine(std::ostream& result, std::string_view globalId, std::string_view name,
                     std::string_view ifcType, std::string_view propertiesText, std::string_view valuesText)
{
    std::string line;
    line.reserve(globalId.size() + name.size() + ifcType.size() + propertiesText.size() + valuesText.size() + 16);
    AppendResultField(line, globalId);
    line += ',';
    AppendResultField(line, name);
    line += ',';
    AppendResultField(line, ifcType);
    line += ',';
    AppendResultField(line, propertiesText);
    line += ',';
    AppendResultField(line, valuesText);
    // The deleted and issue flags of a newly written row are always "0".
    line += ",0,0\n";
    result.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void WriteResultRow(std::ostream& result, const BV::UniString& globalId, const BV::UniString& ifcType,
                    const boost::optional<std::string>& name, const PropertySetTable& missingProperties,
                    const PropertySetTable& missingValues)
{
    if (missingProperties.IsEmpty() && missingValues.IsEmpty()) return;
    // The name is taken as a zero-terminated text, as the host's narrow strings are.
    const std::string_view nameText = name ? std::string_view(name->c_str()) : std::string_view();
    WriteResultLine(result, globalId.ToCStr(), nameText, ifcType.ToCStr(), NarrowListText(missingProperties),
                    NarrowListText(missingValues));
}

}  // namespace Gridmark
