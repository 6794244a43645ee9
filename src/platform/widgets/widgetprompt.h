#pragma once
// The real message and input boxes behind pk::Prompt, with Chinese button texts.

#include "platform/prompt.h"

class QWidget;

namespace pk {

class WidgetPrompt : public Prompt {
public:
    // Boxes are centred on `parent`, or on the active window when none is given.
    explicit WidgetPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    BoxAnswer message(const QString& text, BoxIcon icon = BoxIcon::None, BoxButtons buttons = BoxButtons::Ok,
                      const QString& title = {}) override;
    std::optional<QString> input(const QString& text, const QString& title = {}, const QString& defaultText = {}) override;
    void beep() override;

private:
    QWidget* owner() const;
    QWidget* parent_ = nullptr;
};

} // namespace pk
