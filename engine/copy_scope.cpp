// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_scope.h"

namespace brimtag {
namespace {
// The one piece of state the engine keeps between calls: which scope the caller installed
// last. Copy_OneFile and Copy_FileList take no such argument, so this is how they find
// it; it lives only as long as the scope object that set it.
thread_local const copy_scope* innermost_scope = nullptr;
} // namespace

copy_scope::copy_scope(copy_observer* observer, signal_cleanup* cleanup,
                       std::optional<copy_way> strongest_way)
    : outer_(innermost_scope) {
    settings_.observer = observer;
    settings_.cleanup = cleanup;
    settings_.strongest_way = strongest_way;
    innermost_scope = this;
}

copy_scope::copy_scope(const copy_scope_settings& settings)
    : settings_(settings), outer_(innermost_scope) {
    innermost_scope = this;
}

copy_scope::~copy_scope() {
    innermost_scope = outer_;
}

const copy_scope* copy_scope::innermost() {
    return innermost_scope;
}

} // namespace brimtag
