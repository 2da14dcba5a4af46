/*
 * Splits a row's missing-properties text into "set:property" entries and skips any text it has
 * already seen. For example, "P:A;B>Q" gives "P:A" and "P:B", while the group "Q" gives nothing.
 */
#include "result_palette/PropertyEntries.hpp"

#include "validation/SplitText.hpp"

namespace Gridmark {

void PropertyEntries::Add(const std::string& missingProperties)
{
    if (!textsSeen_.Add(missingProperties, true)) return;
    for (const std::string& group : SplitText(missingProperties, '>')) {
        const BV::Array<std::string> pieces = SplitText(group, ':');
        if (pieces.GetSize() < 2) continue;
        for (const std::string& property : SplitText(pieces[1], ';')) entries_.Add(pieces[0] + ":" + property, true);
    }
}

}  // namespace Gridmark
