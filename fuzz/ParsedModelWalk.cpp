#include "ParsedModelWalk.hpp"

#include "IfcParseLog/IfcParseLog.hpp"

#include <ifcparse/IfcFile.h>

#include <pthread.h>

#include <cstring>

namespace FuzzSupport {

namespace {

// Room for the parser at the reader's depth under the sanitizers, far too little for a few thousand levels.
constexpr std::size_t ParserStack = 1 << 20;

// Reads one attribute as what the library says it holds, as the add-on and the host do.
void ReadValue(const AttributeValue& value)
{
    switch (value.type()) {
        case IfcUtil::Argument_INT: (void)static_cast<int>(value); break;
        case IfcUtil::Argument_BOOL: (void)static_cast<bool>(value); break;
        case IfcUtil::Argument_LOGICAL: (void)static_cast<boost::logic::tribool>(value); break;
        case IfcUtil::Argument_DOUBLE: (void)static_cast<double>(value); break;
        case IfcUtil::Argument_STRING:
        case IfcUtil::Argument_ENUMERATION: (void)static_cast<std::string>(value); break;
        case IfcUtil::Argument_BINARY: (void)static_cast<boost::dynamic_bitset<>>(value); break;
        case IfcUtil::Argument_ENTITY_INSTANCE: {
            const IfcUtil::IfcBaseClass* instance = value;
            if (instance != nullptr) (void)instance->declaration().name();
            break;
        }
        case IfcUtil::Argument_AGGREGATE_OF_INT: (void)static_cast<std::vector<int>>(value); break;
        case IfcUtil::Argument_AGGREGATE_OF_DOUBLE: (void)static_cast<std::vector<double>>(value); break;
        case IfcUtil::Argument_AGGREGATE_OF_STRING: (void)static_cast<std::vector<std::string>>(value); break;
        case IfcUtil::Argument_AGGREGATE_OF_ENTITY_INSTANCE: {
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

void Walk(IfcParse::IfcFile& file)
{
    if (file.good() != IfcParse::file_open_status::SUCCESS) return;
    for (auto it = file.begin(); it != file.end(); ++it) {
        const IfcUtil::IfcBaseClass* instance = it->second;
        const std::size_t count = instance->data().size();
        for (std::size_t i = 0; i < count; ++i) {
            try {
                ReadValue(instance->data().get_attribute_value(i));
            } catch (const std::exception&) {
                // A value of another kind than its attribute's: the add-on ends its check with it.
            }
        }
    }
    // What the host's loader and the add-on's check ask for by class and by inverse relation.
    try {
        const aggregate_of_instance::ptr products = file.instances_by_type("IfcProduct");
        if (products) {
            for (IfcUtil::IfcBaseClass* product : *products) {
                const aggregate_of_instance::ptr users = file.getInverse(product->id(), nullptr, -1);
                if (users) (void)users->size();
            }
        }
    } catch (const std::exception&) {
    }
}

void* Parse(void* context)
{
    const std::string& text = *static_cast<const std::string*>(context);
    try {
        const IfcParseLog::Capture quiet;
        // The in-memory stream takes the buffer and frees it with delete[].
        char* buffer = new char[text.size()];
        std::memcpy(buffer, text.data(), text.size());
        IfcParse::IfcFile file(buffer, static_cast<int>(text.size()));
        Walk(file);
    } catch (const std::exception&) {
        // The library may refuse the text; only a crash is a finding.
    }
    return nullptr;
}

}  // namespace

void ParseAndWalk(const std::string& text)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, ParserStack);
    pthread_t parser;
    if (pthread_create(&parser, &attributes, Parse, const_cast<std::string*>(&text)) == 0) pthread_join(parser, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace FuzzSupport
