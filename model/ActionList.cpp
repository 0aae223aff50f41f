#include "model/ActionList.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>

#include "catalog/Catalogues.h"

namespace tr60 {

ActionList::Body& ActionList::unsharedBody()
{
    body_ = body_ ? std::make_shared<Body>(*body_) : std::make_shared<Body>();
    return *body_;
}

bool operator==(const ActionList& a, const ActionList& b)
{
    return a.SizeOfView == b.SizeOfView && a.ViewStartAt == b.ViewStartAt && a.CursorPos == b.CursorPos &&
           a.Cycles == b.Cycles && a.IsAutoInterval == b.IsAutoInterval && a.Delay == b.Delay &&
           a.PlayMode == b.PlayMode &&
           (a.body_ == b.body_ || (a.items() == b.items() && a.children() == b.children()));
}

void ActionList::clear()
{
    body_.reset();
    ViewStartAt = 0;
    CursorPos = 0;
    Cycles = 1;
    Delay = 30;
    IsAutoInterval = 0;
    PlayMode = 0;
}

void ActionList::copyFrom(const ActionList& other)
{
    // Through a copy: `other` may be one of our own nested lists.
    ActionList copy(other);
    *this = std::move(copy);
}

namespace {

// The view fields may hold any int (a profile stores them as read), so the
// view rules are worked out in 64 bits and brought back into range.
std::int32_t saturated(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// The absolute index of a row, or -1 when it names no item.
long absoluteIndex(int viewStartAt, int row, std::size_t count)
{
    const long index = static_cast<long>(viewStartAt) + row;
    return index >= 0 && static_cast<std::size_t>(index) < count ? index : -1;
}

} // namespace

std::string ActionList::itemText(int row) const
{
    const long index = absoluteIndex(ViewStartAt, row, size());
    return index < 0 ? std::string() : body_->items[static_cast<std::size_t>(index)];
}

ActionList ActionList::child(int row) const
{
    const long index = absoluteIndex(ViewStartAt, row, size());
    return index < 0 ? ActionList(SizeOfView) : body_->children[static_cast<std::size_t>(index)];
}

void ActionList::setChild(int row, const ActionList& list)
{
    const long index = absoluteIndex(ViewStartAt, row, size());
    if (index >= 0)
        body().children[static_cast<std::size_t>(index)] = list;
}

void ActionList::setItem(int row, std::string_view text)
{
    const long index = absoluteIndex(ViewStartAt, row, size());
    if (index >= 0)
        body().items[static_cast<std::size_t>(index)] = text;
    else
        appendItem(text);
}

void ActionList::insertItem(int row, std::string_view text)
{
    const long index = absoluteIndex(ViewStartAt, row, size());
    if (index < 0) {
        appendItem(text);
        return;
    }
    Body& content = body();
    content.items.insert(content.items.begin() + index, std::string(text));
    content.children.insert(content.children.begin() + index, ActionList(SizeOfView));
}

void ActionList::removeItem(int row)
{
    if (empty())
        return;
    long index = absoluteIndex(ViewStartAt, row, size());
    if (index < 0)
        index = static_cast<long>(size()) - 1;
    Body& content = body();
    content.items.erase(content.items.begin() + index);
    content.children.erase(content.children.begin() + index);
    clampView();
}

int ActionList::select(int index)
{
    const long long count = static_cast<long long>(size());
    const long long target = std::max(0LL, std::min<long long>(index, count - 1));
    if (target >= ViewStartAt && target < static_cast<long long>(ViewStartAt) + SizeOfView) {
        CursorPos = saturated(target - ViewStartAt);
    } else {
        ViewStartAt = saturated(target);
        CursorPos = 0;
    }
    return CursorPos;
}

void ActionList::appendItem(std::string_view text)
{
    Body& content = body();
    content.items.emplace_back(text);
    content.children.emplace_back(SizeOfView);
    followEnd();
}

void ActionList::pushItem(std::string text)
{
    Body& content = body();
    content.items.push_back(std::move(text));
    content.children.emplace_back();
}

void ActionList::pushItem(std::string text, ActionList child)
{
    Body& content = body();
    content.items.push_back(std::move(text));
    content.children.push_back(std::move(child));
}

void ActionList::resize(std::size_t n)
{
    if (n == size())
        return; // nothing to change: no body made or unshared for it
    Body& content = body();
    content.items.resize(n);
    content.children.resize(n);
}

void ActionList::reserve(std::size_t n)
{
    // Room for what is there already needs nothing: an empty list keeps no
    // body (a loaded item's empty nested list would otherwise cost one), and
    // a shared one stays shared.
    if (n <= size())
        return;
    Body& content = body();
    content.items.reserve(n);
    content.children.reserve(n);
}

void ActionList::followEnd()
{
    const long long visible = static_cast<long long>(size()) - ViewStartAt;
    if (visible - SizeOfView < 1) {
        CursorPos = saturated(visible - 1);
    } else {
        ViewStartAt = saturated(ViewStartAt + (visible - SizeOfView));
        CursorPos = saturated(static_cast<long long>(SizeOfView) - 1);
    }
}

void ActionList::clampView()
{
    const long long count = static_cast<long long>(size());
    if (count == 0) {
        ViewStartAt = 0;
        CursorPos = 0;
        return;
    }
    if (ViewStartAt >= count)
        ViewStartAt = saturated(count - 1);
    if (CursorPos >= count - ViewStartAt)
        CursorPos = saturated(count - ViewStartAt - 1);
}

std::string keyItemText(const Catalogues& catalogues, int vk)
{
    const std::string* name = catalogues.nameOf(vk);
    return name ? *name : std::string(kNoName);
}

std::string keyEventItemText(const Catalogues& catalogues, int keyEvent)
{
    std::string text = keyItemText(catalogues, keyEvent & 0x1FF);
    text += keyEvent < 0x200 ? " Down" : " UP";
    return text;
}

std::string delayItemText(int milliseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "<%d ms>", milliseconds);
    return text;
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits read as 0. Saturates instead of overflowing.
int leadingDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

int delayItemValue(std::string_view text)
{
    // "<%d ms>": the number between the opening '<' and " ms>".
    if (text.size() <= 5)
        return 0;
    return leadingDecimal(text.substr(1, text.size() - 5));
}

bool isDelayItemText(std::string_view text)
{
    return text.size() > 4 && text.front() == '<' && text.find('>') == text.size() - 1;
}

} // namespace tr60
