// The words in which the tables of option answers are written.
#pragma once

#include "Host/Base/KPFText.h"

#include <optional>

namespace OptionAnswers {

struct Answer
{
    /// Leaves the host's value and flag untouched.
    Answer() = default;
    Answer(bool value) : value(value) {}

    std::optional<bool> value;
    bool handled = true;
};

inline Answer trueWhen(bool condition)
{
    return condition ? Answer(true) : Answer();
}
inline Answer falseWhen(bool condition)
{
    return condition ? Answer(false) : Answer();
}

/// Writes the value, but tells the host that the question is not settled.
inline Answer unhandled(bool value)
{
    Answer answer(value);
    answer.handled = false;
    return answer;
}

struct Row
{
    const char* key;
    Answer answer;
};

inline void answer(const QString& key, bool& value, bool& handled, std::initializer_list<Row> table)
{
    const auto row = std::find_if(table.begin(), table.end(), [&](const Row& each) { return sameText(key, each.key); });
    if (row != table.end() && row->answer.value) {
        value = *row->answer.value;
        handled = row->answer.handled;
    }
}

} // namespace OptionAnswers
