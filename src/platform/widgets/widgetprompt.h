#pragma once
// The real message and input boxes behind pk::Prompt.

#include "platform/prompt.h"

namespace pk {

class WidgetPrompt : public Prompt {
public:
    BoxAnswer message(const QString& text, BoxIcon icon = BoxIcon::None, BoxButtons buttons = BoxButtons::Ok,
                      const QString& title = {}) override;
    std::optional<QString> input(const QString& text, const QString& title = {}, const QString& defaultText = {}) override;
    void beep() override;
};

} // namespace pk
