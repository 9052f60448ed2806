#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace testing_support {

// A user account, as file permissions see it.
struct Account {
  uid_t uid;
  gid_t gid;
};

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Who runs the tests.
inline Account CurrentAccount() { return {::geteuid(), ::getegid()}; }

// A user without privileges, for cases whose point is what such a user may
// do: the "nobody" account when the tests run as root (who may do anything),
// otherwise the user running them. Empty when running as root on a system
// without "nobody".
inline std::optional<Account> UnprivilegedAccount() {
  if (!RunningAsRoot()) return CurrentAccount();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return std::nullopt;
  return Account{nobody->pw_uid, nobody->pw_gid};
}

// While it lives, every file access of this whole process (all threads) is
// checked as `account`'s: effective user and group, no supplementary groups.
// Root gets its own back afterwards; another user is `account` already.
class ActingAs {
 public:
  explicit ActingAs(const Account& account) : switched_(RunningAsRoot() && account.uid != 0) {
    if (!switched_) return;
    groups_.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
    EXPECT_EQ(::getgroups(static_cast<int>(groups_.size()), groups_.data()),
              static_cast<int>(groups_.size()));
    EXPECT_EQ(::setgroups(0, nullptr), 0);
    EXPECT_EQ(::setegid(account.gid), 0);
    EXPECT_EQ(::seteuid(account.uid), 0);
  }
  ~ActingAs() {
    if (!switched_) return;
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(gid_), 0);
    EXPECT_EQ(::setgroups(groups_.size(), groups_.data()), 0);
  }
  ActingAs(const ActingAs&) = delete;
  ActingAs& operator=(const ActingAs&) = delete;

 private:
  bool switched_;
  gid_t gid_ = ::getegid();
  std::vector<gid_t> groups_;
};

// In a child process about to run a program: becomes `account` for good.
// Returns false if that failed.
inline bool BecomeForGood(const Account& account) {
  if (!RunningAsRoot() || account.uid == 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(account.gid) == 0 && ::setuid(account.uid) == 0;
}

}  // namespace testing_support
