#pragma once
// A setting with a few named values (the table's speed, the bots' level): for each value its
// word in the settings file and on the command line, its label on a button, and one line
// that says what it means.
#include <cstddef>
#include <string>

template <typename T>
struct Choice {
    T value;
    const char* name;
    const char* label;
    const char* note;
};

// Whether a table lists its enum's values in their order, entry i for value i (the menus and
// the statistics index by a value's place).
template <typename T, size_t N>
constexpr bool InEnumOrder(const T (&all)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(all[i]) != i) return false;
    return true;
}
template <typename T, size_t N>
constexpr bool SameValues(const Choice<T> (&choices)[N], const T (&all)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (choices[i].value != all[i]) return false;
    return true;
}

// The entry of `value` (the first entry when it is not listed).
template <typename T, size_t N>
const Choice<T>& ChoiceOf(const Choice<T> (&all)[N], T value) {
    for (const Choice<T>& c : all)
        if (c.value == value) return c;
    return all[0];
}

// The value whose word is `name`; false when none is.
template <typename T, size_t N>
bool ChoiceNamed(const Choice<T> (&all)[N], const std::string& name, T& out) {
    for (const Choice<T>& c : all)
        if (name == c.name) {
            out = c.value;
            return true;
        }
    return false;
}
