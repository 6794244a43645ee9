#pragma once
// Every message and input box goes through this service, so tests can script
// the answers (tests/support/scriptedprompt.h) and no test ever blocks on a real dialog.

#include <QString>
#include <QStringList>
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

} // namespace pk
