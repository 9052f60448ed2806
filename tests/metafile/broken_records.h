#pragma once

// Broken records: skipped, or the end of the playback; never a crash.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player_expectations.h"
#include "support/metafile_builder.h"

namespace metafile_test {

// What a file draws after the record under test, with the default pen and
// brush or with the red pen selected first.
inline const std::string kSentinel = "path 20,20 40,40 pen 000000/1 brush ffffff";
inline const std::string kRedSentinel = "path 20,20 40,40 pen ff0000/1 brush ffffff";

template <class Builder>
struct Broken {
  const char* name;
  std::function<void(Builder&)> records;
  Log log;  // of the records and the sentinel after them
};
using BrokenWmf = Broken<WmfBuilder>;
using BrokenEmf = Broken<EmfBuilder>;

template <class Builder>
void ExpectLogsWithSentinel(const std::vector<Broken<Builder>>& cases) {
  for (const Broken<Builder>& c : cases) {
    SCOPED_TRACE(c.name);
    Builder b;
    c.records(b);
    b.Rectangle({10, 10, 20, 20});
    EXPECT_EQ(LogOf(FileOf(b)), c.log);
  }
}

}  // namespace metafile_test
