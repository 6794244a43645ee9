/*
 * Turns a window's JSON text into one property bag per control and keeps each window's description
 * for the rest of the process. named registers the resource on its first call. It then returns the
 * cached description or reads ":/forms/<name>.json" through fromJson. fromJson checks the
 * document's shape and keeps the controls' key order in order_.
 */
#include "controls/button/formdescription.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

// Outside the namespace: the macro declares a global registration function.
static void registerForms() { Q_INIT_RESOURCE(buttonforms); }

namespace pk {

FormDescription FormDescription::fromJson(const QByteArray& json) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw PropertyBagError("a form description is not a JSON object: " + err.errorString().toStdString());
    const QJsonValue controls = doc.object().value(QLatin1String("controls"));
    if (!controls.isObject()) throw PropertyBagError("a form description has no \"controls\" object");
    FormDescription f;
    const QJsonObject c = controls.toObject();
    for (auto it = c.begin(); it != c.end(); ++it) {
        if (!it.value().isObject()) throw PropertyBagError("the stored properties of " + it.key().toStdString() + " are not an object");
        f.bags_.insert(it.key(), PropertyBag::fromJson(it.value().toObject()));
        f.order_ << it.key();
    }
    return f;
}

const FormDescription& FormDescription::named(const QString& form) {
    // The comma expression runs the registration once, on the first call, before any file is
    // opened.
    static const bool registered = (registerForms(), true);
    Q_UNUSED(registered);
    static std::map<QString, FormDescription> loaded;
    auto it = loaded.find(form);
    if (it != loaded.end()) return it->second;
    QFile file(QStringLiteral(":/forms/%1.json").arg(form));
    FormDescription f;
    // A missing file caches an empty description, so it is not looked for again. A parse error
    // throws before emplace, so a later call reads the file again.
    if (file.open(QIODevice::ReadOnly)) f = fromJson(file.readAll());
    return loaded.emplace(form, std::move(f)).first->second;
}

} // namespace pk
