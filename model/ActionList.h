// ActionList: the one container for every sequence of the configuration —
// a combination's keys, a macro's steps with its play settings, an
// emulation's keys, and the three libraries of predefined lists.
//
// Each item is a display text with one nested list at the same index (the
// two sequences always have the same length). The list also carries the
// state of the list box that shows it. Rows passed by callers count from the
// first visible row; the list adds ViewStartAt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tr60 {

class Catalogues;

class ActionList {
public:
    std::int32_t SizeOfView = 0;     // rows of the list box; set by the owner
    std::int32_t ViewStartAt = 0;    // item shown in the first row
    std::int32_t CursorPos = 0;      // selected row, from the first visible row
    std::int32_t Cycles = 1;         // macro: how many times it plays
    std::int32_t IsAutoInterval = 0; // macro: 1 = fixed Delay between steps
    std::int32_t Delay = 30;         // macro/emulation: fixed delay in ms
    std::int32_t PlayMode = 0;       // macro: 0..2

    ActionList() = default;
    explicit ActionList(std::int32_t sizeOfView) : SizeOfView(sizeOfView) {}

    // Empties the items and nested lists and restores the play settings;
    // SizeOfView stays.
    void clear();
    // clear(), then the settings, items and (deep) nested lists of `other`.
    void copyFrom(const ActionList& other);

    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const std::vector<std::string>& items() const;
    const std::vector<ActionList>& children() const;

    // Row-relative operations of the list box.
    std::string itemText(int row) const; // "" outside the list
    ActionList child(int row) const;     // outside: empty, our SizeOfView
    void setChild(int row, const ActionList& list);
    void setItem(int row, std::string_view text);    // replaces, or appends and follows the end
    void insertItem(int row, std::string_view text); // inserts before, or appends as setItem
    void removeItem(int row);                        // beyond the end: the last item
    int select(int index);                           // absolute index; returns the new row

    // Appends at the end and moves the view to show it (as setItem past the end).
    void appendItem(std::string_view text);

    // Direct access by absolute index, for loaders and the translation.
    // pushItem appends without moving the view (the nested list empty, or
    // the one given).
    void pushItem(std::string text);
    void pushItem(std::string text, ActionList child);
    // Grows (or shrinks) to n items; new items are empty with empty nested lists.
    void resize(std::size_t n);
    void reserve(std::size_t n);
    // A reference from a non-const accessor is good until the list is next
    // copied or changed.
    std::string& itemAt(std::size_t index);
    const std::string& itemAt(std::size_t index) const;
    ActionList& childAt(std::size_t index);
    const ActionList& childAt(std::size_t index) const;

    friend bool operator==(const ActionList& a, const ActionList& b);

private:
    struct Body;
    void followEnd();
    void clampView();
    // The items for changing them: unshared first.
    Body& body();
    Body& unsharedBody();

    // The items and their nested lists, shared by copies of the list until
    // one of them changes: a copy of a library of 1599 macros of 1599 steps
    // (the key settings dialog's working copy, the change tracker's) costs
    // one reference, not 2.5 million strings. Null while there are none.
    std::shared_ptr<Body> body_;
};

struct ActionList::Body {
    std::vector<std::string> items;
    std::vector<ActionList> children;
};

namespace detail {
inline const std::vector<std::string> kNoItems;
inline const std::vector<ActionList> kNoChildren;
} // namespace detail

inline const std::vector<std::string>& ActionList::items() const
{
    return body_ ? body_->items : detail::kNoItems;
}
inline const std::vector<ActionList>& ActionList::children() const
{
    return body_ ? body_->children : detail::kNoChildren;
}
inline ActionList::Body& ActionList::body()
{
    // Unshared and present: the common case of every loop that fills a list.
    if (body_ && body_.use_count() == 1)
        return *body_;
    return unsharedBody();
}

inline std::string& ActionList::itemAt(std::size_t index)
{
    return body().items[index];
}
inline const std::string& ActionList::itemAt(std::size_t index) const
{
    return body_->items[index];
}
inline ActionList& ActionList::childAt(std::size_t index)
{
    return body().children[index];
}
inline const ActionList& ActionList::childAt(std::size_t index) const
{
    return body_->children[index];
}

// View sizes the program uses.
inline constexpr int kMacroViewSize = 9;
inline constexpr int kComboViewSize = 6;
inline constexpr int kEmulationViewSize = 9;

// Item limits of the key settings editor.
inline constexpr std::size_t kComboItemLimit = 6;
inline constexpr std::size_t kEmulationItemLimit = 6;
inline constexpr std::size_t kRecordedMacroItemLimit = 798;
inline constexpr std::size_t kAutoDelayMacroItemLimit = 1599;

// Item texts.
// A key of a combination or emulation: the name of its value, or "-- --".
std::string keyItemText(const Catalogues& catalogues, int vk);
// A macro step: values below 512 are key-down ("A Down"), bit 9 set means
// key-up ("A UP"); the name is that of the low 9 bits.
std::string keyEventItemText(const Catalogues& catalogues, int keyEvent);
// A macro delay: "<%d ms>".
std::string delayItemText(int milliseconds);
// The number of a delay item (the characters after '<' up to the last five,
// read by leadingDecimal); 0 for a text too short to hold one.
int delayItemValue(std::string_view text);
// Leading blanks, an optional sign, then digits up to the first other
// character; no digits read as 0. Saturates instead of overflowing.
int leadingDecimal(std::string_view text);
// True for a text shaped like a delay item ("<...>" whose first '>' ends it).
bool isDelayItemText(std::string_view text);

} // namespace tr60
