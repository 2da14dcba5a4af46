#pragma once
// Models whose cost a naive check or loader multiplies: one element listed N times in one relation whose
// set lists one property N times; one set of N properties shared by N elements; N storeys under one
// building. Each comes with the workbook rows that make the check look at what the shape repeats.

#include "support/WorkbookBuilder.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace GridmarkBench {

enum class Shape { RepeatedEntries, SharedSet, Storeys };

// "repeated", "shared", "storeys"; ParseShape answers false for any other name.
const char* ShapeName(Shape shape);
bool ParseShape(const std::string& name, Shape& shape);

struct ShapeModel {
    std::size_t instances = 0;
    std::uintmax_t bytes = 0;
};

// Throws std::runtime_error when the file cannot be written.
ShapeModel WriteShapeModel(const std::filesystem::path& ifcPath, Shape shape, std::size_t n);

// An IfcColumn:COLUMN row requiring Pset_ColumnCommon / LoadBearing and an IfcBuildingStorey row
// requiring Pset_BuildingStoreyCommon / AboveGround; the shapes hold LoadBearing empty and give storeys no
// set, so every element and storey gets a result row.
std::vector<GridmarkTest::MappingRow> ShapeRequirementRows();

}  // namespace GridmarkBench
