#pragma once
// Under AddressSanitizer: runs the leak check now instead of at exit, where it would
// come after the global lists holding the game's objects are destroyed and after the GL
// driver is unloaded together with what it still holds. Does nothing in normal builds.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace pelk::platform {

inline void checkLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

}  // namespace pelk::platform
