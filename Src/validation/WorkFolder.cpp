#include "validation/WorkFolder.hpp"

#include "host/HostOperations.hpp"
#include "host/HostSessionReport.hpp"

#include "BV/Array.hpp"
#include "BV/Guid.hpp"
#include "SDK/API_ElemType.hpp"
#include "SDK/API_Guid.hpp"
#include "SDK/TranslatorRelations.hpp"

namespace Gridmark {

namespace {

// Climbs table 1 from the element to the top of its chain. A chain without a cycle uses every key at most
// once, so it takes at most as many steps as the table has entries; a climb that needs more has met a
// cycle, and then the element's own GUID names the folder.
BV::Guid FindContainmentTop(const TranslatorRelations::Table& containment, const BV::Guid& element)
{
    BV::Guid current = element;
    for (std::size_t steps = 0;; ++steps) {
        const BV::UniString* container = containment.GetPtr(current.ToUniString());
        if (container == nullptr) return current;
        if (steps == containment.GetSize()) return element;
        current = BV::Guid(std::string_view(container->ToCStr()));
    }
}

BV::UniString ModelFolderName(const API_IFCTranslatorIdentifier& translator)
{
    TranslatorRelations relations;
    if (HostGetTranslatorRelations(translator, relations) != NoError) return BV::UniString();

    BV::Array<API_Guid> elements;
    const API_Guid noParent{};
    const HostErrorCode code = HostGetElementList(API_ElemType{}, elements, 0, &noParent);
    if (code != NoError)
        HostWriteSessionReport("Export Property Values: GetElemList failed with Error Code: %d", false, code);
    if (elements.IsEmpty()) return BV::UniString();

    return FindContainmentTop(relations.containment, APIGuidToGuid(elements[0])).ToUniString();
}

}  // namespace

FW::Location GetSpecialFolderLocation(std::int32_t folder)
{
    FW::Location location;
    HostGetSpecialFolder(folder, location);
    return location;
}

FW::Folder LocateWorkFolder(const API_IFCTranslatorIdentifier& translator)
{
    const BV::UniString modelFolder = ModelFolderName(translator);
    const FW::Folder root(GetSpecialFolderLocation(DataSpecialFolder), FW::Folder::ReturnError);
    const FW::Folder validator(root, FW::Name(WorkFolderName), FW::Folder::Create);
    return FW::Folder(validator, FW::Name(modelFolder), FW::Folder::Create);
}

}  // namespace Gridmark
