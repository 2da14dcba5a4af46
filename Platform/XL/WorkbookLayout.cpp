/*
 * Finds the workbook's main part, its sheets in workbook order and its shared string table by
 * following the package's relationship parts. ReadWorkbookLayout reads _rels/.rels to locate the
 * main part, then parses that part with WorkbookHandler to collect each sheet's name and
 * relationship id. It then reads the main part's own .rels with RelationshipsHandler and turns
 * each id into a part name through ResolvePartName. The handlers charge what they hold to the
 * book's budget and give it back when they go at the function's end; only what layout keeps stays
 * charged, through layout.charge.
 */
#include "XL/WorkbookLayout.hpp"

#include "XL/XmlReader.hpp"

#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

namespace XL {

namespace {

struct Relationship {
    std::string type;
    std::string target;
};

// A hash table node: its links and cached hash beside the entry.
constexpr std::uint64_t NodeBytes = 3 * sizeof(void*);

// Collects a relationships part into byId, keyed by Id. charge_ holds the entries' cost until the
// handler is destroyed.
class RelationshipsHandler final : public XmlHandler {
public:
    explicit RelationshipsHandler(MemoryBudget& budget) : charge_(budget) {}

    std::unordered_map<std::string, Relationship> byId;

    void StartElement(std::string_view name, const char** attributes) override
    {
        if (name != "Relationship") return;
        const char* id = FindAttribute(attributes, "Id");
        const char* type = FindAttribute(attributes, "Type");
        const char* target = FindAttribute(attributes, "Target");
        const char* mode = FindAttribute(attributes, "TargetMode");
        // Entries without Id or Target are left out, as are external targets, which point outside
        // the package. A missing Type is kept as empty.
        if (id == nullptr || target == nullptr || (mode != nullptr && std::strcmp(mode, "External") == 0)) return;
        if (type == nullptr) type = "";
        // Charged before emplace, so a relationship the budget refuses is never stored.
        charge_.Add(NodeBytes + HeldBytes(id) + HeldBytes(type) + HeldBytes(target));
        byId.emplace(id, Relationship{type, target});
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}

private:
    BudgetCharge charge_;
};

// Collects the main part's sheet entries in document order, which is the workbook's sheet order.
class WorkbookHandler final : public XmlHandler {
public:
    explicit WorkbookHandler(MemoryBudget& budget) : charge_(budget) {}

    struct Entry {
        std::string name;
        std::string relationshipId;
    };
    std::deque<Entry> sheets;
    bool sawWorkbook = false;

    void StartElement(std::string_view name, const char** attributes) override
    {
        if (name == "workbook") {
            sawWorkbook = true;
        } else if (name == "sheet") {
            const char* sheetName = FindAttribute(attributes, "name");
            // The relationship id is the attribute "id" of the relationships namespace ("r:id").
            const char* id = FindAttribute(attributes, "id");
            if (id == nullptr) {
                // Without a relationship id the sheet cannot be found in the package; Fail gets
                // the message and the sheet is not listed.
                Fail(std::string("sheet \"") + (sheetName ? sheetName : "") + "\" names no part");
                return;
            }
            if (sheetName == nullptr) sheetName = "";
            // Charged before the entry is added, as in RelationshipsHandler.
            charge_.Add(HeldBytes(sheetName) + HeldBytes(id));
            sheets.push_back(Entry{sheetName, id});
        }
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}

private:
    BudgetCharge charge_;
};

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Keeps the trailing slash so names join directly: "xl/workbook.xml" gives "xl/", and a name
// without a slash gives "".
std::string FolderOf(const std::string& partName)
{
    const auto slash = partName.rfind('/');
    return slash == std::string::npos ? std::string() : partName.substr(0, slash + 1);
}

// For example, "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "workbook.xml" gives
// "_rels/workbook.xml.rels".
std::string RelationshipsPartOf(const std::string& partName)
{
    const auto slash = partName.rfind('/');
    const std::string file = slash == std::string::npos ? partName : partName.substr(slash + 1);
    return FolderOf(partName) + "_rels/" + file + ".rels";
}

bool ReadRelationships(ZipPackage& package, const std::string& partName, RelationshipsHandler& handler,
                       MemoryBudget& budget, std::string& error)
{
    return ParseXmlPart(package, partName, handler, budget, error);
}

}  // namespace

std::string ResolvePartName(const std::string& sourceFolder, const std::string& target)
{
    // A leading slash makes the target start from the package root. For example, from folder
    // "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and "/xl/styles.xml" gives
    // "xl/styles.xml".
    const std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : sourceFolder + target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The <= takes the last segment too, whether it follows the final slash or the name has no
    // slash at all.
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string segment = joined.substr(start, end - start);
        // ".." removes the previous segment, and one above the top is dropped, so "../../a" from
        // "" gives "a". Empty and "." segments vanish, so "xl//./a" gives "xl/a".
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string name;
    for (const auto& segment : segments) {
        if (!name.empty()) name += '/';
        name += segment;
    }
    return name;
}

bool ReadWorkbookLayout(ZipPackage& package, MemoryBudget& budget, WorkbookLayout& layout, std::string& error)
{
    // The package relationships name the main part; Excel always puts it at xl/workbook.xml.
    std::string workbookPart = "xl/workbook.xml";
    // A package without _rels/.rels keeps the default main part name.
    if (package.Contains("_rels/.rels")) {
        RelationshipsHandler root(budget);
        if (!ReadRelationships(package, "_rels/.rels", root, budget, error)) return false;
        // The map's iteration order is unspecified, so when several officeDocument relationships
        // exist, whichever is met first is taken.
        for (const auto& [id, relationship] : root.byId) {
            if (EndsWith(relationship.type, "/officeDocument")) {
                workbookPart = ResolvePartName("", relationship.target);
                break;
            }
        }
    }
    // This check also covers a default name that was never confirmed by .rels.
    if (!package.Contains(workbookPart)) {
        error = "the file is a zip archive but not an xlsx workbook (no " + workbookPart + ")";
        return false;
    }

    WorkbookHandler workbook(budget);
    if (!ParseXmlPart(package, workbookPart, workbook, budget, error)) return false;
    // A part with no workbook element parses without error, so this flag is what tells such a part
    // apart.
    if (!workbook.sawWorkbook) {
        error = workbookPart + " holds no workbook";
        return false;
    }

    RelationshipsHandler relationships(budget);
    const std::string relationshipsPart = RelationshipsPartOf(workbookPart);
    // The sheets' part names come only from the main part's own relationships, for example
    // xl/_rels/workbook.xml.rels.
    if (!ReadRelationships(package, relationshipsPart, relationships, budget, error)) return false;

    const std::string folder = FolderOf(workbookPart);
    // In this loop, only layout.charge can raise BudgetExceeded; the handlers charged their
    // entries while parsing.
    try {
        for (const auto& entry : workbook.sheets) {
            const auto found = relationships.byId.find(entry.relationshipId);
            // One sheet whose id has no relationship refuses the whole workbook.
            if (found == relationships.byId.end()) {
                error = "sheet \"" + entry.name + "\" refers to the missing relationship " + entry.relationshipId +
                        " in " + relationshipsPart;
                return false;
            }
            // Targets are resolved against the main part's folder; for example,
            // "worksheets/sheet1.xml" with folder "xl/" gives "xl/worksheets/sheet1.xml".
            WorkbookLayout::SheetPart sheet{entry.name, ResolvePartName(folder, found->second.target)};
            // A charge that does not fit throws before the sheet is added, and the catch below
            // names the main part in the reason.
            layout.charge.Add(HeldBytes(sheet.name) + HeldBytes(sheet.part));
            layout.sheets.push_back(std::move(sheet));
        }
    } catch (const BudgetExceeded&) {
        error = OverBudget(budget, workbookPart);
        return false;
    }
    // Without a sharedStrings relationship, sharedStringsPart is left as it was and the read still
    // succeeds.
    for (const auto& [id, relationship] : relationships.byId) {
        if (EndsWith(relationship.type, "/sharedStrings")) {
            layout.sharedStringsPart = ResolvePartName(folder, relationship.target);
            break;
        }
    }
    return true;
}

}  // namespace XL
