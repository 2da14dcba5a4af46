/*
 * Generates the synthetic IFC4 STEP file in one forward pass. ModelWriter writes the header,
 * context, spatial structure, elements, systems and containment relations in that order, taking
 * classes, types and property sets from the catalogue and values from a seeded counter-based
 * generator. All text goes through StepOut, which buffers about a megabyte between fwrite calls
 * and counts the bytes written. Instance ids come from one counter starting at 1, and ids needed
 * later (owner history, units, placements, storeys, per-storey elements) are kept in fields, so
 * the write steps must run in order. GlobalIds use a separate counter mixed with a seed-derived
 * value.
 */
#include "ModelGenerator.hpp"

#include "SyntheticCatalogue.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace GridmarkBench {

namespace {

// Sixty-four characters; EncodeGlobalId uses each 6-bit group of the value as an index into this
// table.
constexpr char GlobalIdAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

// Shares in thousandths.
constexpr unsigned MissingSetShare = 40;
// Checked only when PropertySet is called with dropSome, so the exporter set always keeps all its
// properties.
constexpr unsigned MissingPropertyShare = 60;
constexpr unsigned EmptyValueShare = 50;
// Each owner, whether spatial, element or system, gets the exporter set with a 400 in 1000 chance,
// after its class sets.
constexpr unsigned ExporterSetShare = 400;
// Applies only to classes that name a quantity set.
constexpr unsigned QuantitySetShare = 300;
// WriteSystems makes elementCount / 500 systems, raised to the number of system classes if that is
// larger: 1,000 elements give 2 before that raise.
constexpr std::size_t ElementsPerSystem = 500;
// Storeys are elementCount / 5000 + 1, capped at MaxStoreys: 1,000 elements give 1 storey, 12,000
// give 3, 500,000 give 40.
constexpr std::size_t ElementsPerStorey = 5000;
constexpr std::size_t MaxStoreys = 40;

std::uint64_t Mix64(std::uint64_t x)
{
    // splitmix64's finaliser: a bijection, so distinct inputs give distinct outputs.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        // Each draw adds a fixed step to the state and mixes it, so the n-th draw depends only on
        // the seed and n. The file repeats for a seed only while the order and number of draws
        // stay the same, so adding a draw anywhere changes everything written after it.
        state_ += 0x9e3779b97f4a7c15ULL;
        return Mix64(state_);
    }
    // bound must be nonzero, or the remainder divides by zero.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>((Next() >> 11) % bound); }
    // Chance(40) is true when the draw is 0 to 39 of 0 to 999, that is 4%.
    bool Chance(unsigned perMille) { return Below(1000) < perMille; }

private:
    std::uint64_t state_;
};

const std::array<std::string_view, 12> LabelValues = {
    "Concrete", "Brick", "Steel", "Timber", "Gypsum board", "Glass", "Aluminium", "2HR", "1HR", "C32/40",
    "Precast", "Cast in situ"};
const std::array<std::string_view, 6> EnumerationValues = {"PAINT", "PLASTER", "TILE", "C30/37", "C40/50", "LAMINATED"};

// Buffered STEP text output.
class StepOut {
public:
    // Binary mode keeps each "\n" as one byte, so the counted bytes match the file size.
    explicit StepOut(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb"))
    {
        if (!file_) throw std::runtime_error("cannot write " + path.string());
        // EndLine flushes only once the buffer has reached BufferSize, so the buffer can run past
        // it by one line; the extra reserve usually covers that line without reallocating.
        buffer_.reserve(BufferSize + 4096);
    }

    StepOut& operator<<(std::string_view text)
    {
        buffer_.append(text);
        return *this;
    }
    StepOut& operator<<(char c)
    {
        buffer_.push_back(c);
        return *this;
    }
    StepOut& Number(std::uint64_t value)
    {
        char digits[24];
        // Twenty-four characters hold the 20 digits of any 64-bit value.
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        buffer_.append(digits, result.ptr);
        return *this;
    }
    StepOut& Ref(std::size_t id) { return (*this << '#').Number(id); }
    // "#a,#b,...", the inside of a STEP list of references.
    StepOut& Refs(const std::vector<std::size_t>& ids)
    {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i != 0) *this << ',';
            Ref(ids[i]);
        }
        return *this;
    }
    // A STEP real with two decimals from hundredths.
    StepOut& Hundredths(std::uint64_t hundredths)
    {
        // Hundredths(400000) writes "4000.00" and Hundredths(5) writes "0.05"; the remainder is
        // always written as two digits.
        Number(hundredths / 100) << '.';
        const auto rest = hundredths % 100;
        buffer_.push_back(static_cast<char>('0' + rest / 10));
        buffer_.push_back(static_cast<char>('0' + rest % 10));
        return *this;
    }
    StepOut& Quoted(std::string_view text)
    {
        buffer_.push_back('\'');
        buffer_.append(text);  // our texts hold no quote or backslash
        buffer_.push_back('\'');
        return *this;
    }
    // Ends an instance line; flushes now and then.
    void EndLine()
    {
        buffer_.append(";\n");
        // Flushing only at line ends means every fwrite ends on a complete instance line.
        if (buffer_.size() >= BufferSize) Flush();
    }
    std::uintmax_t Finish()
    {
        Flush();
        // fflush pushes stdio's buffer to the system here, so a write error throws instead of
        // being lost at fclose, whose result Closer ignores.
        if (std::fflush(file_.get()) != 0) throw std::runtime_error("cannot write the model file");
        // written_ counts every byte handed to fwrite, header and trailer included.
        return written_;
    }

private:
    static constexpr std::size_t BufferSize = 1 << 20;
    void Flush()
    {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size())
            throw std::runtime_error("cannot write the model file");
        written_ += buffer_.size();
        buffer_.clear();
    }

    // The deleter closes the file when the StepOut is destroyed, also when a constructor or write
    // throws.
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string buffer_;
    std::uintmax_t written_ = 0;
};

class ModelWriter {
public:
    // GlobalIds take nothing from random_, so adding or removing rooted instances does not by
    // itself shift the random values drawn for the rest of the file.
    ModelWriter(const std::filesystem::path& path, const ModelOptions& options)
        : out_(path), random_(options.seed), guidSeed_(Mix64(options.seed ^ 0x5bd1e995ULL)), options_(options)
    {
    }

    ModelSummary Write()
    {
        // WriteContext sets ownerHistory_, units_, axis_ and context_ for all later writers.
        // WriteSpatialStructure fills storeys_ and storeyPlacements_ for WriteElements, and
        // WriteContainment needs contained_, which WriteElements fills.
        WriteHeader();
        WriteContext();
        WriteSpatialStructure();
        WriteElements();
        WriteSystems();
        WriteContainment();
        out_ << "ENDSEC;\nEND-ISO-10303-21;\n";
        // Ids run from 1 to nextId_ - 1 with no gaps, so this is the instance count.
        summary_.instances = nextId_ - 1;
        // Finish must follow the trailer, or the trailer stays in the buffer unwritten.
        summary_.bytes = out_.Finish();
        return summary_;
    }

private:
    std::size_t NewId() { return nextId_++; }

    // Begins "#id=KEYWORD(" and returns id.
    std::size_t Begin(std::string_view keyword)
    {
        const std::size_t id = NewId();
        // Ids grow by one per Begin: the first call writes "#1=IFCPERSON(".
        out_.Ref(id) << '=' << keyword << '(';
        return id;
    }

    void GlobalId()
    {
        char text[22];
        const std::uint64_t counter = guidCounter_++;
        // The low half is a bijection of the counter, so every GlobalId of the file is distinct.
        EncodeGlobalId(Mix64(counter + guidSeed_), Mix64(counter ^ guidSeed_), text);
        out_.Quoted(std::string_view(text, sizeof text));
    }

    // The first two attributes of every rooted instance.
    void GlobalIdAndOwner()
    {
        GlobalId();
        out_ << ',';
        out_.Ref(ownerHistory_);
    }

    // GlobalId, owner history, then the name.
    void RootStart(std::string_view name, std::size_t number)
    {
        GlobalIdAndOwner();
        out_ << ",'" << name;
        // A number of 0 adds no suffix, giving 'Site', while RootStart("Level", 3) writes 'Level
        // 3'.
        if (number != 0) (out_ << ' ').Number(number);
        out_ << '\'';
    }

    void WriteHeader()
    {
        // The header is fixed text with a fixed timestamp, so it never makes two runs with one
        // seed differ.
        out_ << "ISO-10303-21;\nHEADER;\n"
                "FILE_DESCRIPTION(('ViewDefinition [ReferenceView_V2.0]'),'2;1');\n"
                "FILE_NAME('synthetic.ifc','2025-01-01T00:00:00',('Gridmark'),('Gridmark'),"
                "'Gridmark bench model generator','Gridmark bench','');\n"
                "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
    }

    void WriteContext()
    {
        const auto person = Begin("IFCPERSON");
        out_ << "$,'Author',$,$,$,$,$,$)";
        out_.EndLine();
        const auto organisation = Begin("IFCORGANIZATION");
        out_ << "$,'Gridmark',$,$,$)";
        out_.EndLine();
        const auto personOrg = Begin("IFCPERSONANDORGANIZATION");
        out_.Ref(person) << ',';
        out_.Ref(organisation) << ",$)";
        out_.EndLine();
        const auto application = Begin("IFCAPPLICATION");
        out_.Ref(organisation) << ",'1.0','Gridmark bench','GMBENCH')";
        out_.EndLine();
        // Every later rooted instance refers to this id through GlobalIdAndOwner, so it must be
        // written before any of them.
        ownerHistory_ = Begin("IFCOWNERHISTORY");
        out_.Ref(personOrg) << ',';
        out_.Ref(application) << ",$,.ADDED.,$,$,$,1735689600)";
        out_.EndLine();
        const auto length = Begin("IFCSIUNIT");
        out_ << "*,.LENGTHUNIT.,.MILLI.,.METRE.)";
        out_.EndLine();
        const auto area = Begin("IFCSIUNIT");
        out_ << "*,.AREAUNIT.,$,.SQUARE_METRE.)";
        out_.EndLine();
        units_ = Begin("IFCUNITASSIGNMENT");
        out_ << '(';
        out_.Ref(length) << ',';
        out_.Ref(area) << "))";
        out_.EndLine();
        const auto origin = Begin("IFCCARTESIANPOINT");
        out_ << "(0.,0.,0.))";
        out_.EndLine();
        axis_ = Begin("IFCAXIS2PLACEMENT3D");
        out_.Ref(origin) << ",$,$)";
        out_.EndLine();
        context_ = Begin("IFCGEOMETRICREPRESENTATIONCONTEXT");
        out_ << "$,'Model',3,1.E-05,";
        out_.Ref(axis_) << ",$)";
        out_.EndLine();
    }

    std::size_t Placement(std::size_t relativeTo)
    {
        const auto id = Begin("IFCLOCALPLACEMENT");
        // A relativeTo of 0 means an absolute placement written as $; ids start at 1, so 0 is
        // never a real id.
        if (relativeTo == 0) out_ << '$';
        else out_.Ref(relativeTo);
        out_ << ',';
        out_.Ref(axis_) << ')';
        out_.EndLine();
        return id;
    }

    void Aggregate(std::size_t whole, const std::vector<std::size_t>& parts)
    {
        Begin("IFCRELAGGREGATES");
        GlobalIdAndOwner();
        out_ << ",$,$,";
        out_.Ref(whole) << ",(";
        out_.Refs(parts) << "))";
        out_.EndLine();
    }

    void WriteSpatialStructure()
    {
        const auto& spatial = SpatialClasses();
        project_ = Begin("IFCPROJECT");
        RootStart("Synthetic project", 0);
        out_ << ",$,$,$,$,(";
        out_.Ref(context_) << "),";
        out_.Ref(units_) << ')';
        out_.EndLine();

        const auto sitePlacement = Placement(0);
        const auto site = Begin("IFCSITE");
        RootStart("Site", 0);
        out_ << ",$,$,";
        out_.Ref(sitePlacement) << ",$,$,.ELEMENT.,$,$,$,$,$)";
        out_.EndLine();
        WritePropertySets(site, spatial[0], 1);

        const auto buildingPlacement = Placement(sitePlacement);
        const auto building = Begin("IFCBUILDING");
        RootStart("Building", 0);
        out_ << ",$,$,";
        out_.Ref(buildingPlacement) << ",$,$,.ELEMENT.,$,$,$)";
        out_.EndLine();
        WritePropertySets(building, spatial[1], 1);

        // The storey count follows from the element count alone, so the storey count is the same
        // for every seed.
        std::size_t storeyCount = options_.elementCount / ElementsPerStorey + 1;
        if (storeyCount > MaxStoreys) storeyCount = MaxStoreys;
        std::vector<std::size_t> storeys;
        for (std::size_t s = 0; s < storeyCount; ++s) {
            const auto placement = Placement(buildingPlacement);
            const auto storey = Begin("IFCBUILDINGSTOREY");
            RootStart("Level", s + 1);
            out_ << ",$,$,";
            out_.Ref(placement) << ",$,$,.ELEMENT.,";
            // Storey s sits at s × 4000.00 in the file's length unit, millimetres by the unit
            // assignment above: 0.00, 4000.00, 8000.00, and so on.
            out_.Hundredths(s * 400000) << ')';
            out_.EndLine();
            WritePropertySets(storey, spatial[2], s + 1);
            storeys.push_back(storey);
            storeyPlacements_.push_back(placement);
        }
        Aggregate(project_, {site});
        Aggregate(site, {building});
        Aggregate(building, storeys);
        storeys_ = storeys;
        // One element list per storey, filled by WriteElements and read by WriteContainment.
        contained_.resize(storeys.size());
        summary_.storeys = storeys.size();
    }

    const TypeShare& DrawType(const ClassSpec& spec)
    {
        // Weighted pick: weights {3, 1} give a total of 4; a draw of 0 to 2 returns the first
        // type, and a draw of 3 becomes 0 after the subtraction and returns the second.
        unsigned total = 0;
        for (const auto& share : spec.types) total += share.weight;
        auto pick = static_cast<unsigned>(random_.Below(total));
        for (const auto& share : spec.types) {
            if (pick < share.weight) return share;
            pick -= share.weight;
        }
        return spec.types.back();
    }

    const ClassSpec& DrawElementClass()
    {
        const auto& classes = ElementClasses();
        unsigned total = 0;
        for (const auto& spec : classes) total += spec.weight;
        auto pick = static_cast<unsigned>(random_.Below(total));
        for (const auto& spec : classes) {
            if (pick < spec.weight) return spec;
            pick -= spec.weight;
        }
        return classes.back();
    }

    void ObjectType(const TypeShare& type)
    {
        if (type.objectType != nullptr) out_.Quoted(type.objectType);
        else out_ << '$';
    }
    void PredefinedType(const TypeShare& type)
    {
        if (type.literal != nullptr) out_ << '.' << type.literal << '.';
        else out_ << '$';
    }

    void WriteElements()
    {
        std::vector<std::size_t> perClass(ElementClasses().size(), 0);
        for (std::size_t i = 0; i < options_.elementCount; ++i) {
            // Elements fill storeys in order: with 12,000 elements and 3 storeys, elements 0 to
            // 3999 go to storey 0 and 4000 to 7999 to storey 1.
            const std::size_t storey = i * storeys_.size() / options_.elementCount;
            const ClassSpec& spec = DrawElementClass();
            const TypeShare& type = DrawType(spec);
            // The class index comes from the spec's address within ElementClasses(), so
            // DrawElementClass must return a reference into that same array. The number counts
            // this class's elements from 1.
            const std::size_t number = ++perClass[static_cast<std::size_t>(&spec - ElementClasses().data())];
            const auto element = Begin(spec.stepName);
            RootStart(spec.displayName, number);
            out_ << ",$,";
            ObjectType(type);
            out_ << ',';
            // The tag attribute is the per-class number written as text.
            out_.Ref(storeyPlacements_[storey]) << ",$,'";
            out_.Number(number) << "',";
            // Doors and windows carry two sizes before the predefined type: 2100.00 to 2690.00,
            // then 900.00 to 1490.00, both in steps of 10.00.
            if (spec.layout == EntityLayout::DoorOrWindow) {
                out_.Hundredths(210000 + random_.Below(60) * 1000) << ',';
                out_.Hundredths(90000 + random_.Below(60) * 1000) << ',';
                PredefinedType(type);
                out_ << ",$,$)";
            } else {
                PredefinedType(type);
                out_ << ')';
            }
            out_.EndLine();
            contained_[storey].push_back(element);
            WritePropertySets(element, spec, number);
            ++summary_.elements;
        }
    }

    void WriteSystems()
    {
        const auto& classes = SystemClasses();
        std::size_t count = options_.elementCount / ElementsPerSystem;
        if (count < classes.size()) count = classes.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Systems cycle through the system classes, so each class gets at least one system.
            const ClassSpec& spec = classes[i % classes.size()];
            const TypeShare& type = DrawType(spec);
            const auto system = Begin(spec.stepName);
            RootStart(spec.displayName, i + 1);
            out_ << ",$,";
            ObjectType(type);
            out_ << ',';
            // The two system layouts put an unset attribute on opposite sides of the predefined
            // type.
            if (spec.layout == EntityLayout::DistributionSystem) {
                out_ << "$,";
                PredefinedType(type);
                out_ << ')';
            } else {
                PredefinedType(type);
                out_ << ",$)";
            }
            out_.EndLine();
            WritePropertySets(system, spec, i + 1);
            ++summary_.systems;
        }
    }

    void WriteContainment()
    {
        for (std::size_t s = 0; s < storeys_.size(); ++s) {
            // A storey without elements gets no relation, so no relation is written with an empty
            // list.
            if (contained_[s].empty()) continue;
            Begin("IFCRELCONTAINEDINSPATIALSTRUCTURE");
            GlobalIdAndOwner();
            out_ << ",$,$,(";
            out_.Refs(contained_[s]) << "),";
            out_.Ref(storeys_[s]) << ')';
            out_.EndLine();
        }
    }

    // The value of one single-value property, empty now and then.
    void NominalValue(ValueKind kind, std::size_t number)
    {
        // Emptiness is drawn before the switch, so every kind takes this draw, Enumerated
        // included, even where the result is unused.
        const bool empty = random_.Chance(EmptyValueShare);
        switch (kind) {
        case ValueKind::Label:
            out_ << "IFCLABEL(";
            out_.Quoted(empty ? std::string_view() : LabelValues[random_.Below(LabelValues.size())]) << ')';
            break;
        case ValueKind::Identifier:
            if (empty) {
                out_ << "IFCIDENTIFIER('')";
            } else {
                out_ << "IFCIDENTIFIER('R-";
                out_.Number(number) << "')";
            }
            break;
        case ValueKind::Boolean:
            if (empty) out_ << '$';  // a boolean left unset
            else out_ << (random_.Chance(500) ? "IFCBOOLEAN(.T.)" : "IFCBOOLEAN(.F.)");
            break;
        case ValueKind::Integer:
            out_ << "IFCINTEGER(";
            // Empty integers and reals are written as 0, not left unset.
            out_.Number(empty ? 0 : 1 + random_.Below(240)) << ')';
            break;
        case ValueKind::Real:
            out_ << "IFCREAL(";
            out_.Hundredths(empty ? 0 : 1 + random_.Below(500)) << ')';
            break;
        case ValueKind::Length:
            out_ << "IFCLENGTHMEASURE(";
            // Lengths run from 50.00 to 5049.90 in steps of 0.10.
            out_.Hundredths(empty ? 0 : 5000 + random_.Below(50000) * 10) << ')';
            break;
        case ValueKind::Enumerated:
            break;  // not a single value
        }
    }

    std::size_t Property(const PropertySpec& property, std::size_t number)
    {
        // Enumerated properties are never empty: they always take a value from EnumerationValues
        // with one draw.
        if (property.kind == ValueKind::Enumerated) {
            const auto id = Begin("IFCPROPERTYENUMERATEDVALUE");
            out_.Quoted(property.name) << ",$,(IFCLABEL(";
            out_.Quoted(EnumerationValues[random_.Below(EnumerationValues.size())]) << ")),$)";
            out_.EndLine();
            return id;
        }
        const auto id = Begin("IFCPROPERTYSINGLEVALUE");
        out_.Quoted(property.name) << ",$,";
        // Only Identifier values use number, and they become 'R-<number>'.
        NominalValue(property.kind, number);
        out_ << ",$)";
        out_.EndLine();
        return id;
    }

    void DefinedBy(std::size_t owner, std::size_t definition)
    {
        Begin("IFCRELDEFINESBYPROPERTIES");
        GlobalIdAndOwner();
        out_ << ",$,$,(";
        out_.Ref(owner) << "),";
        out_.Ref(definition) << ')';
        out_.EndLine();
    }

    // A property or quantity set of the properties in ids_, named, given to owner. fieldsBeforeList are the
    // set's attributes between its name and its list.
    void SetOfIds(std::size_t owner, std::string_view keyword, std::string_view name, std::string_view fieldsBeforeList)
    {
        const auto setId = Begin(keyword);
        GlobalIdAndOwner();
        out_ << ',';
        out_.Quoted(name) << fieldsBeforeList << '(';
        out_.Refs(ids_) << "))";
        out_.EndLine();
        // Each set gets its own relation to its one owner.
        DefinedBy(owner, setId);
        ++summary_.propertySets;
        summary_.properties += ids_.size();
    }

    void PropertySet(std::size_t owner, const PropertySetSpec& set, std::size_t number, bool dropSome)
    {
        ids_.clear();
        for (const auto& property : set.properties) {
            if (dropSome && random_.Chance(MissingPropertyShare)) continue;
            ids_.push_back(Property(property, number));
        }
        // A set never ends empty: if every property was dropped, its first property is written.
        // This requires set.properties to be non-empty.
        if (ids_.empty()) ids_.push_back(Property(set.properties.front(), number));
        SetOfIds(owner, "IFCPROPERTYSET", set.name, ",$,");
    }

    void QuantitySet(std::size_t owner, const char* name)
    {
        static constexpr std::array<std::string_view, 3> Quantities = {"Length", "Width", "Height"};
        ids_.clear();
        for (const auto quantity : Quantities) {
            const auto id = Begin("IFCQUANTITYLENGTH");
            out_.Quoted(quantity) << ",$,$,";
            // Each quantity lies between 100.00 and 6099.99.
            out_.Hundredths(10000 + random_.Below(600000)) << ",$)";
            out_.EndLine();
            ids_.push_back(id);
        }
        SetOfIds(owner, "IFCELEMENTQUANTITY", name, ",$,'BaseQuantities',");
    }

    void WritePropertySets(std::size_t owner, const ClassSpec& spec, std::size_t number)
    {
        for (const auto& set : spec.propertySets) {
            if (random_.Chance(MissingSetShare)) continue;
            PropertySet(owner, set, number, true);
        }
        if (random_.Chance(ExporterSetShare)) PropertySet(owner, ExporterPropertySet(), number, false);
        if (spec.quantitySet != nullptr && random_.Chance(QuantitySetShare)) QuantitySet(owner, spec.quantitySet);
    }

    StepOut out_;
    Random random_;
    std::uint64_t guidSeed_;
    std::uint64_t guidCounter_ = 0;
    ModelOptions options_;
    ModelSummary summary_;
    std::size_t nextId_ = 1;
    std::size_t ownerHistory_ = 0;
    std::size_t units_ = 0;
    std::size_t axis_ = 0;
    std::size_t context_ = 0;
    std::size_t project_ = 0;
    std::vector<std::size_t> storeys_;
    std::vector<std::size_t> storeyPlacements_;
    std::vector<std::vector<std::size_t>> contained_;
    std::vector<std::size_t> ids_;
};

}  // namespace

void EncodeGlobalId(std::uint64_t high, std::uint64_t low, char out[22])
{
    // 128 bits: 2 in the first character, then 21 characters of 6 bits, most significant first.
    const unsigned __int128 value = (static_cast<unsigned __int128>(high) << 64) | low;
    // The top two bits give an index of 0 to 3, so the first character is always one of "0123".
    out[0] = GlobalIdAlphabet[static_cast<unsigned>(value >> 126)];
    for (int i = 1; i < 22; ++i) {
        // Shifts run from 120 for i = 1 down to 0 for i = 21, covering the remaining 126 of the
        // 128 bits.
        const int shift = 126 - 6 * i;
        out[i] = GlobalIdAlphabet[static_cast<unsigned>((value >> shift) & 0x3F)];
    }
}

ModelSummary WriteSyntheticModel(const std::filesystem::path& ifcPath, const ModelOptions& options)
{
    ModelWriter writer(ifcPath, options);
    return writer.Write();
}

}  // namespace GridmarkBench
