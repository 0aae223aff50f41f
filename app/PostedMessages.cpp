#include "app/PostedMessages.h"

#include <QCoreApplication>

namespace tr60 {

PostedMessageEvent::PostedMessageEvent(const PostedMessage& message) : QEvent(eventType()), message_(message)
{
}

QEvent::Type PostedMessageEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

PostedMessageReceiver::PostedMessageReceiver(QObject* target)
{
    // postEvent is thread-safe and only queues. The registry guarantees the
    // receiver is never called after unregistration, which happens before
    // the target is destroyed; Qt drops events still queued for it then.
    handle_ = registerReceiver([target](const PostedMessage& message) {
        QCoreApplication::postEvent(target, new PostedMessageEvent(message));
    });
}

PostedMessageReceiver::~PostedMessageReceiver()
{
    close();
}

void PostedMessageReceiver::close()
{
    if (handle_) {
        unregisterReceiver(handle_);
        handle_ = {};
    }
}

} // namespace tr60
