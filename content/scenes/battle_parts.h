#pragma once
// The battle scene is put together from parts, each built in its own file. battle.cpp builds the
// field, the run's managers, the camera rig and the mecha, then calls these in this order.
namespace vk {
class Engine;
class GameObject;
}  // namespace vk

namespace content::battle {

// battle_field.cpp: buildings, props, the pick-up spawner and the field's other furniture.
void RegisterFieldTemplates(vk::Engine& engine);
void BuildFieldParts();

// battle_allies.cpp: the supporting-force manager, with one spawner per allied unit type.
void BuildAllies();

// battle_ui.cpp: the interface canvas with its pages, menus and bars.
void RegisterInterfaceTemplates(vk::Engine& engine);
void BuildInterface();

// battle_ui_displays.cpp: the permanent-upgrade panels on the start page, and the scene-anchored
// displays, tips and notifications on the canvas. Called by BuildInterface.
void RegisterDisplayTemplates(vk::Engine& engine);
void BuildUpgradePanels(vk::GameObject& startPage);
void BuildInterfaceDisplays(vk::GameObject& canvas);

}  // namespace content::battle
