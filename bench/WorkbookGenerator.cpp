#include "WorkbookGenerator.hpp"

#include "SyntheticCatalogue.hpp"

#include <string>

namespace GridmarkBench {

namespace {

// A property the model never carries, so every element under such a key has a finding.
constexpr const char* UnmetProperty = "ApprovalReference";

void AddClassRows(const ClassSpec& spec, std::size_t& keyNumber, std::vector<GridmarkTest::MappingRow>& rows)
{
    for (const RequirementKey& key : spec.requirements) {
        const std::size_t k = keyNumber++;
        const bool generalKey = std::string(key.typeText) == "Need not specify";
        for (std::size_t s = 0; s < spec.propertySets.size(); ++s) {
            const PropertySetSpec& set = spec.propertySets[s];
            for (std::size_t i = 0; i < set.properties.size(); ++i) {
                // Keys of one class ask for different subsets, so look-ups matter.
                if (!generalKey && (k + s + i) % 5 == 4) continue;
                rows.push_back({key.discipline, spec.ifcClass, key.typeText, set.name, set.properties[i].name});
            }
            if (k % 3 == 0 && std::string(set.name).starts_with("SGPset_"))
                rows.push_back({key.discipline, spec.ifcClass, key.typeText, set.name, UnmetProperty});
        }
    }
}

}  // namespace

std::vector<GridmarkTest::MappingRow> SyntheticRequirementRows()
{
    std::vector<GridmarkTest::MappingRow> rows;
    std::size_t keyNumber = 0;
    for (const auto* classes : {&SpatialClasses(), &ElementClasses(), &SystemClasses()})
        for (const ClassSpec& spec : *classes) AddClassRows(spec, keyNumber, rows);

    // Rows without a property set, and classes the model does not hold.
    rows.push_back({"ARC", "IfcWall", "SOLIDWALL", "N.A", "Remarks"});
    rows.push_back({"STR", "IfcBeam", "Need not specify", "N.A", ""});
    rows.push_back({"MEP", "IfcPipeSegment", "RIGIDSEGMENT", "N.A", "Remarks"});
    for (const char* absent : {"IfcStair", "IfcRamp", "IfcRailing", "IfcRoof", "IfcCovering"}) {
        rows.push_back({"ARC", absent, "Need not specify", "Pset_ManufacturerTypeInformation", "Manufacturer"});
        rows.push_back({"ARC", absent, "Need not specify", "SGPset_Common", "Material"});
        rows.push_back({"ARC", absent, "Need not specify", "SGPset_Common", "FireRating"});
    }
    rows.push_back({"External Works", "IfcSite", "Need not specify", "SGPset_Site", "LandscapeArea"});
    return rows;
}

void WriteSyntheticWorkbook(const std::filesystem::path& xlsxPath)
{
    const auto rows = SyntheticRequirementRows();
    GridmarkTest::WorkbookBuilder builder;
    auto& sheet = GridmarkTest::AddIndustryMappingSheets(builder, rows);
    // Columns the reader does not read, as a real workbook fills them.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sheet.SetString(static_cast<int>(i) + 1, 5, rows[i].ifcClass + " of the synthetic model");
    }
    builder.Save(xlsxPath);
}

}  // namespace GridmarkBench
