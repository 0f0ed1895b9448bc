#include "content/scenes/battle_parts.h"

namespace content::battle {

void BuildAllies() {}

}  // namespace content::battle
