#pragma once
// Carries out the tree rows of the UI command channel on a plain tree, the way the main window
// does, so a test can look at the tree a command stream builds. Indices are recomputed by a
// full depth-first walk on every command: slow and obviously right.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ui_command.h"
#include "tree/tree_loader.h"

namespace rindle::test {

struct TreeNode {
    std::string text;
    int image = -1;
    int selectedImage = -1;
    bool expanded = false;
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;
};

class CommandTree : public app::UiCommandSink {
public:
    void send(const app::UiCommand& c) override {
        commands.push_back(c);
        const std::string& cmd = c.command.value_or("");
        const std::string& arg = c.argument;
        if (cmd == "CreateTreeRss" && arg == "Clear") {
            roots.clear();
        } else if (cmd == "AddTreeRss") {
            roots.push_back(std::make_unique<TreeNode>());
            roots.back()->text = arg;
            auto all = preorder();
            all.back()->image = all.back()->selectedImage = 0;
        } else if (cmd == "AddTreeRssImageIndexIDImageCat") {
            noteImageTarget(std::stoi(arg));
            TreeNode* n = at(std::stoi(arg));
            n->image = n->selectedImage = 0;
        } else if (cmd == "AddChildTreeRss") {
            const auto sep = arg.find("||");
            TreeNode* parent = at(std::stoi(arg.substr(0, sep)));
            parent->children.push_back(std::make_unique<TreeNode>());
            parent->children.back()->text = arg.substr(sep + 2);
            parent->children.back()->parent = parent;
        } else if (cmd == "AddTreeRssImageIndex3130") {
            noteImageTarget(std::stoi(arg));
            TreeNode* n = at(std::stoi(arg));
            n->image = 31;
            n->selectedImage = 30;
        } else if (cmd == "ExpandFalse") {
            at(std::stoi(arg))->expanded = true;
        }
    }

    std::vector<TreeNode*> preorder() const {
        std::vector<TreeNode*> out;
        for (const auto& r : roots) walk(r.get(), out);
        return out;
    }

    TreeNode* at(int index) const {
        auto all = preorder();
        if (index < 0 || index >= static_cast<int>(all.size()))
            throw std::out_of_range("no node " + std::to_string(index));
        return all[static_cast<size_t>(index)];
    }

    // "text" for a feed, "[text]" for a directory, "+" after an expanded one; children in
    // parentheses: A tree as one comparable line.
    std::string outline() const {
        std::string s;
        for (const auto& r : roots) outline(r.get(), s);
        return s;
    }

    std::vector<app::UiCommand> commands;
    std::vector<std::unique_ptr<TreeNode>> roots;
    // Image commands that did not name the node just added.
    int misplacedImages = 0;

private:
    void noteImageTarget(int index) {
        if (index != static_cast<int>(preorder().size()) - 1) ++misplacedImages;
    }
    static void walk(TreeNode* n, std::vector<TreeNode*>& out) {
        out.push_back(n);
        for (const auto& c : n->children) walk(c.get(), out);
    }
    static void outline(const TreeNode* n, std::string& s) {
        if (!s.empty() && s.back() != '(') s += ' ';
        const bool dir = n->selectedImage == 0;
        s += dir ? "[" + n->text + "]" : n->text;
        if (n->selectedImage != 0 && (n->image != 31 || n->selectedImage != 30)) s += "?";
        if (n->expanded) s += "+";
        if (n->children.empty()) return;
        s += "(";
        for (const auto& c : n->children) outline(c.get(), s);
        s += ")";
    }
};

// Records the loader's panel calls.
class RecordingPanel : public tree::TreeLoadPanel {
public:
    void loadStarted() override { ++started; }
    void loadFinished(std::vector<tree::DirectoryNode> nodes) override {
        ++finished;
        directoryNodes = std::move(nodes);
    }
    int started = 0;
    int finished = 0;
    std::vector<tree::DirectoryNode> directoryNodes;
};

}  // namespace rindle::test
