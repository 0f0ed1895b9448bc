#pragma once
// In a build with AddressSanitizer: looks for leaks now, once for the whole process, instead of at
// exit; elsewhere it does nothing. The game calls it after the engine is gone and before its window
// closes. Closing the window makes the system unload the display's GL driver, and whatever that
// driver keeps for itself would then be reported as leaks from code no longer loaded, which no
// suppression can name; before that, such reports name their library and what is ours stands out.
namespace vk {
void CheckForLeaksNow();
}
