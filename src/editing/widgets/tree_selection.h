#pragma once
// The catalogue tree's selected node as the editing commands see it.
#include <optional>

#include "editing/selected_node.h"

namespace rindle::tree {
class CatalogueTree;
}

namespace rindle::editing {

// Nothing when no node is selected.
std::optional<SelectedNode> selectedNodeOf(const tree::CatalogueTree& tree);

}  // namespace rindle::editing
