#pragma once

#include <QtGlobal>
#include <string>

namespace app {

// Holds back Qt's messages while it connects to the display, for the life of
// the object, and hands them on afterwards. When Qt finds no display it
// says so in several lines and aborts: instead, `noDisplay` is printed as
// the one line on standard error and the program ends with status 1.
class HeldMessages {
 public:
  explicit HeldMessages(std::string noDisplay);
  ~HeldMessages();
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace app
