#include "platform/desktop_session.h"

#include <cstdlib>

namespace brimtag {
namespace {

bool names_something(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

} // namespace

bool has_desktop_session() {
    return names_something("DISPLAY") || names_something("WAYLAND_DISPLAY");
}

} // namespace brimtag
