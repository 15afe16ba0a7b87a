#pragma once
// Component types that content templates may name, with the fields a template may set.
// Game code registers its types once (usually from a static registration function):
//
//   engine::ComponentRegistry::Instance().Register<PoolableUIObject>("PoolableUIObject")
//       .Field("PoolObjectType", &PoolableUIObject::PoolObjectType);
//
// Field values are decoded strictly: a wrong JSON kind, an unknown enumeration name, a
// path that leads nowhere or a component that is not there fails the whole template with
// a message that names the component and the field. Nothing is guessed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/data/json.h"

namespace engine {

class ContentTemplate;

// A template another template's field names by address; loaded together with it.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::shared_ptr<const ContentTemplate> t) : t_(std::move(t)) {}
  const ContentTemplate* get() const { return t_.get(); }
  const std::shared_ptr<const ContentTemplate>& shared() const { return t_; }
  explicit operator bool() const { return static_cast<bool>(t_); }
  // Builds a new node tree of the template under `parent` (see ContentTemplate::Instantiate).
  Node* Instantiate(Node* parent = nullptr) const;

 private:
  std::shared_ptr<const ContentTemplate> t_;
};

// What a field decoder reports to and asks of the template being read or built.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The first failure wins; the template fails with it.
  virtual void Fail(std::string message) = 0;
  // A reference to the node at `path` ("" is the template's root, "A/B" a child path of
  // names from the root); `apply` runs once the whole tree exists. A path that leads
  // nowhere fails the template.
  virtual void DeferNode(std::string path, std::function<void(Node&, FieldContext&)> apply) = 0;
  // Another template by address (loaded with this one); null after Fail.
  virtual std::shared_ptr<const ContentTemplate> Template(std::string_view address) = 0;
};

template <typename T, typename = void>
struct FieldCodec;  // Read(const Json&, T&, FieldContext&)

template <>
struct FieldCodec<bool> {
  static void Read(const Json& v, bool& out, FieldContext& ctx) {
    if (!v.IsBool()) return ctx.Fail("expected true or false");
    out = v.GetBool();
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& v, T& out, FieldContext& ctx) {
    if (!v.IsInt()) return ctx.Fail("expected a whole number");
    out = static_cast<T>(v.GetInt64());
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& v, T& out, FieldContext& ctx) {
    if (!v.IsNumber()) return ctx.Fail("expected a number");
    out = static_cast<T>(v.GetDouble());
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& v, std::string& out, FieldContext& ctx) {
    if (!v.IsString()) return ctx.Fail("expected a text");
    out = v.GetString();
  }
};

// Enumerations: the declared name (when the enumeration has a name table) or the number.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& v, T& out, FieldContext& ctx) {
    if (v.IsInt()) {
      out = static_cast<T>(v.GetInt64());
      return;
    }
    if constexpr (NamedEnum<T>) {
      if (v.IsString()) {
        if (auto e = EnumFromName<T>(v.GetStringView())) {
          out = *e;
          return;
        }
        return ctx.Fail("unknown value \"" + v.GetString() + "\"");
      }
      return ctx.Fail("expected a value name or number");
    } else {
      return ctx.Fail("expected a number");
    }
  }
};

namespace field_detail {
inline bool ReadFloats(const Json& v, float* out, std::size_t n, FieldContext& ctx) {
  if (!v.IsArray() || v.size() != n) {
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!v[i].IsNumber()) {
      ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
      return false;
    }
    out[i] = v[i].GetFloat();
  }
  return true;
}
}  // namespace field_detail

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& v, Vector2& out, FieldContext& ctx) {
    float f[2];
    if (field_detail::ReadFloats(v, f, 2, ctx)) out = {f[0], f[1]};
  }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& v, Vector3& out, FieldContext& ctx) {
    float f[3];
    if (field_detail::ReadFloats(v, f, 3, ctx)) out = {f[0], f[1], f[2]};
  }
};

// [r, g, b] or [r, g, b, a], channels 0..1.
template <>
struct FieldCodec<Color> {
  static void Read(const Json& v, Color& out, FieldContext& ctx) {
    float f[4] = {0, 0, 0, 1};
    if (v.IsArray() && v.size() == 3) {
      if (field_detail::ReadFloats(v, f, 3, ctx)) out = {f[0], f[1], f[2], 1};
      return;
    }
    if (field_detail::ReadFloats(v, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
  }
};

// Free-form settings read by the component itself.
template <>
struct FieldCodec<Json> {
  static void Read(const Json& v, Json& out, FieldContext&) { out = v; }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& v, std::vector<T>& out, FieldContext& ctx) {
    if (!v.IsArray()) return ctx.Fail("expected an array");
    out.clear();
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) FieldCodec<T>::Read(v[i], out[i], ctx);
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static void Read(const Json& v, TemplateRef& out, FieldContext& ctx) {
    if (v.IsNull()) {
      out = TemplateRef();
      return;
    }
    if (!v.IsString()) return ctx.Fail("expected a content address");
    out = TemplateRef(ctx.Template(v.GetStringView()));
  }
};

// References into the template's own tree: a path text (null: none).
namespace field_detail {
template <typename T>
void ReadReference(const Json& v, FieldContext& ctx, std::function<void(T*)> set) {
  if (v.IsNull()) return set(nullptr);
  if (!v.IsString()) return ctx.Fail("expected a path in the template");
  ctx.DeferNode(v.GetString(), [set = std::move(set)](Node& node, FieldContext& c) {
    if constexpr (std::is_same_v<T, Node>) {
      set(&node);
    } else {
      T* found = node.GetComponent<T>();
      if (!found) return c.Fail(std::string("no such component on \"") + node.name() + "\"");
      set(found);
    }
  });
}
}  // namespace field_detail

// A plain pointer may name an interface: the first component of the node that has it.
template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_polymorphic_v<T>>> {
  static void Read(const Json& v, T*& out, FieldContext& ctx) {
    T** slot = &out;
    field_detail::ReadReference<T>(v, ctx, [slot](T* t) { *slot = t; });
  }
};

template <typename T>
struct FieldCodec<Weak<T>> {
  static void Read(const Json& v, Weak<T>& out, FieldContext& ctx) {
    Weak<T>* slot = &out;
    field_detail::ReadReference<T>(v, ctx, [slot](T* t) { *slot = Weak<T>(t); });
  }
};

struct ComponentTypeInfo {
  using Reader = std::function<void(Component&, const Json&, FieldContext&)>;
  struct FieldInfo {
    std::string name;
    Reader read;
  };
  std::string name;
  std::function<Component*(Node&)> add;              // attaches a new one to a node
  std::function<std::unique_ptr<Component>()> make;  // a loose one (checking a template)
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
};

template <typename T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentTypeInfo& info) : info_(&info) {}

  // A data member of T (or of a base of T).
  template <typename M, typename C>
  ComponentTypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the component type");
    Replace(std::move(name), [member](Component& c, const Json& v, FieldContext& ctx) {
      FieldCodec<M>::Read(v, static_cast<T&>(c).*member, ctx);
    });
    return *this;
  }
  // A value of type V handed to a setter (for properties kept behind accessors).
  template <typename V, typename Setter>
  ComponentTypeBuilder& Property(std::string name, Setter set) {
    return Custom(std::move(name), [set](T& c, const Json& v, FieldContext& ctx) {
      V value{};
      FieldCodec<V>::Read(v, value, ctx);
      set(c, value);
    });
  }
  // "enabled": true or false.
  ComponentTypeBuilder& EnabledField() {
    return Property<bool>("enabled", [](T& c, bool on) { c.SetEnabled(on); });
  }
  // A field read by custom code.
  ComponentTypeBuilder& Custom(std::string name, std::function<void(T&, const Json&, FieldContext&)> read) {
    Replace(std::move(name), [read = std::move(read)](Component& c, const Json& v, FieldContext& ctx) {
      read(static_cast<T&>(c), v, ctx);
    });
    return *this;
  }

 private:
  void Replace(std::string name, ComponentTypeInfo::Reader read) {
    for (auto& f : info_->fields)
      if (f.name == name) {
        f.read = std::move(read);
        return;
      }
    info_->fields.push_back({std::move(name), std::move(read)});
  }
  ComponentTypeInfo* info_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  // Registering a name again replaces its type and clears its fields.
  template <typename T>
  ComponentTypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    ComponentTypeInfo& info = Slot(name);
    info.name = std::move(name);
    info.add = [](Node& node) -> Component* { return AddTo<T>(node); };
    info.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.fields.clear();
    return ComponentTypeBuilder<T>(info);
  }
  // Also takes the fields of an already registered base type (call after Register).
  template <typename T>
  ComponentTypeBuilder<T> Extend(std::string_view name, std::string_view baseName) {
    ComponentTypeInfo& info = Slot(std::string(name));
    if (const ComponentTypeInfo* base = Find(baseName); base && base != &info)
      for (const auto& f : base->fields)
        if (!info.FindField(f.name)) info.fields.push_back(f);
    return ComponentTypeBuilder<T>(info);
  }

  const ComponentTypeInfo* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  void Unregister(std::string_view name);

 private:
  template <typename T>
  static Component* AddTo(Node& node);
  ComponentTypeInfo& Slot(const std::string& name);
  std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
};

template <typename T>
Component* ComponentRegistry::AddTo(Node& node) {
  return node.AddComponent<T>();
}
}  // namespace engine
