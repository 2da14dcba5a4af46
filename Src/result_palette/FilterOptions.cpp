// The filter controls: "Filter Options" switches filtering on ("Filter") and off ("Reset"); a choice in

#include "host/ExceptionBarrier.hpp"
// either pop-up applies that filter.
#include "result_palette/GridmarkResultPalette.hpp"

#include "result_palette/PaletteIcons.hpp"
#include "result_palette/PopUpItems.hpp"

namespace Gridmark {

namespace {

// Items of "Filter Options".
constexpr short FilterItem = 1;
constexpr short ResetItem = 2;

}  // namespace

void GridmarkResultPalette::SplitButtonChanged(const TQ::SplitButtonChangeEvent&)
{
    RunContained("Filter or Reset", [&] {
        const short chosen = filterSplitButton.GetSelectedItem();
        if (chosen == FilterItem) {
            typeFilterPopUp.SetVisibility(true);
            propertyFilterPopUp.SetVisibility(false);
            // The types as the last loading of the list left them; nothing is read for this.
            typeFilterPopUp.DeleteItem(TQ::PopUp::AllItems);
            AppendPopUpItem(typeFilterPopUp, AllTypesText);
            for (const BV::UniString& type : ifcTypes) AppendPopUpItem(typeFilterPopUp, type);
            ApplyTypeFilter(typeFilterPopUp.GetSelectedItem());
            filterSplitButton.SetItemIcon(FilterItem, HostIcon(ChosenFilterIconId));
            filterSplitButton.SetItemIcon(ResetItem, TQ::Icon());
            DisableActionButtons();
        } else if (chosen == ResetItem) {
            typeFilterPopUp.SetVisibility(false);
            propertyFilterPopUp.SetVisibility(false);
            LoadAllRows();
            DisableActionButtons();
            filterSplitButton.SetItemIcon(ResetItem, HostIcon(ChosenFilterIconId));
            filterSplitButton.SetItemIcon(FilterItem, TQ::Icon());
        }
    });
}

void GridmarkResultPalette::PopUpChanged(const TQ::PopUpChangeEvent& ev)
{
    RunContained("the result filter", [&] {
        if (ev.GetSource() == &typeFilterPopUp)
            ApplyTypeFilter(typeFilterPopUp.GetSelectedItem());
        else if (ev.GetSource() == &propertyFilterPopUp)
            ApplyPropertyFilter(propertyFilterPopUp.GetSelectedItem());
    });
}

}  // namespace Gridmark
