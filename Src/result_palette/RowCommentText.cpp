/*
 * Builds the comment text of a result row from its two encoded fields. Each field is split into
 * groups on '>', each group into a set name and a property list on ':', and the list into names on
 * ';'. The missing properties are appended first and then the missing values, each through the
 * same appender, which adds nothing for an empty field.
 */
#include "result_palette/RowCommentText.hpp"

#include "validation/SplitText.hpp"

namespace Gridmark {

namespace {

constexpr char GroupSeparator = '>';
constexpr char SetSeparator = ':';
constexpr char PropertySeparator = ';';

void AppendGroups(BV::UniString& text, const char* heading, const std::string& listText)
{
    if (listText.empty()) return;
    text += heading;
    for (const std::string& group : SplitText(listText, GroupSeparator)) {
        // A damaged group is shown with the pieces it has: none shows nothing, a set name alone no property.
        const BV::Array<std::string> pieces = SplitText(group, SetSeparator);
        if (pieces.IsEmpty()) continue;
        text += "    ";
        text += BV::UniString(pieces[0]);
        text += ":\n";
        // Only the first two pieces are read: "Pset_A:x;y" gives the line "    Pset_A:" and then
        // the property lines "x" and "y".
        if (pieces.GetSize() < 2) continue;
        for (const std::string& property : SplitText(pieces[1], PropertySeparator)) {
            text += "        ";
            text += BV::UniString(property);
            text += "\n";
        }
    }
}

}  // namespace

BV::UniString RowCommentText(const std::string& missingProperties, const std::string& missingValues)
{
    BV::UniString text;
    AppendGroups(text, "Missing Properties:\n", missingProperties);
    AppendGroups(text, "Missing Values:\n", missingValues);
    return text;
}

}  // namespace Gridmark
