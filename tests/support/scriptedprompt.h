#pragma once
// The prompt service answered from a script, for the tests and the benchmarks.

#include "platform/prompt.h"

#include <deque>
#include <optional>
#include <vector>

namespace pk {

// Records what was shown and answers from queues.
class ScriptedPrompt : public Prompt {
public:
    struct Shown {
        QString text;
        BoxIcon icon;
        BoxButtons buttons;
        QString title;
    };
    std::deque<BoxAnswer> answers;                  // default: Ok / Yes
    std::deque<std::optional<QString>> inputs;      // default: the default text
    std::vector<Shown> shown;
    QStringList asked;
    int beeps = 0;

    BoxAnswer message(const QString& text, BoxIcon icon, BoxButtons buttons, const QString& title) override {
        shown.push_back({text, icon, buttons, title});
        if (!answers.empty()) {
            BoxAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
    std::optional<QString> input(const QString& text, const QString& title, const QString& defaultText) override {
        Q_UNUSED(title);
        asked << text;
        if (inputs.empty()) return defaultText;
        std::optional<QString> a;
        a.swap(inputs.front());
        inputs.pop_front();
        return a;
    }
    void beep() override { ++beeps; }
    QStringList texts() const {
        QStringList t;
        for (const auto& s : shown) t << s.text;
        return t;
    }
};

} // namespace pk
