#pragma once
// The allied units (supporting forces), their bullets and rockets.
namespace vk {
class Engine;
}

namespace content {

void RegisterAllyTemplates(vk::Engine& engine);

}  // namespace content
