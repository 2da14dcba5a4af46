/*
 * Finds the path of the result CSV by asking the host for its IFC export translators, choosing one
 * by name, and appending the file name to that translator's work folder. The result is kept in the
 * global ResultFilePath, so later calls return at once.
 */
#include "validation/ResultFilePath.hpp"

#include "validation/WorkFolder.hpp"

#include "host/HostOperations.hpp"

#include "BM/MemoryHandle.hpp"
#include "BV/Array.hpp"
#include "SDK/API_IFCTranslatorIdentifier.hpp"

namespace Gridmark {

BV::UniString ResultFilePath;

namespace {

// The host hands out translators whose handles the receiver frees.
struct TranslatorList {
    BV::Array<API_IFCTranslatorIdentifier> items;
    ~TranslatorList()
    {
        // Every listed translator's inner handle is freed when the list leaves scope.
        for (API_IFCTranslatorIdentifier& translator : items) BMKillHandle(&translator.innerReference);
    }
};

}  // namespace

void ResolveResultFilePath()
{
    if (!ResultFilePath.IsEmpty()) return;

    TranslatorList translators;
    const API_IFCTranslatorIdentifier* chosen = nullptr;
    if (HostGetIFCExportTranslators(translators.items) == NoError && !translators.items.IsEmpty()) {
        for (const API_IFCTranslatorIdentifier& translator : translators.items)
            if (translator.name.Contains(BV::UniString(PreferredTranslatorMark))) chosen = &translator;
        if (chosen == nullptr) chosen = &translators.items[0];
    }
    // When the host call fails or lists no translator, a default-constructed identifier is passed.
    const API_IFCTranslatorIdentifier none;
    const FW::Folder folder = LocateWorkFolder(chosen != nullptr ? *chosen : none);
    ResultFilePath = (folder.GetLocation() + FW::Name(ResultFileName)).ToDisplayText();
}

}  // namespace Gridmark
