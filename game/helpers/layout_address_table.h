#pragma once
// A designer-edited table from an identifier to the content address of its landscape and
// portrait layout, with one template field per identifier and layout (the field names of
// the table's rows). Shared by the page and the dialog address tables.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/component_registry.h"
#include "game/helpers/game_format_type.h"

namespace Skarnvald {

template <typename E>
struct LayoutAddressRow {
  E id;
  std::string_view landscapeField;
  std::string_view portraitField;
};

template <typename Derived, typename E>
class LayoutAddressTable : public engine::Cloneable<Derived> {
 public:
  // Address for `id` in `format`; "" for an identifier without a row or an unset field.
  std::string GetAddress(E id, GameFormatType format) const {
    auto it = addresses_.find(id);
    if (it == addresses_.end()) return {};
    return format == GameFormatType::LANDSCAPE ? it->second.first : it->second.second;
  }
  void SetAddress(E id, std::string landscape, std::string portrait) {
    if (!HasRow(id)) return;
    addresses_[id] = {std::move(landscape), std::move(portrait)};
  }
  static bool HasRow(E id) {
    for (const auto& row : Derived::Rows())
      if (row.id == id) return true;
    return false;
  }

 protected:
  static void RegisterTable(const char* typeName) {
    auto builder = engine::ComponentRegistry::Instance().Register<Derived>(typeName);
    for (const auto& row : Derived::Rows()) {
      const E id = row.id;
      builder.Custom(std::string(row.landscapeField),
                     [id](Derived& t, const engine::Json& v, engine::FieldContext& ctx) {
                       engine::FieldCodec<std::string>::Read(v, t.addresses_[id].first, ctx);
                     });
      builder.Custom(std::string(row.portraitField),
                     [id](Derived& t, const engine::Json& v, engine::FieldContext& ctx) {
                       engine::FieldCodec<std::string>::Read(v, t.addresses_[id].second, ctx);
                     });
    }
  }

 private:
  std::map<E, std::pair<std::string, std::string>> addresses_;
};

}  // namespace Skarnvald
