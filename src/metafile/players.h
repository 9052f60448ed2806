#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "metafile/emf_records.h"
#include "metafile/gdi_player.h"
#include "metafile/record_fields.h"
#include "metafile/wmf_records.h"

namespace metafile {

// Calls visit(function, parameters) for each Windows metafile record in
// `records` (everything after the 18-byte header), in order, until visit
// returns false, the records end, or a record's size is smaller than its
// own header or reaches past the end.
template <class Visit>
void ForEachWmfRecord(std::span<const std::uint8_t> records, Visit&& visit) {
  using R = wmr::Record;
  for (std::size_t at = 0; at + R::kParameters <= records.size();) {
    const RecordFields header(records.subspan(at, R::kParameters));
    const std::uint64_t size = 2 * std::uint64_t{header.U32(R::kSize)};
    if (size < R::kParameters || size > records.size() - at) return;
    if (!visit(header.U16(R::kFunction),
               records.subspan(at + R::kParameters,
                               static_cast<std::size_t>(size) - R::kParameters))) {
      return;
    }
    at += static_cast<std::size_t>(size);
  }
}

// Calls visit(type, record) for each enhanced metafile record in `records`,
// header record first, the record including its type and size, likewise.
template <class Visit>
void ForEachEmfRecord(std::span<const std::uint8_t> records, Visit&& visit) {
  using R = emr::Record;
  for (std::size_t at = 0; at + R::kEnd <= records.size();) {
    const RecordFields header(records.subspan(at, R::kEnd));
    const std::uint32_t size = header.U32(R::kSize);
    if (size < R::kEnd || size > records.size() - at) return;
    if (!visit(header.U32(R::kType), records.subspan(at, size))) return;
    at += size;
  }
}

// Plays Windows metafile records (everything after the 18-byte header) until
// the end record, the end of `records` or a record whose size does not fit.
void PlayWmfRecords(std::span<const std::uint8_t> records, std::size_t objects, GdiPlayer& player);

// Plays the records of an enhanced metafile, header record first, likewise.
void PlayEmfRecords(std::span<const std::uint8_t> records, std::size_t objects, GdiPlayer& player);

}  // namespace metafile
