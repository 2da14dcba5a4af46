// The setup dialog's view tree: the top item of the host's view map, every view below it and the folders
// that hold a view, built depth first with navigatorItems in step with the tree's item numbers.
#include "setup_dialog/GridmarkValidatorDialog.hpp"

#include "BM/FillMemory.hpp"
#include "KM/ModuleImageCache.hpp"
#include "host/HostOperations.hpp"
#include "host/HostSessionReport.hpp"
#include "setup_dialog/NavigatorItemKinds.hpp"

#include <cstring>

namespace Gridmark {

namespace {

constexpr std::int32_t ViewMapId = 2;

BV::UniString NameOf(const API_NavigatorItem& item)
{
    std::size_t length = 0;
    while (length < sizeof item.uName / sizeof item.uName[0] && item.uName[length] != 0) ++length;
    return BV::UniString(item.uName, length);
}

BV::UniString IdOf(const API_NavigatorItem& item) { return BV::UniString(std::string(item.uiId, strnlen(item.uiId, sizeof item.uiId))); }

void ReportNavigatorError(HostErrorCode code) { HostWriteSessionReport("%d", true, code); }

// A folder shows its ID and name run together; a view separates them by a blank, or shows the name alone
// when there is no ID.
BV::UniString TreeText(const API_NavigatorItem& item)
{
    if (IsFolderItem(item.itemType)) return IdOf(item).Append(NameOf(item));
    BV::UniString text = IdOf(item).Append(BV::UniString(" "));
    if (text.BeginsWith(BV::UniString(" "))) return NameOf(item);
    return text.Append(NameOf(item));
}

}  // namespace

void GridmarkValidatorDialog::FillViewTree()
{
    NavigatorSetRecord set;
    BNFillMemory(&set, sizeof set, 0);
    set.mapId = ViewMapId;
    if (const HostErrorCode code = HostGetNavigatorSet(set); code != NoError) {
        ReportNavigatorError(code);
        return;
    }

    API_NavigatorItem root;
    BNFillMemory(&root, sizeof root, 0);
    root.guid = set.rootGuid;
    root.mapId = ViewMapId;

    BV::Array<API_NavigatorItem> children;
    if (const HostErrorCode code = HostGetNavigatorChildItems(root, children); code != NoError) {
        ReportNavigatorError(code);
        return;
    }
    // A map without a top item shows an empty tree.
    if (children.GetSize() == 0) return;

    const API_NavigatorItem& top = children[0];
    const std::int32_t topItem = viewTree.InsertItem(TQ::TreeView::RootItem, 0);
    viewTree.SetItemText(topItem, NameOf(top));
    viewTree.SetItemNormalIcon(topItem, TQ::Icon(KMGetApplicationResModule(), TopItemIcon));
    navigatorItems.Push(top);
    AddNavigatorChildren(topItem, top);
}

void GridmarkValidatorDialog::AddNavigatorChildren(std::int32_t treeItem, API_NavigatorItem item)
{
    BV::Array<API_NavigatorItem> children;
    if (const HostErrorCode code = HostGetNavigatorChildItems(item, children); code != NoError) {
        ReportNavigatorError(code);
        return;
    }
    // A record is large, so a folder of many views would otherwise copy the list at every growth.
    navigatorItems.EnsureCapacity(navigatorItems.GetSize() + children.GetSize());
    for (std::size_t i = 0; i < children.GetSize(); ++i) {
        const API_NavigatorItem& child = children[i];
        if (IsFolderItem(child.itemType)) {
            if (!HasViewBelow(child)) continue;
        } else if (!IsViewItem(child.itemType)) {
            continue;
        }
        const std::int32_t childItem = viewTree.InsertItem(treeItem, TQ::TreeView::BottomItem);
        viewTree.SetItemText(childItem, TreeText(child));
        SetTreeItemIcon(childItem, child.itemType);
        navigatorItems.Push(child);
        AddNavigatorChildren(childItem, child);
    }
}

bool GridmarkValidatorDialog::HasViewBelow(API_NavigatorItem item)
{
    BV::Array<API_NavigatorItem> children;
    // A failing query counts as no view below, without a report.
    if (HostGetNavigatorChildItems(item, children) != NoError) return false;
    for (std::size_t i = 0; i < children.GetSize(); ++i) {
        const API_NavigatorItem& child = children[i];
        if (IsViewItem(child.itemType)) return true;
        if (IsFolderItem(child.itemType) && HasViewBelow(child)) return true;
    }
    return false;
}

void GridmarkValidatorDialog::SetTreeItemIcon(std::int32_t treeItem, API_NavigatorItemTypeID type)
{
    viewTree.SetItemNormalIcon(treeItem, TQ::Icon(KMGetApplicationResModule(), NavigatorItemIcon(type)));
}

}  // namespace Gridmark
