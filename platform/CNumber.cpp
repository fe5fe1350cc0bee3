/*
 * Parses floats with strtof_l against one "C" locale object, made on the first call and kept until
 * exit.
 */
#include "platform/CNumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace pelk::platform {

namespace {

class CLocale {
public:
    CLocale() : handle(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {}
    ~CLocale() {
        if (handle) freelocale(handle);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;
    locale_t handle;
};

}  // namespace

float strtofC(const char* text, char** end) {
    static const CLocale cLocale;
    // A null handle means newlocale failed; parsing then follows the process locale.
    return cLocale.handle ? strtof_l(text, end, cLocale.handle) : std::strtof(text, end);
}

}  // namespace pelk::platform
