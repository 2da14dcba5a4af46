/*
 * Writes an IFC4 STEP file in one of three shapes whose repetition grows with n, and reports its
 * instance count and byte size. ShapeWriter numbers instances 1, 2, 3… in the order Begin is
 * called. The writers rely on that order: columns and storeys get consecutive ids, so later
 * relations can refer to them as first+i. Text collects in one buffer that is written out once it
 * passes 1 MiB at a line end. WriteShapeModel writes the header, the shape's instances and the
 * trailer, then Close flushes the rest and measures the file.
 */
#include "AdversarialShapes.hpp"

#include "ModelGenerator.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace GridmarkBench {

namespace {

// Appends STEP lines to a buffer written out in large blocks.
class ShapeWriter {
public:
    // Throws at once when the file cannot be opened. The 4 KiB headroom above the block size holds
    // a line that crosses the threshold before the flush; a longer line, such as a reference list
    // with n entries, still grows the string.
    explicit ShapeWriter(const std::filesystem::path& path) : path_(path), file_(std::fopen(path.c_str(), "wb"))
    {
        if (file_ == nullptr) throw std::runtime_error("cannot write " + path.string());
        text_.reserve(BlockSize + 4096);
    }
    ~ShapeWriter()
    {
        // Closes only when Close has not already done so. Text still in the buffer is not written
        // here, so a file abandoned by an exception is left partial.
        if (file_ != nullptr) std::fclose(file_);
    }
    ShapeWriter(const ShapeWriter&) = delete;
    ShapeWriter& operator=(const ShapeWriter&) = delete;

    std::string& Text() { return text_; }

    // Starts "#id=" and answers id.
    std::size_t Begin()
    {
        // Pre-increment makes the first id 1, and instances_ doubles as the instance count that
        // Close returns.
        const std::size_t id = ++instances_;
        text_ += '#';
        text_ += std::to_string(id);
        text_ += '=';
        return id;
    }
    void Ref(std::size_t id)
    {
        text_ += '#';
        text_ += std::to_string(id);
    }
    // A quoted, unique GlobalId.
    void GlobalId()
    {
        char id[22];
        // Each call takes the next counter value, so no two instances in one file share a
        // GlobalId. The 22 characters are appended by length, without a terminator.
        EncodeGlobalId(0x5A1E0000ull, ++globalIds_, id);
        text_ += '\'';
        text_.append(id, sizeof id);
        text_ += '\'';
    }
    void EndLine()
    {
        text_ += ";\n";
        // The size is checked only at line ends, so one very long line can push the buffer well
        // past BlockSize before it is written.
        if (text_.size() >= BlockSize) Flush();
    }

    ShapeModel Close()
    {
        Flush();
        // A stdio write error may show up only when the stream is closed, so the result is
        // checked. Setting file_ to null keeps the destructor from closing the stream a second
        // time.
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!ok) throw std::runtime_error("cannot write " + path_.string());
        // The file is measured after fclose, so the size includes everything that was buffered.
        return {instances_, std::filesystem::file_size(path_)};
    }

private:
    static constexpr std::size_t BlockSize = 1 << 20;

    void Flush()
    {
        // A short write is treated as a failure of the whole file.
        if (std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size())
            throw std::runtime_error("cannot write " + path_.string());
        text_.clear();
    }

    std::filesystem::path path_;
    std::FILE* file_;
    std::string text_;
    std::size_t instances_ = 0;
    std::uint64_t globalIds_ = 0;
};

struct Spatial {
    std::size_t building = 0;
    std::size_t storey = 0;  // the first storey; elements are contained in it
};

void Header(ShapeWriter& out, Shape shape)
{
    out.Text() += "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [ReferenceView_V2.0]'),'2;1');\n"
                  "FILE_NAME('";
    out.Text() += ShapeName(shape);
    out.Text() += ".ifc','2025-01-01T00:00:00',('Gridmark'),('Gridmark'),'Gridmark bench shapes','Gridmark bench','');\n"
                  "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
}

// Lists the parts firstPart, firstPart+step, and so on. For example, firstPart 6, parts 3 and step
// 1 give (#6,#7,#8).
void Aggregate(ShapeWriter& out, std::size_t whole, std::size_t firstPart, std::size_t parts, std::size_t step)
{
    out.Begin();
    out.Text() += "IFCRELAGGREGATES(";
    out.GlobalId();
    out.Text() += ",$,$,$,";
    out.Ref(whole);
    out.Text() += ",(";
    for (std::size_t i = 0; i < parts; ++i) {
        if (i > 0) out.Text() += ',';
        out.Ref(firstPart + i * step);
    }
    out.Text() += "))";
    out.EndLine();
}

// Project, site, building and `storeys` storeys, aggregated.
Spatial WriteSpatial(ShapeWriter& out, std::size_t storeys)
{
    // The unit assignment, project, site and building come first, then the storeys, which
    // therefore get consecutive ids right after the building.
    const std::size_t unit = out.Begin();
    out.Text() += "IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)";
    out.EndLine();
    const std::size_t units = out.Begin();
    out.Text() += "IFCUNITASSIGNMENT((";
    out.Ref(unit);
    out.Text() += "))";
    out.EndLine();
    const std::size_t project = out.Begin();
    out.Text() += "IFCPROJECT(";
    out.GlobalId();
    out.Text() += ",$,'Shapes',$,$,$,$,$,";
    out.Ref(units);
    out.Text() += ')';
    out.EndLine();
    const std::size_t site = out.Begin();
    out.Text() += "IFCSITE(";
    out.GlobalId();
    out.Text() += ",$,'Site',$,$,$,$,$,.ELEMENT.,$,$,$,$,$)";
    out.EndLine();
    Spatial spatial;
    spatial.building = out.Begin();
    out.Text() += "IFCBUILDING(";
    out.GlobalId();
    out.Text() += ",$,'Building',$,$,$,$,$,.ELEMENT.,$,$,$)";
    out.EndLine();
    for (std::size_t s = 0; s < storeys; ++s) {
        const std::size_t id = out.Begin();
        if (s == 0) spatial.storey = id;
        out.Text() += "IFCBUILDINGSTOREY(";
        out.GlobalId();
        // The unit is the millimetre, so storeys sit 4 m apart: Level 3 is at 8000. The trailing
        // '.' makes the number a STEP real.
        out.Text() += ",$,'Level " + std::to_string(s + 1) + "',$,$,$,$,$,.ELEMENT.," + std::to_string(s * 4000) + ".)";
        out.EndLine();
    }
    Aggregate(out, project, site, 1, 1);
    Aggregate(out, site, spatial.building, 1, 1);
    // This relies on the storeys being consecutive from spatial.storey, because nothing else calls
    // Begin inside the loop above.
    Aggregate(out, spatial.building, spatial.storey, storeys, 1);
    return spatial;
}

// `count` columns with consecutive ids, contained in the storey; answers the first id.
std::size_t WriteColumns(ShapeWriter& out, const Spatial& spatial, std::size_t count)
{
    // Columns take consecutive ids because the loop makes no other Begin call. The containment
    // relation's id comes after the last column.
    std::size_t first = 0;
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t id = out.Begin();
        if (c == 0) first = id;
        out.Text() += "IFCCOLUMN(";
        out.GlobalId();
        out.Text() += ",$,'Column " + std::to_string(c + 1) + "',$,$,$,$,$,.COLUMN.)";
        out.EndLine();
    }
    out.Begin();
    out.Text() += "IFCRELCONTAINEDINSPATIALSTRUCTURE(";
    out.GlobalId();
    out.Text() += ",$,$,$,(";
    for (std::size_t c = 0; c < count; ++c) {
        if (c > 0) out.Text() += ',';
        out.Ref(first + c);
    }
    out.Text() += "),";
    out.Ref(spatial.storey);
    out.Text() += ')';
    out.EndLine();
    return first;
}

// Writes "(#a,#a,...)" for `times` repetitions of id, or the ids first.. first+times-1 when distinct.
void RefList(ShapeWriter& out, std::size_t first, std::size_t times, bool distinct)
{
    out.Text() += '(';
    for (std::size_t i = 0; i < times; ++i) {
        if (i > 0) out.Text() += ',';
        out.Ref(distinct ? first + i : first);
    }
    out.Text() += ')';
}

// The set of the columns: LoadBearing empty, then further properties; one relation to the columns.
void WriteColumnSet(ShapeWriter& out, std::size_t firstColumn, std::size_t columnEntries, bool columnsDistinct,
                    std::size_t propertyEntries, bool propertiesDistinct)
{
    std::size_t firstProperty = 0;
    // When properties are not distinct, only one property instance is written, and RefList names
    // it propertyEntries times. For example, n = 3 gives one LoadBearing instance listed as
    // (#p,#p,#p).
    const std::size_t properties = propertiesDistinct ? propertyEntries : 1;
    for (std::size_t p = 0; p < properties; ++p) {
        const std::size_t id = out.Begin();
        if (p == 0) {
            firstProperty = id;
            // The first property is always LoadBearing with an empty label, so every column
            // referred to by the set gets a result row from the requirement.
            out.Text() += "IFCPROPERTYSINGLEVALUE('LoadBearing',$,IFCLABEL(''),$)";
        } else {
            out.Text() += "IFCPROPERTYSINGLEVALUE('Property" + std::to_string(p) + "',$,IFCLABEL('Value'),$)";
        }
        out.EndLine();
    }
    const std::size_t set = out.Begin();
    out.Text() += "IFCPROPERTYSET(";
    out.GlobalId();
    out.Text() += ",$,'Pset_ColumnCommon',$,";
    RefList(out, firstProperty, propertyEntries, propertiesDistinct);
    out.Text() += ')';
    out.EndLine();
    out.Begin();
    out.Text() += "IFCRELDEFINESBYPROPERTIES(";
    out.GlobalId();
    out.Text() += ",$,$,$,";
    RefList(out, firstColumn, columnEntries, columnsDistinct);
    out.Text() += ',';
    out.Ref(set);
    out.Text() += ')';
    out.EndLine();
}

}  // namespace

const char* ShapeName(Shape shape)
{
    switch (shape) {
    case Shape::RepeatedEntries: return "repeated";
    case Shape::SharedSet: return "shared";
    case Shape::Storeys: return "storeys";
    }
    // This is reached only for a value outside the enumerators.
    return "";
}

bool ParseShape(const std::string& name, Shape& shape)
{
    // On a false result, shape is left as the caller passed it.
    for (const Shape candidate : {Shape::RepeatedEntries, Shape::SharedSet, Shape::Storeys}) {
        if (name == ShapeName(candidate)) {
            shape = candidate;
            return true;
        }
    }
    return false;
}

ShapeModel WriteShapeModel(const std::filesystem::path& ifcPath, Shape shape, std::size_t n)
{
    ShapeWriter out(ifcPath);
    Header(out, shape);
    switch (shape) {
    // A single column, named n times by one relation whose set names one property n times.
    case Shape::RepeatedEntries: {
        const Spatial spatial = WriteSpatial(out, 1);
        const std::size_t column = WriteColumns(out, spatial, 1);
        WriteColumnSet(out, column, n, false, n, false);
        break;
    }
    // n distinct columns share one set of n distinct properties.
    case Shape::SharedSet: {
        const Spatial spatial = WriteSpatial(out, 1);
        const std::size_t first = WriteColumns(out, spatial, n);
        WriteColumnSet(out, first, n, true, n, true);
        break;
    }
    // Only the spatial structure, with n storeys and no elements.
    case Shape::Storeys:
        WriteSpatial(out, n);
        break;
    }
    out.Text() += "ENDSEC;\nEND-ISO-10303-21;\n";
    // The trailer must already be in the buffer, because Close flushes it and then measures the
    // file.
    return out.Close();
}

std::vector<GridmarkTest::MappingRow> ShapeRequirementRows()
{
    return {{"STR", "IfcColumn", "COLUMN", "Pset_ColumnCommon", "LoadBearing"},
            {"ARC", "IfcBuildingStorey", "Need not specify", "Pset_BuildingStoreyCommon", "AboveGround"}};
}

}  // namespace GridmarkBench
