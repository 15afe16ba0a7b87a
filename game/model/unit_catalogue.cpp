/*
 * Picks the catalogue for the current thread; scopes nest, each restoring the state it found.
 */
#include "game/model/unit_catalogue.h"

#include "engine/core/links.h"

namespace Skarnvald {
namespace {
thread_local const UnitCatalogue* t_readerCatalogue = nullptr;
thread_local bool t_inReaderScope = false;
}  // namespace

const UnitCatalogue* UnitCatalogue::Current() {
  // The flag is separate from the pointer so that a scope holding null means no catalogue, not a
  // fallback to the link.
  if (t_inReaderScope) return t_readerCatalogue;
  return engine::Links::Get<UnitCatalogue>();
}

UnitCatalogue::ReaderScope::ReaderScope(const UnitCatalogue* catalogue)
    : previous_(t_readerCatalogue), previousInScope_(t_inReaderScope) {
  t_readerCatalogue = catalogue;
  t_inReaderScope = true;
}

UnitCatalogue::ReaderScope::~ReaderScope() {
  t_readerCatalogue = previous_;
  t_inReaderScope = previousInScope_;
}

}  // namespace Skarnvald
