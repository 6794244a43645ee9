#pragma once
// An entry box for a whole number: it holds digits only, however the text arrives.
// Typed keys, pasted and dropped text and an input method's text go through its
// validator; a text set as a whole (by an accessibility client's edit, or by the
// program) that holds anything else is undone at once, so the box keeps its last
// digits. Enter moves the focus on as Tab would, and gaining the focus selects the
// whole text, so typing replaces it.

#include <QLineEdit>

namespace pk {

// True when every character of `text` is one of 0123456789 (also for an empty text).
bool isDigits(QStringView text);

class DigitsBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitsBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    QString held_;  // the last text that kept the rule
};

} // namespace pk
