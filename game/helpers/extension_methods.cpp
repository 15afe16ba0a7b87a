/*
 * Implements the text search; to ignore case it lowers both texts first, so the caller's views
 * stay unchanged and the copies are temporary.
 */
#include "game/helpers/extension_methods.h"

#include "game/helpers/text_helper.h"

namespace Skarnvald::ExtensionMethods {

bool Contains(std::string_view source, std::string_view toCheck, StringComparison comparison) {
  if (comparison == StringComparison::OrdinalIgnoreCase) {
    return TextHelper::ToLower(source).find(TextHelper::ToLower(toCheck)) != std::string::npos;
  }
  return source.find(toCheck) != std::string_view::npos;
}

}  // namespace Skarnvald::ExtensionMethods
