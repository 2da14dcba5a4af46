#include "XL/WorkbookLayout.hpp"

#include "XL/XmlReader.hpp"

#include <cstring>
#include <unordered_map>

namespace XL {

namespace {

struct Relationship {
    std::string type;
    std::string target;
};

class RelationshipsHandler final : public XmlHandler {
public:
    std::unordered_map<std::string, Relationship> byId;

    void StartElement(std::string_view name, const char** attributes) override
    {
        if (name != "Relationship") return;
        const char* id = FindAttribute(attributes, "Id");
        const char* type = FindAttribute(attributes, "Type");
        const char* target = FindAttribute(attributes, "Target");
        const char* mode = FindAttribute(attributes, "TargetMode");
        if (id == nullptr || target == nullptr || (mode != nullptr && std::strcmp(mode, "External") == 0)) return;
        byId.emplace(id, Relationship{type != nullptr ? type : "", target});
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}
};

class WorkbookHandler final : public XmlHandler {
public:
    struct Entry {
        std::string name;
        std::string relationshipId;
    };
    std::vector<Entry> sheets;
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
                Fail(std::string("sheet \"") + (sheetName ? sheetName : "") + "\" names no part");
                return;
            }
            sheets.push_back(Entry{sheetName != nullptr ? sheetName : "", id});
        }
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}
};

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

std::string FolderOf(const std::string& partName)
{
    const auto slash = partName.rfind('/');
    return slash == std::string::npos ? std::string() : partName.substr(0, slash + 1);
}

std::string RelationshipsPartOf(const std::string& partName)
{
    const auto slash = partName.rfind('/');
    const std::string file = slash == std::string::npos ? partName : partName.substr(slash + 1);
    return FolderOf(partName) + "_rels/" + file + ".rels";
}

bool ReadRelationships(ZipPackage& package, const std::string& partName, RelationshipsHandler& handler,
                       std::string& error)
{
    return ParseXmlPart(package, partName, handler, error);
}

}  // namespace

std::string ResolvePartName(const std::string& sourceFolder, const std::string& target)
{
    const std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : sourceFolder + target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string segment = joined.substr(start, end - start);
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

bool ReadWorkbookLayout(ZipPackage& package, WorkbookLayout& layout, std::string& error)
{
    layout = WorkbookLayout{};

    // The package relationships name the main part; Excel always puts it at xl/workbook.xml.
    std::string workbookPart = "xl/workbook.xml";
    if (package.Contains("_rels/.rels")) {
        RelationshipsHandler root;
        if (!ReadRelationships(package, "_rels/.rels", root, error)) return false;
        for (const auto& [id, relationship] : root.byId) {
            if (EndsWith(relationship.type, "/officeDocument")) {
                workbookPart = ResolvePartName("", relationship.target);
                break;
            }
        }
    }
    if (!package.Contains(workbookPart)) {
        error = "the file is a zip archive but not an xlsx workbook (no " + workbookPart + ")";
        return false;
    }

    WorkbookHandler workbook;
    if (!ParseXmlPart(package, workbookPart, workbook, error)) return false;
    if (!workbook.sawWorkbook) {
        error = workbookPart + " holds no workbook";
        return false;
    }

    RelationshipsHandler relationships;
    const std::string relationshipsPart = RelationshipsPartOf(workbookPart);
    if (!ReadRelationships(package, relationshipsPart, relationships, error)) return false;

    const std::string folder = FolderOf(workbookPart);
    for (const auto& entry : workbook.sheets) {
        const auto found = relationships.byId.find(entry.relationshipId);
        if (found == relationships.byId.end()) {
            error = "sheet \"" + entry.name + "\" refers to the missing relationship " + entry.relationshipId +
                    " in " + relationshipsPart;
            return false;
        }
        layout.sheets.push_back(WorkbookLayout::SheetPart{entry.name, ResolvePartName(folder, found->second.target)});
    }
    for (const auto& [id, relationship] : relationships.byId) {
        if (EndsWith(relationship.type, "/sharedStrings")) {
            layout.sharedStringsPart = ResolvePartName(folder, relationship.target);
            break;
        }
    }
    return true;
}

}  // namespace XL
