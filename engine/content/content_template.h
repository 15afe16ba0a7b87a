#pragma once
// A content template: a node tree described as data, built into real nodes on demand.
//
//   {
//     "name": "Synergy", "active": true, "layer": 5,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "rect": { ...fields of the registered "RectTransform" component... },
//     "components": [ { "type": "PoolableUIObject", "PoolObjectType": "SYNERGY" } ],
//     "children": [ { "name": "Icon", ... } ]
//   }
//
// Rotation is Euler degrees. Component fields are set by name through the component
// registry; references to nodes or components of the same tree are path texts from the
// root ("" the root itself, "Icon/Frame" a child path); references to other templates are
// content addresses, loaded with this one. Reading checks everything that can be checked
// without building (unknown keys, types, fields, value kinds, paths), so a bad template
// fails when it is loaded, loudly, naming the place.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/json.h"

namespace engine {

class Node;

class ContentTemplate {
 public:
  // Gives the template of another address (for template references); null with `error`.
  using Resolver = std::function<std::shared_ptr<const ContentTemplate>(std::string_view address, std::string& error)>;

  // The node-tree name used for the "rect" shorthand.
  static constexpr std::string_view kRectComponentType = "RectTransform";

  // A failure is logged unless `logErrors` is false (callers that report it themselves).
  static std::shared_ptr<const ContentTemplate> Read(std::string address, const Json& document, const Resolver& resolve,
                                                     std::string& error, bool logErrors = true);
  static std::shared_ptr<const ContentTemplate> FromText(std::string address, std::string_view text,
                                                         const Resolver& resolve, std::string& error,
                                                         bool logErrors = true);

  const std::string& address() const { return address_; }
  const Json& document() const { return document_; }
  // Templates this one references, by address.
  const std::vector<std::pair<std::string, std::shared_ptr<const ContentTemplate>>>& dependencies() const {
    return dependencies_;
  }

  // Builds a new tree under `parent` (null: a scene root). The tree is assembled out of
  // sight and joins the scene only when complete, every reference set, so Awake sees a
  // whole object. On failure nothing is left in the scene, the error is logged and the
  // result is null.
  Node* Instantiate(Node* parent = nullptr, std::string* error = nullptr) const;

 private:
  friend class TemplateBuilder;
  std::string address_;
  Json document_;
  std::vector<std::pair<std::string, std::shared_ptr<const ContentTemplate>>> dependencies_;
};

}  // namespace engine
