#pragma once

#include <string>

namespace brimtag {

// The texts of "brimtag --help" and "brimtag --version".
std::string usage_text();
std::string version_text();

} // namespace brimtag
