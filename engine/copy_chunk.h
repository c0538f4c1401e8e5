// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pace of a large file's data: the copy at its turn goes piece by piece, and the
// workers writing ahead leave larger files to it.

#include <cstddef>

namespace brimtag {

// Large files go in pieces of this size, with a yield and a progress report between them
// so the window stays responsive inside one big file: small enough that even a slow disk
// (8 MB/s) reports four times a second, large enough that the calls cost nothing next to
// the data.
inline constexpr std::size_t copy_chunk_size = std::size_t{2} << 20;

} // namespace brimtag
