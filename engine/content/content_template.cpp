/*
 * Turns a JSON description of a node tree into a checked template, then into live nodes as often
 * as asked. Read has a TemplateBuilder walk the document without making nodes, and hands out the
 * template only if that walk finds no error. Instantiate walks the same document with a fresh
 * builder that creates nodes and components, then applies the node references saved on the way,
 * and last moves the root to its parent. The first walk fills the template's dependency list and
 * the second only searches it.
 */
#include "engine/content/content_template.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Visit reads these keys from a node. A new key has to be added here as well, or the walk refuses
// it as unknown.
constexpr std::string_view kNodeKeys[] = {"name",  "active", "layer",      "position", "rotation",
                                          "scale", "rect",   "components", "children"};

bool IsNodeKey(std::string_view key) {
  return std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys);
}

// The JSON node at a child path of names, as Node::Find walks the built tree.
Json FindJsonNode(const Json& root, std::string_view path) {
  // An empty path skips the loop and gives the root. For "Frame/Icon" the first round matches
  // "Frame" and leaves "Icon"; the second finds no slash, takes the rest as the name and empties
  // the path.
  Json n = root;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    Json next;
    for (const Json& child : n["children"].Elements())
      if (child["name"].GetStringView() == part) {
        next = child;
        break;
      }
    if (next.IsMissing()) return Json();
    n = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return n;
}

std::string DefaultRootName(const std::string& address) {
  const std::size_t slash = address.rfind('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

}  // namespace

// Walks a template document twice over the same code: once to check it (components are
// made loose, references are checked against the document) and once per instance to build.
class TemplateBuilder final : public FieldContext {
 public:
  TemplateBuilder(ContentTemplate& templ, const ContentTemplate::Resolver* resolve)
      : templ_(templ), resolve_(resolve), building_(false) {}
  // The const_cast lets both passes share one member. The build pass does not write to the
  // template: Template returns before its emplace_back when building_ is set.
  explicit TemplateBuilder(const ContentTemplate& templ)
      : templ_(const_cast<ContentTemplate&>(templ)), resolve_(nullptr), building_(true) {}

  // Keeps the first error and drops later ones, so the message names the place where trouble
  // began. It does not stop the walk; callers return or test failed().
  void Fail(std::string message) override {
    if (!error_.empty()) return;
    error_ = "Content \"" + templ_.address_ + "\": " + where_ + ": " + message;
  }

  // While checking, only the path is looked up and apply is dropped, so what apply itself would
  // refuse shows up at build time. While building, the target may not exist yet, since a node's
  // components are read before its children, so the call is saved for ResolveDeferred.
  void DeferNode(std::string path, std::function<void(Node&, FieldContext&)> apply) override {
    if (!building_) {
      if (FindJsonNode(templ_.document_, path).IsMissing()) Fail("no node at path \"" + path + "\"");
      return;
    }
    deferred_.push_back({std::move(path), where_, std::move(apply)});
  }

  // Looks among the dependencies first, so an address used by several components is resolved once.
  // The resolver is asked only in the check pass; building finds what that pass stored.
  std::shared_ptr<const ContentTemplate> Template(std::string_view address) override {
    for (const auto& [addr, t] : templ_.dependencies_)
      if (addr == address) return t;
    if (building_ || !resolve_ || !*resolve_) {
      Fail("template \"" + std::string(address) + "\" is not available");
      return nullptr;
    }
    std::string err;
    auto t = (*resolve_)(address, err);
    if (!t) {
      Fail("template \"" + std::string(address) + "\" failed: " + err);
      return nullptr;
    }
    templ_.dependencies_.emplace_back(std::string(address), t);
    return t;
  }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Checks (building_ false) or builds (under `host`) one node and its subtree.
  Node* Visit(const Json& j, const std::string& path, Node* host) {
    where_ = "node \"" + (path.empty() ? std::string("<root>") : path) + "\"";
    if (!j.IsObject()) {
      Fail("a node must be an object");
      return nullptr;
    }
    for (const auto& [key, value] : j.Members())
      if (!IsNodeKey(key)) Fail("unknown key \"" + key + "\"");
    // For the path "Frame/Icon" rfind gives 5 and the name is "Icon". Without a slash, npos + 1
    // wraps to 0 and the whole path is the name.
    std::string name = path.empty() ? DefaultRootName(templ_.address_) : path.substr(path.rfind('/') + 1);
    if (j.Has("name")) FieldCodec<std::string>::Read(j["name"], name, *this);
    bool active = true;
    if (j.Has("active")) FieldCodec<bool>::Read(j["active"], active, *this);
    int layer = 0;
    if (j.Has("layer")) FieldCodec<int>::Read(j["layer"], layer, *this);
    Vector3 position, euler, scale = Vector3::one();
    if (j.Has("position")) FieldCodec<Vector3>::Read(j["position"], position, *this);
    if (j.Has("rotation")) FieldCodec<Vector3>::Read(j["rotation"], euler, *this);
    if (j.Has("scale")) FieldCodec<Vector3>::Read(j["scale"], scale, *this);
    if (failed()) return nullptr;

    // Stays null in the check pass, even on success, so Read judges by failed() and not by the
    // returned pointer.
    Node* node = nullptr;
    if (building_) {
      node = Node::Create(name, host);
      if (!node) {
        Fail("cannot create a node");
        return nullptr;
      }
      node->SetActive(active);
      node->SetLayer(layer);
      node->SetLocalPosition(position);
      node->SetLocalEulerAngles(euler);
      node->SetLocalScale(scale);
    }

    if (j.Has("rect")) ReadComponent(j["rect"], ContentTemplate::kRectComponentType, node, path, true);
    const Json components = j["components"];
    if (components.NotNull()) {
      if (!components.IsArray()) Fail("\"components\" must be an array");
      for (const Json& c : components.Elements()) {
        if (failed()) break;
        if (!c.IsObject() || !c["type"].IsString()) {
          Fail("a component needs a \"type\" text");
          break;
        }
        ReadComponent(c, c["type"].GetStringView(), node, path, false);
      }
    }
    const Json children = j["children"];
    if (children.NotNull() && !children.IsArray()) Fail("\"children\" must be an array");
    for (const Json& child : children.Elements()) {
      if (failed()) break;
      // A child without a name goes into the path as "Node", and the default name is taken from
      // the path, so the built node is called "Node" too.
      const std::string childName = child["name"].GetString("Node");
      Visit(child, path.empty() ? childName : path + "/" + childName, node);
    }
    // A build that fails below this point still returns the node, so Instantiate can destroy the
    // partial tree from its root.
    return node;
  }

  // Sets the node references once the tree is whole.
  void ResolveDeferred(Node& root) {
    // where_ is put back from the saved copy, so an error raised by apply names the field that
    // holds the reference and not the last place visited.
    for (auto& d : deferred_) {
      if (failed()) return;
      where_ = d.where;
      Node* target = d.path.empty() ? &root : root.Find(d.path);
      if (!target) {
        Fail("no node at path \"" + d.path + "\"");
        return;
      }
      d.apply(*target, *this);
    }
  }

 private:
  struct Deferred {
    std::string path;
    std::string where;
    std::function<void(Node&, FieldContext&)> apply;
  };

  void ReadComponent(const Json& c, std::string_view type, Node* node, const std::string& path, bool rect) {
    const std::string nodeWhere = "node \"" + (path.empty() ? std::string("<root>") : path) + "\"";
    where_ = nodeWhere + ", component " + std::string(type);
    const ComponentTypeInfo* info = ComponentRegistry::Instance().Find(type);
    if (!info) {
      Fail(rect ? "\"rect\" needs the component type " + std::string(type) + ", which is not registered"
                : "unknown component type");
      return;
    }
    if (!c.IsObject()) {
      Fail("component fields must be an object");
      return;
    }
    // The check pass reads fields into a throwaway component that dies with this call, so values
    // are tested without a node.
    std::unique_ptr<engine::Component> loose;
    engine::Component* target = nullptr;
    if (building_) {
      target = info->add(*node);
    } else {
      loose = info->make();
      target = loose.get();
    }
    for (const auto& [key, value] : c.Members()) {
      // In "components" the "type" key picked the component and is not a field. In "rect" the type
      // is fixed, so "type" is looked up like any other field name.
      if (!rect && key == "type") continue;
      const ComponentTypeInfo::FieldInfo* field = info->FindField(key);
      where_ = nodeWhere + ", component " + std::string(type) + ", field " + key;
      if (!field) {
        Fail("no such field");
        return;
      }
      field->read(*target, value, *this);
      if (failed()) return;
    }
  }

  ContentTemplate& templ_;
  const ContentTemplate::Resolver* resolve_;
  bool building_;
  std::string where_;
  std::string error_;
  std::vector<Deferred> deferred_;
};

std::shared_ptr<const ContentTemplate> ContentTemplate::Read(std::string address, const Json& document,
                                                             const Resolver& resolve, std::string& error,
                                                             bool logErrors) {
  auto t = std::make_shared<ContentTemplate>();
  // Both have to be set before the walk: messages and the default root name use the address, and
  // DeferNode looks up paths in the document.
  t->address_ = std::move(address);
  t->document_ = document;
  TemplateBuilder check(*t, &resolve);
  check.Visit(document, "", nullptr);
  if (check.failed()) {
    error = check.error();
    if (logErrors) Log::Error(error);
    return nullptr;
  }
  return t;
}

std::shared_ptr<const ContentTemplate> ContentTemplate::FromText(std::string address, std::string_view text,
                                                                 const Resolver& resolve, std::string& error,
                                                                 bool logErrors) {
  std::string parseError;
  Json doc = Json::Parse(text, &parseError);
  if (doc.IsMissing()) {
    error = "Content \"" + address + "\": not valid JSON: " + parseError;
    if (logErrors) Log::Error(error);
    return nullptr;
  }
  return Read(std::move(address), doc, resolve, error, logErrors);
}

Node* ContentTemplate::Instantiate(Node* parent, std::string* error) const {
  auto fail = [&](const std::string& message) -> Node* {
    Log::Error(message);
    if (error) *error = message;
    return nullptr;
  };
  World* world = parent ? parent->world() : World::Current();
  if (!world) return fail("Content \"" + address_ + "\": no world to instantiate in");
  if (parent && parent->IsDestroying()) return fail("Content \"" + address_ + "\": the parent is being destroyed");
  // Assembled under the world's inactive template holder: nothing wakes before the
  // references are set.
  TemplateBuilder build(*this);
  Node* root = build.Visit(document_, "", world->templates());
  if (root && !build.failed()) build.ResolveDeferred(*root);
  // A reference that fails in ResolveDeferred ends here too. The root is still under the template
  // holder then, so no part of it has joined the scene.
  if (build.failed() || !root) {
    if (root) Destroy(root);
    return fail(build.failed() ? build.error() : "Content \"" + address_ + "\": nothing was built");
  }
  root->SetParent(parent, false);
  return root;
}

Node* TemplateRef::Instantiate(Node* parent) const {
  if (!t_) {
    Log::Error("TemplateRef::Instantiate: no template");
    return nullptr;
  }
  return t_->Instantiate(parent);
}

}  // namespace engine
