/*
 * Builds a fresh tree from a name and an optional fill function, which runs on the root before the
 * tree gets a parent.
 */
#include "engine/core/Template.h"

#include "engine/core/Node.h"

namespace engine {

std::unique_ptr<Node> Template::Create() const {
    auto root = std::make_unique<Node>(name);
    if (build) build(*root);
    return root;
}

TemplatePtr MakeTemplate(std::string name, std::function<void(Node&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

Node* BuildChild(Node& parent, const Template& t) { return parent.AddChild(t.Create()); }

}   // namespace engine
