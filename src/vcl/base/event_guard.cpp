#include "vcl/base/event_guard.h"

#include <utility>

namespace vcl {

namespace {

EventExceptionHandler& InstalledHandler() {
  static EventExceptionHandler handler;
  return handler;
}

}  // namespace

void SetEventExceptionHandler(EventExceptionHandler handler) {
  InstalledHandler() = std::move(handler);
}

void GuardEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    const EventExceptionHandler& installed = InstalledHandler();
    if (!installed) throw;
    installed(std::current_exception());
  }
}

}  // namespace vcl
