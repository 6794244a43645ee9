/*
 * Shows modal message and text-input boxes for the Prompt interface. Each box is owned by the
 * given parent, or else the active window, and takes a fixed title when none is passed. message
 * maps the icon and button set onto a QMessageBox, runs it, and turns the clicked button into a
 * BoxAnswer. input runs a QInputDialog and returns its text, or no value when the dialog is
 * cancelled.
 */
#include "platform/widgets/widgetprompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace pk {

namespace {
const QString kTitle = QStringLiteral("Pelora");
}

// May be null when no window is active; the box then opens with no owner.
QWidget* WidgetPrompt::owner() const { return parent_ ? parent_ : QApplication::activeWindow(); }

BoxAnswer WidgetPrompt::message(const QString& text, BoxIcon icon, BoxButtons buttons, const QString& title) {
    QMessageBox box(owner());
    box.setWindowTitle(title.isEmpty() ? kTitle : title);
    // Plain text always: a message may carry stored or downloaded text, and a
    // message box opens the links of rich text itself, past our link filter.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case BoxIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case BoxIcon::None: break;
    }
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (buttons) {
    case BoxButtons::Ok:
        ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        // Escape and the close button both press the only button, so a single-button box always
        // answers Ok.
        box.setEscapeButton(ok);
        break;
    case BoxButtons::OkCancel:
        ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    case BoxButtons::YesNo:
        yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        box.setEscapeButton(no);
        break;
    }
    // Each button set fills only one of ok and yes, so this makes the first button of either pair
    // the default.
    box.setDefaultButton(ok ? ok : yes);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    // Escape and closing the box press cancel or no, so anything but the accept button counts as
    // the refusal.
    case BoxButtons::OkCancel: return clicked == ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    case BoxButtons::YesNo: return clicked == yes ? BoxAnswer::Yes : BoxAnswer::No;
    }
    return BoxAnswer::Ok;
}

std::optional<QString> WidgetPrompt::input(const QString& text, const QString& title, const QString& defaultText) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title.isEmpty() ? kTitle : title);
    dialog.setLabelText(text);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(defaultText);
    // Named after the prompt, one line: a screen reader would read its line breaks out.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setAccessibleName(QString(text).replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" ")));
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // Cancel gives no value at all, which callers can tell apart from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void WidgetPrompt::beep() { QApplication::beep(); }

} // namespace pk
