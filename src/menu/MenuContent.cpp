/*
 * Makes the menu component and its texts record known by name, with Open and Close as named
 * actions.
 */
#include "menu/MenuContent.h"

#include "menu/GameMenu.h"
#include "menu/MenuTexts.h"

namespace hg {

void RegisterMenuContent(ComponentRegistry& registry) {
  registry.Add<GameMenu>("GameMenu").Action("Open", &GameMenu::Open).Action("Close", &GameMenu::Close);
  registry.AddTuning<MenuTexts>("MenuTexts");
}

}  // namespace hg
