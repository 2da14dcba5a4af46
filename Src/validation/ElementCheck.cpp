#include "validation/ElementCheck.hpp"

#include "validation/PropertyValue.hpp"
#include "validation/ResultCsv.hpp"

#include <ifcparse/Ifc4.h>
#include <ifcparse/IfcFile.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Gridmark {

namespace {

const BV::UniString& NeedNotSpecify()
{
    static const BV::UniString text("Need not specify");
    return text;
}

// What the check needs of one IFC class, worked out once per class for one requirement table.
struct ClassInfo {
    BV::UniString name;
    std::string narrowName;  // as written to the result
    bool noPredefinedTypeClass = false;
    std::ptrdiff_t predefinedTypeIndex = -1;
    std::ptrdiff_t objectTypeIndex = -1;
    const PropertySetTable* needNotSpecify = nullptr;
    // PredefinedType literal (other than USERDEFINED) to the entry it resolves to; null: skipped.
    std::unordered_map<std::string, const PropertySetTable*> byLiteral;
};

ClassInfo MakeClassInfo(const IfcParse::declaration& declaration, BV::UniString className,
                        const RequirementTable& table)
{
    ClassInfo info;
    info.name = std::move(className);
    info.narrowName = info.name.ToCStr();
    for (const std::string_view noType : NoPredefinedTypeClasses) {
        if (info.name == BV::UniString(noType)) info.noPredefinedTypeClass = true;
    }
    if (const IfcParse::entity* entity = declaration.as_entity()) {
        info.predefinedTypeIndex = entity->attribute_index("PredefinedType");
        info.objectTypeIndex = entity->attribute_index("ObjectType");
    }
    info.needNotSpecify = table.GetPtr(ClassKey(info.name, NeedNotSpecify()));
    return info;
}

ElementRequirement Required(const PropertySetTable* sets)
{
    if (sets == nullptr) return {};
    if (sets->IsEmpty()) return {ElementRequirement::Outcome::Unrequired, nullptr};
    return {ElementRequirement::Outcome::Required, sets};
}

const PropertySetTable* LookUp(const ClassInfo& info, const BV::UniString& typeText, const RequirementTable& table)
{
    if (const PropertySetTable* exact = table.GetPtr(ClassKey(info.name, typeText))) return exact;
    return info.needNotSpecify;
}

ElementRequirement Resolve(const Ifc4::IfcObject& element, ClassInfo& info, const RequirementTable& table,
                           bool useNoPredefinedTypeClasses)
{
    if (useNoPredefinedTypeClasses && info.noPredefinedTypeClass) return Required(info.needNotSpecify);

    // A class without the attribute is skipped, as asking it for one fails.
    if (info.predefinedTypeIndex < 0) return {};
    // A value of another kind than an enumeration (or a text, below) cannot be read as one and ends the
    // check of the element with the library's message.
    const AttributeValue predefinedType =
        element.data().get_attribute_value(static_cast<std::size_t>(info.predefinedTypeIndex));
    // An unset PredefinedType says no more than NOTDEFINED does.
    const std::string literal = predefinedType.isNull() ? std::string("NOTDEFINED") : std::string(predefinedType);

    if (literal == "USERDEFINED") {
        if (info.objectTypeIndex < 0) return {};
        const AttributeValue objectType =
            element.data().get_attribute_value(static_cast<std::size_t>(info.objectTypeIndex));
        if (objectType.isNull()) return {};
        return Required(LookUp(info, BV::UniString(std::string(objectType)), table));
    }

    const auto cached = info.byLiteral.find(literal);
    if (cached != info.byLiteral.end()) return Required(cached->second);
    const PropertySetTable* sets =
        LookUp(info, literal == "NOTDEFINED" ? NeedNotSpecify() : BV::UniString(literal), table);
    info.byLiteral.emplace(literal, sets);
    return Required(sets);
}

bool IsMissingValue(const Ifc4::IfcPropertySingleValue& property)
{
    const Ifc4::IfcValue* value = property.NominalValue();
    if (value == nullptr) return true;
    const AttributeValue argument = value->data().get_attribute_value(0);
    return argument.isNull() || IsEmptyArgument(argument);
}

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool IsBlank(char c)
{
    return BV::UniString::IsWhiteSpace(static_cast<unsigned char>(c));
}

bool HasCountedPrefix(std::string_view name)
{
    return name.starts_with("SGPset_") || name.starts_with("Pset_");
}

// Look-ups into one requirement (one entry of the table), made when the requirement is first used and
// kept for the run: a set by its name, and within a set each required name's positions in its list.
// The views point into the table, which outlives the check.
struct RequiredNames {
    std::unordered_map<std::u16string_view, std::uint32_t> idByName;  // distinct names of the list
    std::vector<std::vector<std::uint32_t>> positions;                 // per id: its places in the list, in order
};

struct RequirementIndex {
    std::unordered_map<std::u16string_view, std::uint32_t> entryBySet;
    std::vector<std::unique_ptr<RequiredNames>> names;  // per entry, made when the set is first met
};

RequirementIndex MakeRequirementIndex(const PropertySetTable& requirement)
{
    RequirementIndex index;
    index.entryBySet.reserve(requirement.GetSize());
    std::uint32_t entry = 0;
    for (const auto& set : requirement) index.entryBySet.emplace(set.key.Units(), entry++);
    index.names.resize(requirement.GetSize());
    return index;
}

const RequiredNames& NamesOf(RequirementIndex& index, const PropertySetTable::Entry& entry, std::uint32_t at)
{
    std::unique_ptr<RequiredNames>& names = index.names[at];
    if (names) return *names;
    names = std::make_unique<RequiredNames>();
    const PropertyNameList& list = entry.value;
    for (std::uint32_t i = 0; i < list.GetSize(); ++i) {
        const auto [found, added] =
            names->idByName.emplace(list[i].Units(), static_cast<std::uint32_t>(names->positions.size()));
        if (added) names->positions.emplace_back();
        names->positions[found->second].push_back(i);
    }
    return *names;
}

// The narrow text as the UTF-16 units it has after conversion to a UniString. ASCII is widened into the
// buffer, which spares the conversion for nearly every name of a real model.
std::u16string_view WideUnits(std::string_view narrow, std::u16string& buffer)
{
    if (IsAscii(narrow)) {
        buffer.assign(narrow.begin(), narrow.end());
    } else {
        const BV::UniString converted(narrow);
        buffer.assign(converted.Units());
    }
    return buffer;
}

// Findings of one element, held as references into its requirement: a set is one of its entries and a
// property name is one of that entry's required names, so nothing is copied until a row is written.
// Sets keep the order they were entered in; names are kept as (slot of their set, name) in the order
// added and grouped by set only when the text is built.
struct FindingTable {
    static constexpr std::uint32_t NoSlot = 0xFFFFFFFF;

    const PropertySetTable* requirement = nullptr;
    std::vector<std::uint32_t> sets;    // requirement entry per slot
    std::vector<std::uint32_t> slotOf;  // per requirement entry: its slot, or NoSlot
    std::vector<std::pair<std::uint32_t, const BV::UniString*>> names;
    std::vector<std::uint32_t> grouped;  // scratch of Grouped

    bool IsEmpty() const { return sets.empty(); }
    void Start(const PropertySetTable& table)
    {
        requirement = &table;
        sets.clear();
        names.clear();
        slotOf.assign(table.GetSize(), NoSlot);
    }
    bool Has(std::uint32_t entry) const { return slotOf[entry] != NoSlot; }
    // The entry's slot, created at the end when it has none.
    std::uint32_t Slot(std::uint32_t entry)
    {
        if (slotOf[entry] == NoSlot) {
            slotOf[entry] = static_cast<std::uint32_t>(sets.size());
            sets.push_back(entry);
        }
        return slotOf[entry];
    }
    const BV::UniString& SetName(std::uint32_t slot) const { return (requirement->begin() + sets[slot])->key; }

    // Calls visit(slot, names of the slot in the order added) for each slot in order; one counting pass.
    template <typename Visit>
    void Grouped(Visit visit)
    {
        std::vector<std::uint32_t>& start = grouped;
        start.assign(sets.size() + 1, 0);
        for (const auto& [slot, name] : names) ++start[slot + 1];
        for (std::size_t slot = 0; slot < sets.size(); ++slot) start[slot + 1] += start[slot];
        std::vector<const BV::UniString*> ordered(names.size());
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (const auto& [slot, name] : names) ordered[next[slot]++] = name;
        for (std::uint32_t slot = 0; slot < sets.size(); ++slot) {
            visit(slot, std::span<const BV::UniString* const>(ordered.data() + start[slot], ordered.data() + start[slot + 1]));
        }
    }
    std::string ListText(ListTextBuilder& builder)
    {
        Grouped([&](std::uint32_t slot, std::span<const BV::UniString* const> group) {
            builder.BeginSet(SetName(slot));
            for (const BV::UniString* name : group) builder.AddProperty(*name);
        });
        return builder.Finish();
    }
    PropertySetTable ToTable()
    {
        PropertySetTable table;
        Grouped([&](std::uint32_t slot, std::span<const BV::UniString* const> group) {
            PropertyNameList& list = table[SetName(slot)];
            for (const BV::UniString* name : group) list.Push(*name);
        });
        return table;
    }
};

// What one property set gave against one required set, worked out the first time the set is met under
// that requirement and applied as it stands to every element the set is related to: the required places
// whose single value it holds empty, then those it left pending, each in order, as two runs of the pool.
struct SetOutcome {
    std::uint64_t appliedTo = 0;  // the element it was last applied to, so a set listed again counts once
    std::uint32_t start = 0;
    std::uint32_t emptyCount = 0;
    std::uint32_t pendingCount = 0;
};

struct SetOutcomeKey {
    const PropertyNameList* required;
    unsigned int setId;
    bool operator==(const SetOutcomeKey&) const = default;
};

struct SetOutcomeKeyHash {
    std::size_t operator()(const SetOutcomeKey& key) const
    {
        return std::hash<const void*>()(key.required) ^ (std::hash<unsigned int>()(key.setId) * 0x9E3779B97F4A7C15ull);
    }
};

// Per-element working data, kept between elements so that its buffers are reused.
struct ElementScratch {
    FindingTable missingProperties;
    FindingTable missingValues;
    std::vector<char> foundSets;          // per requirement entry: its set was met
    std::vector<char> pending;            // per required property of the set being checked
    std::vector<std::uint32_t> taken;     // per distinct required name of that set: how many were found
    std::vector<unsigned int> takenBy;    // per required property: the property instance that took it
    std::u16string nameUnits;
    std::unordered_map<const PropertySetTable*, RequirementIndex> indexes;
    std::unordered_map<SetOutcomeKey, SetOutcome, SetOutcomeKeyHash> outcomes;
    std::vector<std::uint32_t> outcomePlaces;
    std::uint64_t element = 0;  // counts the elements checked
    ListTextBuilder listText;

    RequirementIndex& IndexOf(const PropertySetTable& requirement)
    {
        auto found = indexes.find(&requirement);
        if (found == indexes.end()) found = indexes.emplace(&requirement, MakeRequirementIndex(requirement)).first;
        return found->second;
    }
};

// The requirement entry under the set's trimmed name when the set counts, else none.
std::optional<std::uint32_t> CountedSet(const Ifc4::IfcPropertySet& set, const RequirementIndex& index,
                                        std::u16string& buffer)
{
    const boost::optional<std::string> rawName = set.Name();
    // Both counted prefixes hold "Pset_"; most sets of a real model are passed over here.
    if (!rawName || rawName->find("Pset_") == std::string::npos) return std::nullopt;
    std::u16string_view name;
    BV::UniString trimmed;
    if (IsAscii(*rawName)) {
        std::string_view narrow = *rawName;
        // The white space that Trim removes from an ASCII text is ASCII itself.
        while (!narrow.empty() && IsBlank(narrow.front())) narrow.remove_prefix(1);
        while (!narrow.empty() && IsBlank(narrow.back())) narrow.remove_suffix(1);
        if (!HasCountedPrefix(narrow)) return std::nullopt;
        name = WideUnits(narrow, buffer);
    } else {
        trimmed = BV::UniString(*rawName);
        trimmed.Trim();
        if (!trimmed.BeginsWith("SGPset_") && !trimmed.BeginsWith("Pset_")) return std::nullopt;
        name = trimmed.Units();
    }
    const auto found = index.entryBySet.find(name);
    if (found == index.entryBySet.end()) return std::nullopt;
    return found->second;
}

// Reads the set's properties against one required set. A property instance the set lists more than once
// is read once: a set is a set, and a repeated entry must not take a second place of its name.
SetOutcome ReadSetOutcome(const Ifc4::IfcPropertySet& set, const PropertyNameList& required, const RequiredNames& names,
                          ElementScratch& scratch)
{
    std::vector<char>& pending = scratch.pending;
    pending.assign(required.GetSize(), 1);
    scratch.taken.assign(names.positions.size(), 0);
    scratch.takenBy.resize(required.GetSize());
    std::vector<std::uint32_t>& pool = scratch.outcomePlaces;
    SetOutcome outcome;
    outcome.start = static_cast<std::uint32_t>(pool.size());
    const aggregate_of<Ifc4::IfcProperty>::ptr properties = set.HasProperties();
    for (const Ifc4::IfcProperty* property : *properties) {
        const std::string name = property->Name();
        const auto known = names.idByName.find(WideUnits(name, scratch.nameUnits));
        if (known == names.idByName.end()) continue;
        // The first still pending place of the name: places are taken in list order.
        const std::vector<std::uint32_t>& places = names.positions[known->second];
        std::uint32_t& taken = scratch.taken[known->second];
        if (taken == places.size()) continue;
        const unsigned int id = property->id();
        bool again = false;
        for (std::uint32_t i = 0; i < taken && !again; ++i) again = scratch.takenBy[places[i]] == id;
        if (again) continue;
        const std::uint32_t at = places[taken];
        const auto* single = property->as<Ifc4::IfcPropertySingleValue>();
        const bool missingValue = single != nullptr && IsMissingValue(*single);
        ++taken;
        pending[at] = 0;
        scratch.takenBy[at] = id;
        if (missingValue) pool.push_back(at);
    }
    outcome.emptyCount = static_cast<std::uint32_t>(pool.size()) - outcome.start;
    for (std::uint32_t at = 0; at < pending.size(); ++at) {
        if (pending[at]) pool.push_back(at);
    }
    outcome.pendingCount = static_cast<std::uint32_t>(pool.size()) - outcome.start - outcome.emptyCount;
    return outcome;
}

void CheckPropertySet(const Ifc4::IfcPropertySet& set, const PropertySetTable& requirement, RequirementIndex& index,
                      ElementScratch& scratch)
{
    const std::optional<std::uint32_t> counted = CountedSet(set, index, scratch.nameUnits);
    if (!counted) return;
    const std::uint32_t entryIndex = *counted;
    const PropertySetTable::Entry& entry = *(requirement.begin() + entryIndex);
    const PropertyNameList& required = entry.value;

    auto [known, added] = scratch.outcomes.try_emplace(SetOutcomeKey{&required, set.id()});
    // A set that cannot be read ends the check, and the scratch with it.
    if (added) known->second = ReadSetOutcome(set, required, NamesOf(index, entry, entryIndex), scratch);
    SetOutcome& outcome = known->second;
    if (outcome.appliedTo == scratch.element) return;
    outcome.appliedTo = scratch.element;
    scratch.foundSets[entryIndex] = 1;

    const std::uint32_t* places = scratch.outcomePlaces.data() + outcome.start;
    FindingTable& values = scratch.missingValues;
    for (std::uint32_t i = 0; i < outcome.emptyCount; ++i)
        values.names.emplace_back(values.Slot(entryIndex), &required[places[i]]);

    // A set that already has missing properties keeps its entry.
    FindingTable& missing = scratch.missingProperties;
    if (outcome.pendingCount == 0 || missing.Has(entryIndex)) return;
    const std::uint32_t slot = missing.Slot(entryIndex);
    for (std::uint32_t i = 0; i < outcome.pendingCount; ++i)
        missing.names.emplace_back(slot, &required[places[outcome.emptyCount + i]]);
}

void CollectFindingRefs(const Ifc4::IfcObject& element, const PropertySetTable& requirement, ElementScratch& scratch)
{
    ++scratch.element;
    scratch.missingProperties.Start(requirement);
    scratch.missingValues.Start(requirement);
    scratch.foundSets.assign(requirement.GetSize(), 0);
    RequirementIndex& index = scratch.IndexOf(requirement);
    const aggregate_of<Ifc4::IfcRelDefinesByProperties>::ptr relations = element.IsDefinedBy();
    for (const Ifc4::IfcRelDefinesByProperties* relation : *relations) {
        const Ifc4::IfcPropertySetDefinitionSelect* definition = relation->RelatingPropertyDefinition();
        // Quantity sets, predefined sets and sets of definitions carry no property list.
        const auto* set = definition != nullptr ? definition->as<Ifc4::IfcPropertySet>() : nullptr;
        if (set != nullptr) CheckPropertySet(*set, requirement, index, scratch);
    }
    // Required sets not met, with their whole lists, after the sets met with properties missing.
    FindingTable& missing = scratch.missingProperties;
    std::uint32_t entryIndex = 0;
    for (const auto& entry : requirement) {
        const std::uint32_t at = entryIndex++;
        if (scratch.foundSets[at] != 0 || entry.value.IsEmpty() || missing.Has(at)) continue;
        const std::uint32_t slot = missing.Slot(at);
        for (const BV::UniString& name : entry.value) missing.names.emplace_back(slot, &name);
    }
}

void CheckElementWith(const Ifc4::IfcObject& element, ClassInfo& info, const RequirementTable& table,
                      bool useNoPredefinedTypeClasses, ElementScratch& scratch, std::ostream& result)
{
    const ElementRequirement requirement = Resolve(element, info, table, useNoPredefinedTypeClasses);
    if (requirement.outcome != ElementRequirement::Outcome::Required) return;
    CollectFindingRefs(element, *requirement.sets, scratch);
    if (scratch.missingProperties.IsEmpty() && scratch.missingValues.IsEmpty()) return;

    const AttributeValue globalIdValue = element.data().get_attribute_value(0);
    const std::string globalId = globalIdValue.isNull() ? std::string() : std::string(globalIdValue);
    const AttributeValue nameValue = element.data().get_attribute_value(2);
    const std::string name = nameValue.isNull() ? std::string() : std::string(nameValue);
    const std::string propertiesText = scratch.missingProperties.ListText(scratch.listText);
    const std::string valuesText = scratch.missingValues.ListText(scratch.listText);
    // The GlobalId is the row's key and is written as the library's bytes, which the reader lets hold no
    // NUL; the name is written up to a zero byte, and an unset name is an empty field.
    WriteResultLine(result, globalId, std::string_view(name.c_str()),
                    info.narrowName, propertiesText, valuesText);
}

// "#15 IfcWall 1Oq3bH7Nz0XvK6m9cTeW02", without the GlobalId when that cannot be read either.
std::string DescribeElement(const Ifc4::IfcObject& element, const ClassInfo& info)
{
    std::string text = "#" + std::to_string(element.id()) + " " + info.narrowName;
    try {
        const AttributeValue globalId = element.data().get_attribute_value(0);
        if (!globalId.isNull()) text += " " + std::string(globalId);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The element is named by its number and class alone.
    }
    return text;
}

template <typename List>
void CheckList(const List& list, std::unordered_map<const IfcParse::declaration*, ClassInfo>& classes,
               const RequirementTable& table, bool useNoPredefinedTypeClasses, ElementScratch& scratch,
               std::ostream& result)
{
    for (const Ifc4::IfcObject* element : *list) {
        const IfcParse::declaration& declaration = element->declaration();
        auto known = classes.find(&declaration);
        if (known == classes.end()) {
            known = classes.emplace(&declaration, MakeClassInfo(declaration, BV::UniString(declaration.name()), table))
                        .first;
        }
        try {
            CheckElementWith(*element, known->second, table, useNoPredefinedTypeClasses, scratch, result);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            throw ElementCheckError(DescribeElement(*element, known->second), error.what());
        } catch (...) {
            throw ElementCheckError(DescribeElement(*element, known->second), "an error of an unknown kind");
        }
    }
}

}  // namespace

ElementRequirement ResolveElementRequirement(const Ifc4::IfcObject& element, const BV::UniString& className,
                                             const RequirementTable& table, bool useNoPredefinedTypeClasses)
{
    ClassInfo info = MakeClassInfo(element.declaration(), className, table);
    return Resolve(element, info, table, useNoPredefinedTypeClasses);
}

ElementFindings CollectFindings(const Ifc4::IfcObject& element, const PropertySetTable& requirement)
{
    ElementScratch scratch;
    CollectFindingRefs(element, requirement, scratch);
    return {scratch.missingProperties.ToTable(), scratch.missingValues.ToTable()};
}

void CheckElement(const Ifc4::IfcObject& element, const RequirementTable& table, bool useNoPredefinedTypeClasses,
                  std::ostream& result)
{
    const IfcParse::declaration& declaration = element.declaration();
    ClassInfo info = MakeClassInfo(declaration, BV::UniString(declaration.name()), table);
    ElementScratch scratch;
    CheckElementWith(element, info, table, useNoPredefinedTypeClasses, scratch, result);
}

void CheckModelElements(IfcParse::IfcFile& file, const RequirementTable& table, std::ostream& result)
{
    // One cache for all passes: a class is either a product or a system.
    std::unordered_map<const IfcParse::declaration*, ClassInfo> classes;
    ElementScratch scratch;
    {
        const auto products = file.instances_by_type<Ifc4::IfcProduct>();
        CheckList(products, classes, table, true, scratch, result);
    }
    {
        const auto systems = file.instances_by_type<Ifc4::IfcDistributionSystem>();
        CheckList(systems, classes, table, false, scratch, result);
    }
    {
        const auto systems = file.instances_by_type<Ifc4::IfcBuildingSystem>();
        CheckList(systems, classes, table, false, scratch, result);
    }
}

}  // namespace Gridmark
