#pragma once

#include <exception>
#include <functional>

namespace vcl {

// What becomes of an exception that an event handler lets out.
using EventExceptionHandler = std::function<void(std::exception_ptr)>;

// Sets where GuardEvent hands exceptions: the application object sets its
// default handler here for its lifetime. The components that guard their
// events thus need no knowledge of the application, which sits above them.
void SetEventExceptionHandler(EventExceptionHandler handler);

// Runs `handler` for an event of the window system. Qt cannot let an
// exception through its event loop, so one raised here goes to the handler
// set with SetEventExceptionHandler and the event loop carries on; with none
// set, it propagates to the caller.
void GuardEvent(const std::function<void()>& handler);

}  // namespace vcl
