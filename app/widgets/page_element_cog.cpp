/*
 * Switches a cog to the picture and shadow at a given index and names the node after the picture,
 * with the node inactive during the change.
 */
#include "app/widgets/page_element_cog.h"

#include "engine/core/node.h"
#include "engine/ui/image.h"

namespace Skarnvald {

void PageElementCog::ChangeType(int index) {
  currentIndex = index;
  engine::Node* n = node();
  if (!n) return;
  n->SetActive(false);
  auto valid = [index](const std::vector<std::string>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() && !list[index].empty();
  };
  // Image 0 takes the picture and image 1 the shadow. An index out of range or an empty name keeps
  // the old sprite.
  if (config && !imagesToRotate.empty() && valid(config->cogSprites))
    if (engine::Image* first = imagesToRotate[0].Get()) {
      first->SetSprite(config->cogSprites[index]);
      n->SetName(config->cogSprites[index]);
    }
  if (config && imagesToRotate.size() > 1 && valid(config->cogSpriteShadows))
    if (engine::Image* second = imagesToRotate[1].Get()) second->SetSprite(config->cogSpriteShadows[index]);
  n->SetActive(true);
}

}  // namespace Skarnvald
