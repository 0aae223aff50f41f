#include "app/PostedMessages.h"

#include <QCoreApplication>

#if defined(__SANITIZE_THREAD__)
#define TR60_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TR60_THREAD_SANITIZER 1
#endif
#endif

#ifdef TR60_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace tr60 {
namespace {

// Qt hands a posted event over to the receiver's thread under locks of its
// own, which ThreadSanitizer cannot see in a Qt that is not instrumented.
// These tell it, so that what a worker did before posting counts as done
// before the window handles the event. They are nothing in other builds.
void handOver([[maybe_unused]] const QEvent* event)
{
#ifdef TR60_THREAD_SANITIZER
    __tsan_release(const_cast<QEvent*>(event));
#endif
}

void takeOver([[maybe_unused]] const QEvent* event)
{
#ifdef TR60_THREAD_SANITIZER
    __tsan_acquire(const_cast<QEvent*>(event));
#endif
}

} // namespace

PostedMessageEvent::PostedMessageEvent(const PostedMessage& message) : QEvent(eventType()), message_(message)
{
}

const PostedMessage* PostedMessageEvent::messageOf(const QEvent* event)
{
    takeOver(event); // before anything of the event is read
    if (event->type() != eventType())
        return nullptr;
    return &static_cast<const PostedMessageEvent*>(event)->message_;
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
        auto* event = new PostedMessageEvent(message);
        handOver(event);
        QCoreApplication::postEvent(target, event);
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
