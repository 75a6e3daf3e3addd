#pragma once
// A template is a named factory for a node tree: what a scene editor's prefab
// is. Instantiating builds a fresh tree whose root is named after the template.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

struct Template {
    std::string name;
    std::function<void(Node& root)> build;   // fills the fresh root: children, behaviours, values

    std::unique_ptr<Node> Create() const;   // a detached tree; World::Instantiate attaches and wakes it
};

using TemplatePtr = std::shared_ptr<const Template>;

TemplatePtr MakeTemplate(std::string name, std::function<void(Node&)> build);
Node* BuildChild(Node& parent, const Template& t);   // nested template inside another template's build

}   // namespace engine
