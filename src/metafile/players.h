#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "metafile/gdi_player.h"

namespace metafile {

// Plays Windows metafile records (everything after the 18-byte header) until
// the end record, the end of `records` or a record whose size does not fit.
void PlayWmfRecords(std::span<const std::uint8_t> records, std::size_t objects, GdiPlayer& player);

// Plays the records of an enhanced metafile, header record first, likewise.
void PlayEmfRecords(std::span<const std::uint8_t> records, std::size_t objects, GdiPlayer& player);

}  // namespace metafile
