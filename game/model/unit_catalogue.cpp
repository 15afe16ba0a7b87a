#include "game/model/unit_catalogue.h"

#include "engine/core/links.h"

namespace Skarnvald {

const UnitCatalogue* UnitCatalogue::Current() { return engine::Links::Get<UnitCatalogue>(); }

}  // namespace Skarnvald
