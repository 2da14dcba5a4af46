/*
 * Saves a host model to a text file and reads it back. The first line is a fixed header. Each
 * following line is a tab-separated record: the IFC path, element GlobalIds, containment pairs,
 * export translators, and view items in preorder, each with its depth. Containment and view GUIDs
 * are written as GUID text. Elements are written as GlobalIds, and the reader expands each one
 * into bytes and keeps the text as well.
 */
#include "HostModelFile.hpp"

#include "model/IfcGuid.hpp"

#include "BV/Guid.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace GridmarkBench {

namespace {

constexpr char FileHeader[] = "gridmark host model 1";

// Containment and view items are written by their GUID text: view items have no GlobalId.
std::string GuidText(const HostSim::GuidBytes& bytes) { return BV::Guid::FromBytes(bytes).ToString(); }

// Text that does not convert throws, naming the text.
HostSim::GuidBytes GuidOfText(const std::string& text)
{
    BV::Guid guid;
    if (!guid.ConvertFromString(text)) throw std::runtime_error("not a GUID in the host model file: " + text);
    return guid.ToBytes();
}

void WriteViewItem(std::ostream& out, const HostSim::ViewMapItem& item, int depth)
{
    // The fields are depth, type, GUID, id and name, and the children follow, one level deeper.
    out << "view\t" << depth << '\t' << item.type << '\t' << GuidText(item.guid) << '\t' << item.id
        << '\t' << item.name << '\n';
    for (const HostSim::ViewMapItem& child : item.children) WriteViewItem(out, child, depth + 1);
}

// Always returns at least one field. An empty line gives {""}, and "a\t" gives {"a",""}.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

HostSim::GuidBytes Guid(const std::string& globalId)
{
    HostSim::GuidBytes bytes{};
    // A GlobalId that does not expand throws rather than leaving zero bytes.
    if (!HostSim::ExpandIfcGuid(globalId, bytes)) throw std::runtime_error("not a GlobalId in the host model file: " + globalId);
    return bytes;
}

}  // namespace

void WriteHostModelFile(const HostSim::HostModel& model, const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::trunc);
    // model.elements is not written; the reader rebuilds it from the GlobalIds.
    out << FileHeader << '\n' << "ifc\t" << model.ifcPath << '\n';
    for (const std::string& globalId : model.globalIds) out << "element\t" << globalId << '\n';
    for (const auto& [element, container] : model.containment)
        out << "contained\t" << GuidText(element) << '\t' << GuidText(container) << '\n';
    for (const HostSim::ExportTranslator& translator : model.translators)
        out << "translator\t" << translator.name << '\t' << translator.ifcFile << '\n';
    // The root is always written, at depth 0.
    WriteViewItem(out, model.viewMapRoot, 0);
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

HostSim::HostModel ReadHostModelFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    // Rejects an empty file or a different header before any record is read.
    if (!std::getline(in, line) || line != FileHeader) throw std::runtime_error("not a host model file: " + path.string());
    HostSim::HostModel model;
    // The open view items by depth: an item's parent is the last item one level up.
    std::vector<HostSim::ViewMapItem*> openItems;
    bool rootSeen = false;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitTabs(line);
        if (f[0] == "ifc" && f.size() == 2) {
            model.ifcPath = f[1];
        } else if (f[0] == "element" && f.size() == 2) {
            model.elements.push_back(Guid(f[1]));
            model.globalIds.push_back(f[1]);
        } else if (f[0] == "contained" && f.size() == 3) {
            model.containment.emplace_back(GuidOfText(f[1]), GuidOfText(f[2]));
        } else if (f[0] == "translator" && f.size() == 3) {
            model.translators.push_back({f[1], f[2]});
        } else if (f[0] == "view" && f.size() == 6) {
            // stoul throws on a depth that is not a number.
            const std::size_t depth = std::stoul(f[1]);
            HostSim::ViewMapItem item{f[5], f[4], GuidOfText(f[3]), std::stoi(f[2]), {}};
            // Only the first depth-0 item becomes the root; a second one falls to the error below.
            if (depth == 0 && !rootSeen) {
                model.viewMapRoot = std::move(item);
                openItems.assign(1, &model.viewMapRoot);
                rootSeen = true;
            } else if (depth >= 1 && depth <= openItems.size()) {
                std::vector<HostSim::ViewMapItem>& siblings = openItems[depth - 1]->children;
                siblings.push_back(std::move(item));
                // push_back may move the siblings and so leave openItems[depth] pointing at a
                // moved item. Resizing drops that pointer, and every deeper one, before the new
                // item's pointer is added.
                openItems.resize(depth);
                openItems.push_back(&siblings.back());
            } else {
                throw std::runtime_error("a view item out of place in " + path.string());
            }
        } else {
            // An unknown tag or a wrong field count both end the read with an error.
            throw std::runtime_error("an unknown line in " + path.string() + ": " + line);
        }
    }
    return model;
}

}  // namespace GridmarkBench
