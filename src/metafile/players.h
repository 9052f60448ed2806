#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "metafile/gdi_player.h"
#include "metafile/record_fields.h"

namespace metafile {

// Calls visit(function, parameters) for each Windows metafile record in
// `records` (everything after the 18-byte header), in order, until visit
// returns false, the records end, or a record's size is smaller than its
// own header or reaches past the end.
template <class Visit>
void ForEachWmfRecord(std::span<const std::uint8_t> records, Visit&& visit) {
  constexpr std::size_t kRecordHeader = 6;
  for (std::size_t at = 0; at + kRecordHeader <= records.size();) {
    const RecordFields header(records.subspan(at, kRecordHeader));
    const std::uint64_t size = 2 * std::uint64_t{header.U32(0)};
    if (size < kRecordHeader || size > records.size() - at) return;
    if (!visit(header.U16(4), records.subspan(at + kRecordHeader,
                                              static_cast<std::size_t>(size) - kRecordHeader))) {
      return;
    }
    at += static_cast<std::size_t>(size);
  }
}

// Plays Windows metafile records (everything after the 18-byte header) until
// the end record, the end of `records` or a record whose size does not fit.
void PlayWmfRecords(std::span<const std::uint8_t> records, std::size_t objects, GdiPlayer& player);

// Plays the records of an enhanced metafile, header record first, likewise.
void PlayEmfRecords(std::span<const std::uint8_t> records, std::size_t objects, GdiPlayer& player);

}  // namespace metafile
