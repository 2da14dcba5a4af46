#include "validation/ElementCheck.hpp"

#include "validation/PropertyValue.hpp"
#include "validation/ResultCsv.hpp"

#include <ifcparse/Ifc4.h>
#include <ifcparse/IfcFile.h>

#include <exception>
#include <new>
#include <string>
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

    try {
        // A class without the attribute is skipped, as asking it for one fails.
        if (info.predefinedTypeIndex < 0) return {};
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
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Whatever else stops the key from being read skips the element.
        return {};
    }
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

// Whether the narrow text, turned into a UniString, equals text. ASCII is compared in place, which
// spares the conversion for nearly every name of a real model.
bool EqualsText(std::string_view narrow, const BV::UniString& text)
{
    const std::u16string_view units = text.Units();
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        const auto c = static_cast<unsigned char>(narrow[i]);
        if (c >= 0x80) return BV::UniString(narrow) == text;
        if (i >= units.size() || units[i] != c) return false;
    }
    return narrow.size() == units.size();
}

// The narrow text as it is after a round trip through a UniString.
std::string_view AsWritten(std::string_view narrow, std::string& converted)
{
    if (IsAscii(narrow)) return narrow;
    converted = BV::UniString(narrow).ToCStr();
    return converted;
}

bool IsBlank(char c)
{
    return BV::UniString::IsWhiteSpace(static_cast<unsigned char>(c));
}

bool HasCountedPrefix(std::string_view name)
{
    return name.starts_with("SGPset_") || name.starts_with("Pset_");
}

// Findings of one element, held as references into its requirement: a set name is one of its keys and
// a property name is equal to one of its required names, so nothing is copied until a row is written.
// Each table keeps its sets in entry order and its names as (entry, name) in the order added.
struct FindingTable {
    std::vector<const BV::UniString*> sets;
    std::vector<std::pair<std::size_t, const BV::UniString*>> names;

    bool IsEmpty() const { return sets.empty(); }
    void Clear()
    {
        sets.clear();
        names.clear();
    }
    std::size_t EntryOf(const BV::UniString* set) const
    {
        std::size_t entry = 0;
        while (entry < sets.size() && sets[entry] != set) ++entry;
        return entry;
    }
    // The set's entry, created at the end when it has none.
    std::size_t Entry(const BV::UniString* set)
    {
        const std::size_t entry = EntryOf(set);
        if (entry == sets.size()) sets.push_back(set);
        return entry;
    }
    std::string ListText(ListTextBuilder& builder) const
    {
        for (std::size_t entry = 0; entry < sets.size(); ++entry) {
            builder.BeginSet(*sets[entry]);
            for (const auto& [owner, name] : names) {
                if (owner == entry) builder.AddProperty(*name);
            }
        }
        return builder.Finish();
    }
    PropertySetTable ToTable() const
    {
        PropertySetTable table;
        for (std::size_t entry = 0; entry < sets.size(); ++entry) {
            PropertyNameList& list = table[*sets[entry]];
            for (const auto& [owner, name] : names) {
                if (owner == entry) list.Push(*name);
            }
        }
        return table;
    }
};

// Per-element working data, kept between elements so that its buffers are reused.
struct ElementScratch {
    FindingTable missingProperties;
    FindingTable missingValues;
    std::vector<char> foundSets;  // per requirement entry: its set was met
    std::vector<char> pending;    // per required property of the set being checked
    ListTextBuilder listText;
};

// The requirement entry under the set's trimmed name when the set counts, else null.
const PropertySetTable::Entry* CountedSet(const Ifc4::IfcPropertySet& set, const PropertySetTable& requirement)
{
    const boost::optional<std::string> rawName = set.Name();
    // Both counted prefixes hold "Pset_"; most sets of a real model are passed over here.
    if (!rawName || rawName->find("Pset_") == std::string::npos) return nullptr;
    if (IsAscii(*rawName)) {
        std::string_view name = *rawName;
        // The white space that Trim removes from an ASCII text is ASCII itself.
        while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
        while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
        if (!HasCountedPrefix(name)) return nullptr;
        for (const auto& entry : requirement) {
            if (EqualsText(name, entry.key)) return &entry;
        }
        return nullptr;
    }
    BV::UniString name(*rawName);
    name.Trim();
    if (!name.BeginsWith("SGPset_") && !name.BeginsWith("Pset_")) return nullptr;
    for (const auto& entry : requirement) {
        if (entry.key == name) return &entry;
    }
    return nullptr;
}

void CheckPropertySet(const Ifc4::IfcPropertySet& set, const PropertySetTable& requirement, ElementScratch& scratch)
{
    const PropertySetTable::Entry* counted = CountedSet(set, requirement);
    if (counted == nullptr) return;
    const aggregate_of<Ifc4::IfcProperty>::ptr properties = set.HasProperties();
    scratch.foundSets[static_cast<std::size_t>(counted - &*requirement.begin())] = 1;

    const PropertyNameList& required = counted->value;
    std::vector<char>& pending = scratch.pending;
    pending.assign(required.GetSize(), 1);
    for (const Ifc4::IfcProperty* property : *properties) {
        const std::string name = property->Name();
        std::size_t at = 0;
        while (at < pending.size() && !(pending[at] && EqualsText(name, required[at]))) ++at;
        if (at == pending.size()) continue;
        const auto* single = property->as<Ifc4::IfcPropertySingleValue>();
        const bool missingValue = single != nullptr && IsMissingValue(*single);
        pending[at] = 0;
        if (missingValue) {
            FindingTable& values = scratch.missingValues;
            values.names.emplace_back(values.Entry(&counted->key), &required[at]);
        }
    }

    // A set that already has missing properties keeps its entry.
    FindingTable& missing = scratch.missingProperties;
    const std::size_t entry = missing.EntryOf(&counted->key);
    if (entry < missing.sets.size()) return;
    bool any = false;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (!pending[i]) continue;
        any = true;
        missing.names.emplace_back(entry, &required[i]);
    }
    if (any) missing.sets.push_back(&counted->key);
}

void CollectFindingRefs(const Ifc4::IfcObject& element, const PropertySetTable& requirement, ElementScratch& scratch)
{
    scratch.missingProperties.Clear();
    scratch.missingValues.Clear();
    scratch.foundSets.assign(requirement.GetSize(), 0);
    const aggregate_of<Ifc4::IfcRelDefinesByProperties>::ptr relations = element.IsDefinedBy();
    for (const Ifc4::IfcRelDefinesByProperties* relation : *relations) {
        const Ifc4::IfcPropertySetDefinitionSelect* definition = relation->RelatingPropertyDefinition();
        // Quantity sets, predefined sets and sets of definitions carry no property list.
        const auto* set = definition != nullptr ? definition->as<Ifc4::IfcPropertySet>() : nullptr;
        if (set != nullptr) CheckPropertySet(*set, requirement, scratch);
    }
    // Required sets not met, with their whole lists, after the sets met with properties missing.
    FindingTable& missing = scratch.missingProperties;
    std::size_t index = 0;
    for (const auto& entry : requirement) {
        const bool met = scratch.foundSets[index++] != 0;
        if (!met && !entry.value.IsEmpty() && missing.EntryOf(&entry.key) == missing.sets.size()) {
            const std::size_t added = missing.sets.size();
            missing.sets.push_back(&entry.key);
            for (const BV::UniString& name : entry.value) missing.names.emplace_back(added, &name);
        }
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
    const std::string rawGlobalId = globalIdValue.isNull() ? std::string() : std::string(globalIdValue);
    std::string convertedGlobalId;
    const AttributeValue nameValue = element.data().get_attribute_value(2);
    const std::string name = nameValue.isNull() ? std::string() : std::string(nameValue);
    const std::string propertiesText = scratch.missingProperties.ListText(scratch.listText);
    const std::string valuesText = scratch.missingValues.ListText(scratch.listText);
    // The name is written as the library's bytes, up to a zero byte; an unset name is an empty field.
    WriteResultLine(result, AsWritten(rawGlobalId, convertedGlobalId), std::string_view(name.c_str()),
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
