// The bridge from the platform layer's posted messages to Qt: a receiver
// registered for a QObject turns each post into an event queued for that
// object, so the message is handled on the object's (the UI) thread.
// Posting never waits for the UI; after close() (or destruction) late posts
// from a worker find no handle and are dropped.
#pragma once

#include <QEvent>
#include <QObject>

#include "platform/WindowHandle.h"

namespace tr60 {

class PostedMessageEvent final : public QEvent {
public:
    explicit PostedMessageEvent(const PostedMessage& message);
    static QEvent::Type eventType();
    const PostedMessage& message() const { return message_; }
    // The message `event` carries, null for any other event; asked on the
    // thread that handles it.
    static const PostedMessage* messageOf(const QEvent* event);

private:
    PostedMessage message_;
};

class PostedMessageReceiver {
public:
    // Registers a handle whose posts arrive at `target` as PostedMessageEvent.
    explicit PostedMessageReceiver(QObject* target);
    ~PostedMessageReceiver();
    PostedMessageReceiver(const PostedMessageReceiver&) = delete;
    PostedMessageReceiver& operator=(const PostedMessageReceiver&) = delete;

    WindowHandle handle() const { return handle_; }
    // Unregisters the handle; later posts are dropped. Idempotent.
    void close();

private:
    WindowHandle handle_;
};

} // namespace tr60
