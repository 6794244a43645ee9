// Shared by the entry-box tests: a line edit's text changed as an accessibility
// client (a screen reader, an automation tool) changes it, through each interface
// Qt offers for the box. Widget tests only: it needs QtGui.
#pragma once

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QLineEdit>
#include <QTest>

namespace pk::test {

enum class ClientEdit {
    Insert,        // editable text: insertText(from, text)
    Replace,       // editable text: replaceText(from, to, text); over the whole text it is "set text contents"
    Delete,        // editable text: deleteText(from, to)
    SetValue,      // setText(QAccessible::Value, text)
    CurrentValue,  // the value interface, where the box offers one
};

inline QAccessibleInterface* accessibleBox(QLineEdit* box) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    if (!a) qFatal("no accessible interface for %s", qPrintable(box->objectName()));
    return a;
}

// Runs the edit; false when the box offers no interface for it.
inline bool editAsClient(QLineEdit* box, ClientEdit how, int from, int to, const QString& text) {
    QAccessibleInterface* a = accessibleBox(box);
    QAccessibleEditableTextInterface* editable = a->editableTextInterface();
    switch (how) {
    case ClientEdit::Insert:
        if (!editable) return false;
        editable->insertText(from, text);
        return true;
    case ClientEdit::Replace:
        if (!editable) return false;
        editable->replaceText(from, to, text);
        return true;
    case ClientEdit::Delete:
        if (!editable) return false;
        editable->deleteText(from, to);
        return true;
    case ClientEdit::SetValue:
        a->setText(QAccessible::Value, text);
        return true;
    case ClientEdit::CurrentValue:
        if (!a->valueInterface()) return false;
        a->valueInterface()->setCurrentValue(text);
        return true;
    }
    return false;
}

// What a client reads back: the value and the whole text of the text interface.
inline QString clientText(QLineEdit* box) {
    QAccessibleInterface* a = accessibleBox(box);
    const QString value = a->text(QAccessible::Value);
    QAccessibleTextInterface* t = a->textInterface();
    if (!t) return value;
    const QString whole = t->text(0, t->characterCount());
    return whole == value ? whole : QStringLiteral("value %1, text %2").arg(value, whole);
}

} // namespace pk::test

Q_DECLARE_METATYPE(pk::test::ClientEdit)
