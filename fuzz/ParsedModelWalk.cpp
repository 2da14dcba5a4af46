/*
 * Hands a text the exchange-structure reader accepts to IfcOpenShell on its own thread, then reads
 * the parsed model three ways: every attribute of every instance, the host loader's GlobalId and
 * relation reads, and, for IFC4 files only, the add-on's product check. ReadParseAndWalk runs the
 * reader first and starts the parser thread only for text it read; it waits on that thread, so the
 * text Parse points at stays alive throughout. Each walk catches std::exception at the level the
 * add-on or host would stop, so what reaches the fuzzer is a crash, a sanitizer report or the
 * abort for a reasonless refusal.
 */
#include "ParsedModelWalk.hpp"

#include "ExchangeStructure/ExchangeStructureReader.hpp"
#include "IfcParseLog/IfcParseLog.hpp"
#include "IfcParseLog/ParseInFull.hpp"

#include <ifcparse/Ifc4.h>
#include <ifcparse/IfcFile.h>

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace FuzzSupport {

namespace {

// Room for the parser at the reader's depth under the sanitizers, far too little for a few thousand levels.
constexpr std::size_t ParserStack = 1 << 20;

// Reads one attribute as what the library says it holds, as the add-on and the host do.
void ReadValue(const AttributeValue& value)
{
    // The value is converted only to the C++ type its tag names; any tag not listed here falls to
    // default and is left unread.
    switch (value.type()) {
        case IfcUtil::Argument_INT: (void)static_cast<int>(value); break;
        case IfcUtil::Argument_BOOL: (void)static_cast<bool>(value); break;
        case IfcUtil::Argument_LOGICAL: (void)static_cast<boost::logic::tribool>(value); break;
        case IfcUtil::Argument_DOUBLE: (void)static_cast<double>(value); break;
        case IfcUtil::Argument_STRING:
        case IfcUtil::Argument_ENUMERATION: (void)static_cast<std::string>(value); break;
        case IfcUtil::Argument_BINARY: (void)static_cast<boost::dynamic_bitset<>>(value); break;
        case IfcUtil::Argument_ENTITY_INSTANCE: {
            // The instance conversion can give null, which is checked before its declaration is
            // asked for.
            const IfcUtil::IfcBaseClass* instance = value;
            if (instance != nullptr) (void)instance->declaration().name();
            break;
        }
        case IfcUtil::Argument_AGGREGATE_OF_INT: (void)static_cast<std::vector<int>>(value); break;
        case IfcUtil::Argument_AGGREGATE_OF_DOUBLE: (void)static_cast<std::vector<double>>(value); break;
        case IfcUtil::Argument_AGGREGATE_OF_STRING: (void)static_cast<std::vector<std::string>>(value); break;
        case IfcUtil::Argument_AGGREGATE_OF_ENTITY_INSTANCE: {
            // A null aggregate pointer is skipped rather than iterated.
            const aggregate_of_instance::ptr list = value;
            if (list) {
                for (const IfcUtil::IfcBaseClass* instance : *list) (void)instance->id();
            }
            break;
        }
        case IfcUtil::Argument_AGGREGATE_OF_AGGREGATE_OF_INT: (void)static_cast<std::vector<std::vector<int>>>(value); break;
        case IfcUtil::Argument_AGGREGATE_OF_AGGREGATE_OF_DOUBLE:
            (void)static_cast<std::vector<std::vector<double>>>(value);
            break;
        default: break;
    }
}

// What the add-on's check reads of a product of an IFC4 file, as it reads it; a value of the wrong kind
// throws, which ends the add-on's run.
void WalkAsTheCheck(const Ifc4::IfcProduct& product)
{
    try {
        for (const char* name : {"PredefinedType", "ObjectType"}) {
            // attribute_index is negative when the entity has no attribute of that name, so a
            // product type without PredefinedType reads only ObjectType.
            const std::ptrdiff_t index = product.declaration().as_entity()->attribute_index(name);
            if (index >= 0) ReadValue(product.data().get_attribute_value(static_cast<std::size_t>(index)));
        }
        (void)product.GlobalId();
        (void)product.Name();
        const aggregate_of<Ifc4::IfcRelDefinesByProperties>::ptr relations = product.IsDefinedBy();
        for (const Ifc4::IfcRelDefinesByProperties* relation : *relations) {
            const Ifc4::IfcPropertySetDefinitionSelect* definition = relation->RelatingPropertyDefinition();
            // Definitions that are not an IfcPropertySet, and absent ones, give null here and are
            // skipped.
            const auto* set = definition != nullptr ? definition->as<Ifc4::IfcPropertySet>() : nullptr;
            if (set == nullptr) continue;
            (void)set->Name();
            const aggregate_of<Ifc4::IfcProperty>::ptr properties = set->HasProperties();
            for (const Ifc4::IfcProperty* property : *properties) {
                (void)property->Name();
                const auto* single = property->as<Ifc4::IfcPropertySingleValue>();
                if (single == nullptr) continue;
                const Ifc4::IfcValue* value = single->NominalValue();
                // Attribute 0 of the typed value is the wrapped value itself.
                if (value != nullptr) ReadValue(value->data().get_attribute_value(0));
            }
        }
    } catch (const std::exception&) {
    }
}

// What the host's loader reads: every product's GlobalId and the containment and aggregation relations.
void WalkAsTheHost(IfcParse::IfcFile& file)
{
    try {
        const aggregate_of_instance::ptr products = file.instances_by_type("IfcProduct");
        if (products) {
            for (IfcUtil::IfcBaseClass* product : *products) {
                const auto* entity = dynamic_cast<const IfcUtil::IfcBaseEntity*>(product);
                if (entity == nullptr) continue;
                // Each product has its own try, so one bad GlobalId does not stop the reads of the
                // others.
                try {
                    const AttributeValue globalId = entity->get("GlobalId");
                    if (!globalId.isNull()) (void)static_cast<std::string>(globalId);
                } catch (const std::exception&) {
                }
            }
        }
        // Each pair names a relation class with its relating and related attribute names; both are
        // walked the same way.
        for (const auto& [relationClass, relating, related] :
             {std::tuple<const char*, const char*, const char*>{"IfcRelContainedInSpatialStructure", "RelatingStructure",
                                                                 "RelatedElements"},
              {"IfcRelAggregates", "RelatingObject", "RelatedObjects"}}) {
            const aggregate_of_instance::ptr relations = file.instances_by_type(relationClass);
            if (!relations) continue;
            for (IfcUtil::IfcBaseClass* instance : *relations) {
                const auto* relation = dynamic_cast<const IfcUtil::IfcBaseEntity*>(instance);
                if (relation == nullptr) continue;
                // A relation whose attributes fail to convert is skipped, and the rest of its
                // class is still walked.
                try {
                    const IfcUtil::IfcBaseClass* to = relation->get(relating);
                    const aggregate_of_instance::ptr from = relation->get(related);
                    if (to != nullptr) (void)to->id();
                    if (from) {
                        for (IfcUtil::IfcBaseClass* element : *from) (void)element->id();
                    }
                } catch (const std::exception&) {
                }
            }
        }
    } catch (const std::exception&) {
    }
}

void Walk(IfcParse::IfcFile& file)
{
    // A file that did not open with SUCCESS is not walked at all.
    if (file.good() != IfcParse::file_open_status::SUCCESS) return;
    for (auto it = file.begin(); it != file.end(); ++it) {
        const IfcUtil::IfcBaseClass* instance = it->second;
        const std::size_t count = instance->data().size();
        for (std::size_t i = 0; i < count; ++i) {
            // The try is per attribute, so every attribute is still read after one of them throws.
            try {
                ReadValue(instance->data().get_attribute_value(i));
            } catch (const std::exception&) {
                // A value of another kind than its attribute's: the add-on ends its check with it.
            }
        }
    }
    // The host's walk comes before the check; the check casts to Ifc4 types and so runs only when
    // the schema is named IFC4.
    WalkAsTheHost(file);
    if (file.schema() != nullptr && file.schema()->name() == "IFC4") {
        const auto products = file.instances_by_type<Ifc4::IfcProduct>();
        for (const Ifc4::IfcProduct* product : *products) WalkAsTheCheck(*product);
    }
}

void* Parse(void* context)
{
    // context is the text ReadParseAndWalk passed; it joins this thread before returning, so the
    // reference stays valid.
    const std::string& text = *static_cast<const std::string*>(context);
    try {
        const IfcParseLog::Capture quiet;
        // Laid out and handed over as the add-on and the host hand the bytes they read.
        const std::unique_ptr<IfcParse::IfcFile> file = IfcParseLog::ParseBytes(ExchangeStructure::FileBytes::Copy(text));
        Walk(*file);
    } catch (const std::exception&) {
        // The library may refuse the text; only a crash is a finding.
    }
    // The result is not used; pthread_join is given a null result pointer.
    return nullptr;
}

}  // namespace

void ReadParseAndWalk(const std::string& text, const char* program)
{
    const ExchangeStructure::Reading reading = ExchangeStructure::ReadText(text);
    if (reading.outcome != ExchangeStructure::Reading::Outcome::Read) {
        // A refusal must carry its reason; an empty one is a finding and aborts with the program's
        // name.
        if (reading.problem.empty()) {
            std::fprintf(stderr, "%s: refused without a reason\n", program);
            std::abort();
        }
        // A refusal with a reason has nothing to parse and is no finding.
        return;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The small stack makes a parse that nests deeper than the reader allows overflow at once
    // instead of running deep.
    pthread_attr_setstacksize(&attributes, ParserStack);
    pthread_t parser;
    // The const_cast only fits pthread's void* parameter; Parse reads the text as const. If the
    // thread cannot be created, the text is not parsed.
    if (pthread_create(&parser, &attributes, Parse, const_cast<std::string*>(&text)) == 0) pthread_join(parser, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace FuzzSupport
