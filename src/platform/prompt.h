#pragma once
// Every message and input box goes through this service, so tests can script
// the answers and no test ever blocks on a real dialog.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace pk {

enum class BoxIcon { None, Information, Exclamation, Critical, Question };
enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok, Cancel, Yes, No };

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual BoxAnswer message(const QString& text, BoxIcon icon = BoxIcon::None,
                              BoxButtons buttons = BoxButtons::Ok, const QString& title = {}) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> input(const QString& text, const QString& title = {},
                                         const QString& defaultText = {}) = 0;
    virtual void beep() {}
};

// Scripted answers for tests: records what was shown, answers from queues.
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
        if (!inputs.empty()) {
            // Copied out as a plain text: copying the optional trips a false uninitialised warning.
            const bool answered = inputs.front().has_value();
            const QString a = answered ? *inputs.front() : QString();
            inputs.pop_front();
            if (!answered) return std::nullopt;
            return a;
        }
        return defaultText;
    }
    void beep() override { ++beeps; }
    QStringList texts() const {
        QStringList t;
        for (const auto& s : shown) t << s.text;
        return t;
    }
};

} // namespace pk
