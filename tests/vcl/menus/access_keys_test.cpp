#include "vcl/menus/access_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vcl_test {
namespace {

TEST(AccessKeys, FollowTheFirstFreeLetterOrDigitRule) {
  struct Case {
    std::vector<std::string> captions;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{"File", "Image", "Help"}, {"&File", "&Image", "&Help"}},
      {{"Open...", "Save as...", "E&xit"}, {"&Open...", "&Save as...", "E&xit"}},
      // Marked keys are taken before the automatic ones, wherever they stand.
      {{"Extra", "E&xit"}, {"&Extra", "E&xit"}},
      {{"Next", "E&xit", "Exact"}, {"&Next", "E&xit", "&Exact"}},
      {{"8 bit Color 233", "8 bit Color 323", "8 bit Color 332"},
       {"&8 bit Color 233", "8 &bit Color 323", "8 b&it Color 332"}},
      // Case does not matter; spaces, dots and other signs are skipped.
      {{"abc", "ABC", "a.b-c"}, {"&abc", "A&BC", "a.b-&c"}},
      // "&&" is a plain ampersand, not a key.
      {{"Save && Quit", "Sort"}, {"&Save && Quit", "S&ort"}},
      // Nothing left to take: the caption stays as it is.
      {{"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
      {{"", "--", "Go"}, {"", "--", "&Go"}},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::WithAccessKeys(c.captions), c.shown);
}

}  // namespace
}  // namespace vcl_test
