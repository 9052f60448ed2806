#include "app/held_messages.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace app {

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

// A message handler is a plain function: what it needs lives here while one
// HeldMessages object exists.
std::string noDisplayLine;
std::vector<HeldMessage> held;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", noDisplayLine.c_str());
    std::fflush(stderr);
    // Qt is half set up: nothing of it may run on the way out.
    std::_Exit(1);
  }
  held.push_back({type, QByteArray(context.category), text});
}

}  // namespace

HeldMessages::HeldMessages(std::string noDisplay) {
  noDisplayLine = std::move(noDisplay);
  previous_ = qInstallMessageHandler(Hold);
}

HeldMessages::~HeldMessages() {
  qInstallMessageHandler(previous_);
  for (const HeldMessage& message : std::exchange(held, {})) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
}

}  // namespace app
