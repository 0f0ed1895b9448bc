#pragma once
// The frame and game time that the log writes at the head of its lines. The engine sets them at
// the start of every frame; a new frame also ends the folding of repeated lines.
namespace vk::log {
void SetFrameClock(unsigned long long frame, double gameTime);
}  // namespace vk::log
