#pragma once
// The stored properties of a window's buttons, by control name: one JSON
// description per window (assets/forms/<window>.json, in the resource under
// ":/forms/<window>.json"):
//   { "form": "frmMain", "controls": { "qxButtons_Hmain(0)": { <property bag> }, ... } }
// A window creates each of its buttons with QxButton::fromForm(window, name,
// parent); a name the description does not list gets the standard button.
// A new window's description is one more file and one more line in
// controls/button/buttonforms.qrc.

#include "controls/button/propertybag.h"

#include <QHash>
#include <QString>

namespace pk {

class FormDescription {
public:
    // The description of window `form` (empty when there is none). Read once.
    static const FormDescription& named(const QString& form);
    // PropertyBagError when the text is not a form description.
    static FormDescription fromJson(const QByteArray& json);

    bool contains(const QString& control) const { return bags_.contains(control); }
    // The control's bag; an empty bag for a control the form does not list.
    PropertyBag bag(const QString& control) const { return bags_.value(control); }
    QStringList controls() const { return order_; }

private:
    QHash<QString, PropertyBag> bags_;
    QStringList order_;
};

} // namespace pk
