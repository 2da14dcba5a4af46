/*
 * Builds a panel's state from its dialog resource and optional help record, keeps every live panel
 * in a registry, and holds its observers and title. The constructor parses and checks the resource
 * before the object registers itself, so a throw leaves no registry entry. Dialog adds a nestable
 * move/resize batch whose pending rectangles become the reported ones when the outermost batch
 * ends.
 */
#include "TQ/Panel.hpp"

#include "KM/ResourceRegistry.hpp"
#include "TQ/HelpResource.hpp"
#include "TQ/PanelImpl.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace TQ {

namespace {

std::vector<Panel*>& Registry()
{
    static std::vector<Panel*> panels;
    return panels;
}

std::string ResourceName(const char* type, int id) { return std::string(type) + " " + std::to_string(id); }

// Loads and parses dialog resource resId, checks its kind, and fills one ItemState per resource
// item. A help record with the same id is optional; when present, it gives the panel's anchor and
// each item's tooltip and anchor.
std::unique_ptr<PanelImpl> BuildPanel(GSResModule resModule, short resId, GSResModule iconResModule, PanelKind kind)
{
    const KM::ResourceModule* module = KM::FindResourceModule(resModule);
    if (module == nullptr) throw std::runtime_error("no resource module " + std::to_string(resModule));
    std::string bytes;
    if (!module->GetResource("BVTQ", resId, bytes))
        throw std::runtime_error("resource module " + std::to_string(resModule) + " has no " + ResourceName("BVTQ", resId));
    const PanelResource resource = ParsePanelResource(bytes, resId);
    if (resource.kind != kind)
        throw std::logic_error(ResourceName("BVTQ", resId) + (kind == PanelKind::Modal ? " is not a modal dialog" : " is not a palette"));
    HelpResource help;
    if (module->GetResource("DLGH", resId, bytes)) help = ParseHelpResource(bytes, resId);

    auto impl = std::make_unique<PanelImpl>();
    impl->resourceId = resId;
    impl->resModule = resModule;
    impl->iconResModule = iconResModule;
    impl->kind = kind;
    impl->title = BV::Utf::FromUtf8(resource.title);
    impl->helpAnchor = BV::Utf::FromUtf8(help.anchor);
    impl->rect = {resource.x, resource.y, resource.width, resource.height};
    impl->items.reserve(resource.items.size());
    for (const ItemResource& r : resource.items) {
        ItemState state;
        state.resource = r;
        state.rect = {r.x, r.y, r.width, r.height};
        state.pending = state.rect;
        state.text = BV::Utf::FromUtf8(r.text);
        // Icons come from iconResModule, not the module the dialog came from.
        if (r.icon) state.icon = Icon(iconResModule, *r.icon);
        // Only pop-ups show entry 1 as selected when none was chosen; split buttons answer -1.
        state.choices.alwaysSelected = r.type == ItemType::PopUp;
        // Item N takes help entry N-1, and only if the record has that many entries: with 3 help
        // entries, item 4 gets no tooltip.
        if (static_cast<std::size_t>(r.number) <= help.items.size()) {
            state.tooltip = BV::Utf::FromUtf8(help.items[r.number - 1].tooltip);
            state.helpAnchor = BV::Utf::FromUtf8(help.items[r.number - 1].anchor);
        }
        impl->items.push_back(std::move(state));
    }
    return impl;
}

}  // namespace

const std::vector<Panel*>& LivePanels() { return Registry(); }

PanelImpl& ImplOf(const Panel& panel) { return *panel.impl_; }

Panel::Panel(GSResModule resModule, short resId, GSResModule iconResModule, PanelKind kind)
    : impl_(BuildPanel(resModule, resId, iconResModule, kind).release())
{
    impl_->owner = this;
    Registry().push_back(this);
}

Panel::~Panel()
{
    std::vector<Panel*>& panels = Registry();
    std::erase(panels, this);
    // With no panel left the registry holds no memory: a module's unload leaves no block live.
    if (panels.empty()) panels.shrink_to_fit();
    delete impl_;
}

// Attaching the same observer twice keeps one entry, so one Detach removes it.
void Panel::Attach(PanelObserver& observer)
{
    if (std::find(impl_->observers.begin(), impl_->observers.end(), &observer) == impl_->observers.end())
        impl_->observers.push_back(&observer);
}

void Panel::Detach(PanelObserver& observer) { std::erase(impl_->observers, &observer); }

int Panel::GetResourceId() const { return impl_->resourceId; }
short Panel::GetItemCount() const { return static_cast<short>(impl_->items.size()); }
bool Panel::IsVisible() const { return impl_->visible; }
short Panel::GetWidth() const { return impl_->rect.width; }
short Panel::GetHeight() const { return impl_->rect.height; }
std::u16string_view Panel::TitleUnits() const { return impl_->title; }
void Panel::SetTitle(const BV::UniString& title) { impl_->title = title.Units(); }

Dialog::~Dialog() = default;

void Dialog::BeginMoveResizeItems() { ++ImplOf(*this).batchDepth; }

void Dialog::EndMoveResizeItems()
{
    PanelImpl& impl = ImplOf(*this);
    // An End at depth 0 does nothing. Only the call that brings the depth back to 0 copies each
    // pending rect into rect: Begin, Begin, End leaves depth 1 and no item moved.
    if (impl.batchDepth == 0 || --impl.batchDepth > 0) return;
    for (ItemState& item : impl.items) item.rect = item.pending;
}

}  // namespace TQ
