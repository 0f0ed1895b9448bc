/*
 * Calls LeakSanitizer only where the compiler defines __SANITIZE_ADDRESS__; otherwise the body is
 * empty.
 */
#include "engine/core/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vk {

void CheckForLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

}  // namespace vk
