#include "platform/widgets/digitsbox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace pk {

bool isDigits(QStringView text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

DigitsBox::DigitsBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // setText passes the validator by, and an accessibility client's insert, replace
    // or delete arrives as setText: put back what the box held before.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (isDigits(t))
            held_ = t;
        else
            setText(held_);
    });
}

void DigitsBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DigitsBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    selectAll();
    // The event that brought the focus may still move the cursor (a mouse press places
    // it after the focus arrives): select again once it is handled.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

} // namespace pk
